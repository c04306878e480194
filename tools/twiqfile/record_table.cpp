/*
 * Turns the current record of an open settings file into a ListedRecord and prints such rows as an
 * aligned table. ListedFrom reads the shown fields by name and shortens the control text.
 * WriteRecordTable measures every heading and cell in terminal characters, takes the widest per
 * column, and writes each line padded, with two spaces between columns.
 */
#include "tools/twiqfile/record_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "twiqlib/store/win_record.h"

namespace twiqfile {

namespace {

constexpr size_t kTextCharacters = 40;

// A byte of the form 10xxxxxx: UTF-8 E9h counts as a character because of its lead byte C3h; a
// Latin-1 E9h counts because it is not a continuation byte.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters as a terminal counts them: UTF-8 sequences count once, other bytes once each.
size_t Characters(const std::string& s) {
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuationByte(c); }));
}

// A new character past the 40th cuts the text and appends "...". A 41-character text shows 40
// characters and "...", while exactly 40 shows whole. Control bytes and DEL become spaces, so a
// line break cannot split a table row.
std::string Shown(const std::string& text) {
  std::string shown;
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsContinuationByte(c) && ++characters > kTextCharacters) {
      shown += "...";
      break;
    }
    shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
  }
  return shown;
}

}  // namespace

ListedRecord ListedFrom(const OpenedFile& f) {
  ListedRecord r;
  r.procedure = f.Text("PROCEDURENAME");
  r.marker = f.Text("UNIQUEMARKER");
  r.label = f.Text("CONTROLLABEL");
  const int64_t type = f.Number("TYPE");
  // A type without a name is shown as its number, e.g. "999".
  r.type = std::string(twiq::ControlTypeName(static_cast<int32_t>(type)));
  if (r.type.empty()) r.type = std::to_string(type);
  r.x = f.Number("X");
  r.y = f.Number("Y");
  r.width = f.Number("WIDTH");
  r.height = f.Number("HEIGHT");
  r.text = Shown(f.Text("CONTROLTEXT"));
  return r;
}

void WriteRecordTable(std::span<const ListedRecord> rows, std::ostream& out) {
  constexpr size_t kColumns = 9;
  const std::array<std::string, kColumns> heading = {"PROCEDURE", "MARKER", "LABEL",  "TYPE", "X",
                                                     "Y",         "WIDTH",  "HEIGHT", "TEXT"};
  auto cells = [](const ListedRecord& r) {
    return std::array<std::string, kColumns>{r.procedure,
                                             r.marker,
                                             r.label,
                                             r.type,
                                             std::to_string(r.x),
                                             std::to_string(r.y),
                                             std::to_string(r.width),
                                             std::to_string(r.height),
                                             r.text};
  };
  // Widths start at the heading widths, so a column never gets narrower than its heading.
  std::array<size_t, kColumns> widths{};
  for (size_t c = 0; c < kColumns; ++c) widths[c] = Characters(heading[c]);
  for (const ListedRecord& r : rows) {
    const auto row = cells(r);
    for (size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], Characters(row[c]));
  }
  auto write = [&](const std::array<std::string, kColumns>& row) {
    std::string line;
    for (size_t c = 0; c < kColumns; ++c) {
      // widths[c] is at least every cell's width, so the subtraction cannot wrap.
      const std::string padding(widths[c] - Characters(row[c]), ' ');
      const bool number = c >= 4 && c <= 7;  // numbers right-aligned, text left-aligned
      if (c > 0) line += "  ";
      // TEXT, the last column, is unpadded, and X, Y, WIDTH and HEIGHT (columns 4 to 7) are
      // right-aligned. Trailing spaces are trimmed so a row with empty text ends cleanly.
      if (c == kColumns - 1) {
        line += row[c];
      } else {
        line += number ? padding + row[c] : row[c] + padding;
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  };
  write(heading);
  for (const ListedRecord& r : rows) write(cells(r));
}

}  // namespace twiqfile
