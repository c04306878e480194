// Settings records as a table for people: one line per record, aligned columns.
#ifndef TOOLS_TWIQFILE_RECORD_TABLE_H_
#define TOOLS_TWIQFILE_RECORD_TABLE_H_

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "tools/twiqfile/settings_access.h"

namespace twiqfile {

struct ListedRecord {
  std::string procedure;
  std::string marker;
  std::string label;
  std::string type;  // the type's name, or its number when it has none
  int64_t x = 0, y = 0, width = 0, height = 0;
  std::string text;  // shortened, line breaks and other control characters as spaces
};

// The current record of `f` as a table row.
ListedRecord ListedFrom(const OpenedFile& f);

// A heading and one aligned line per row (text in the last column, unpadded).
void WriteRecordTable(std::span<const ListedRecord> rows, std::ostream& out);

}  // namespace twiqfile

#endif  // TOOLS_TWIQFILE_RECORD_TABLE_H_
