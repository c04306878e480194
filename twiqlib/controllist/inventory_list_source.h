// The rows of an inventory as a list shows them: label, type, text, state and description,
// one column each, trailing spaces removed.
//
// The window's owner thread publishes a copy of the rows (Publish) and then redisplays the
// list; a display reads them on its own thread at any time. Reads and publishing are guarded
// by one mutex.
#ifndef TWIQLIB_CONTROLLIST_INVENTORY_LIST_SOURCE_H_
#define TWIQLIB_CONTROLLIST_INVENTORY_LIST_SOURCE_H_

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/window/list_source.h"
#include "twiqlib/editmode/inventory.h"

namespace twiq {

class InventoryListSource : public rt::ListSource {
 public:
  static constexpr int kColumns = 5;

  void Publish(const ControlInventory& rows) {
    std::vector<std::array<std::string, kColumns>> texts;
    texts.reserve(rows.size());
    for (const InventoryEntry& e : rows) {
      texts.push_back({e.label.str(), e.type_text.str(), e.screen_text.str(), e.state_text.str(),
                       e.description.str()});
    }
    std::lock_guard lock(mu_);
    rows_ = std::move(texts);
  }

  int RowCount() const override {
    std::lock_guard lock(mu_);
    return static_cast<int>(rows_.size());
  }

  std::string Cell(int row, int column) const override {
    std::lock_guard lock(mu_);
    if (row < 1 || row > static_cast<int>(rows_.size()) || column < 0 || column >= kColumns) {
      return "";
    }
    return rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)];
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::array<std::string, kColumns>> rows_;
};

}  // namespace twiq

#endif  // TWIQLIB_CONTROLLIST_INVENTORY_LIST_SOURCE_H_
