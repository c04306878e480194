// Fixture of the page-engine tests: a settings file of the test's own, a browser state bound to
// the thread's WIN handle, and the browser window built (not opened) with its list sized to a
// given number of rows. Events the engine posts are kept and handled by Drain(), as the
// browser's loop would handle them.
#ifndef TESTS_TWIQLIB_BROWSER_BROWSE_FIXTURE_H_
#define TESTS_TWIQLIB_BROWSER_BROWSE_FIXTURE_H_

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/event/event_codes.h"
#include "runtime/window/definition.h"
#include "runtime/window/list_layout.h"
#include "runtime/window/property_codes.h"
#include "tests/twiqlib/engine/engine_test_util.h"
#include "twiqlib/browser/browse_state.h"
#include "twiqlib/browser/page_engine.h"
#include "twiqlib/windows/browse_window.h"

namespace twiq::testing {

inline constexpr char kBrowsedProcedure[] = "Main";
inline constexpr char kBrowsedMarker[] = "FLAT";

class BrowseFixture : public SettingsFileFixture {
 protected:
  void SetUp() override {
    SettingsFileFixture::SetUp();
    // Records of other variants around the browsed one: the filter must keep them out.
    Add(RecordFor("Main", "AAA", "?ZZZ", 1, 1));
    Add(RecordFor("Main", "ZZZ", "?AAA", 1, 1));
    Add(RecordFor("Lower", "FLAT", "?MMM", 1, 1));
    Add(RecordFor("Upper", "FLAT", "?MMM", 1, 1));
  }

  void TearDown() override {
    if (state_) {
      UnbindBrowseNames(*state_);
      ReleaseSettingsFile(hold_);
      rt::CloseWindow(window_->ref());
      state_.reset();
    }
    SettingsFileFixture::TearDown();
  }

  // Opens the browser state on the browsed variant with a list `rows` rows high; the page
  // starts empty and uninitialised.
  void OpenBrowser(int rows) {
    OpenSettingsFile(hold_, SettingsFiles::kWinAndWin2);
    state_ = std::make_unique<BrowseState>();
    BrowseState& s = *state_;
    s.procedure = kBrowsedProcedure;
    s.procedure_param = kBrowsedProcedure;
    s.sort_procedure = kBrowsedProcedure;
    s.unique_marker = kBrowsedMarker;
    BindBrowseNames(s);
    rt::VarBindings bindings;
    bindings.vars.emplace(std::string(kBrowseMarkerUse),
                          rt::VarRef::Fixed(s.unique_marker.data(), s.unique_marker.size()));
    bindings.lists.emplace(std::string(kBrowseMarkersSource), s.marker_rows);
    bindings.lists.emplace(std::string(kBrowseRowsSource), s.rows);
    rt::Status status;
    window_ = rt::BuildWindow(BrowseWindowDefinition(), 0, bindings, &status);
    ASSERT_TRUE(window_) << status.ToString();
    s.window = window_.get();
    s.controls = {kBrowseMarkerFeq, kBrowseListFeq,   kBrowseInsertFeq,
                  kBrowseChangeFeq, kBrowseDeleteFeq, kBrowseCloseFeq};
    s.post = [this](int code, int field) { posted_.emplace_back(code, field); };
    SetListRows(rows);
  }

  // Sizes the list so that it shows exactly `rows` rows.
  void SetListRows(int rows) {
    rt::Window& w = *window_;
    rt::Rect r = w.PixelRect(kBrowseListFeq);
    const rt::ListLayout probe = rt::LayoutOfList(w, kBrowseListFeq);
    const int64_t chrome = r.height - probe.visible_rows * probe.row_height;
    r.height = chrome + rows * probe.row_height;
    ASSERT_TRUE(w.SetPixelRect(kBrowseListFeq, r).ok());
    ASSERT_EQ(VisibleRows(*state_), rows);
  }

  // Handles what the engine posted, as the browser's loop does.
  void Drain() {
    while (!posted_.empty()) {
      const auto [code, field] = posted_.front();
      posted_.pop_front();
      ASSERT_EQ(field == 0 ? kBrowseListFeq : field, kBrowseListFeq);
      switch (code) {
        case rt::event::kNewSelection:
          HandleNewSelection(*state_);
          break;
        case rt::event::kScrollTop:
        case rt::event::kScrollBottom:
          HandleScroll(*state_, code);
          break;
        default:
          FAIL() << "the engine posted " << rt::event::EventName(code);
      }
    }
  }

  // The first refresh of the browser.
  void FirstRefresh() {
    ResetIfChanged(*state_);
    Drain();
  }

  std::vector<std::string> PageLabels() const {
    std::vector<std::string> out;
    for (const BrowseRow& r : state_->page) out.push_back(r.control_label.str());
    return out;
  }
  int SelectedRow() const {
    return static_cast<int>(window_->Get(kBrowseListFeq, rt::prop::kSelectedRow).AsInt());
  }
  bool Disabled(int feq) const { return window_->Get(feq, rt::prop::kDisabled).AsInt() != 0; }

  BrowseState& s() { return *state_; }

  SettingsFileHold hold_;
  std::unique_ptr<BrowseState> state_;
  std::shared_ptr<rt::Window> window_;
  std::deque<std::pair<int, int>> posted_;
};

}  // namespace twiq::testing

#endif  // TESTS_TWIQLIB_BROWSER_BROWSE_FIXTURE_H_
