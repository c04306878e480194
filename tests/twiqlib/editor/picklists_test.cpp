// The editor's run-time lists: cursors by the runtime's own codes, fonts from the system.
#include "twiqlib/editor/picklists.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/fonts/fonts.h"
#include "runtime/value/text.h"
#include "runtime/window/cursors.h"

namespace twiq {
namespace {

TEST(CursorListTest, SeventeenRowsWithTheRuntimesCodes) {
  CursorTable table;
  FillCursorList(table);
  // Filling twice must still leave 17 rows, not 34: the fill clears the table first.
  FillCursorList(table);  // refilled, not appended
  ASSERT_EQ(table.size(), 17u);
  EXPECT_EQ(table[0].name.Clipped(), "Default");
  EXPECT_TRUE(table[0].equate.IsBlank());
  // Rows are numbered from 1, as FindCursorRow returns them; the first code is built with an
  // explicit length because it holds NUL bytes that would end a plain literal.
  const struct {
    int row;
    const char* name;
    std::string code;
  } rows[] = {{2, "None", std::string("\xFF\x01\x00\x00", 4)},
              {3, "Arrow", "\xFF\x01\x01\x7F"},
              {5, "Wait", "\xFF\x01\x03\x7F"},
              {8, "Size", "\xFF\x01\x81\x7F"},
              {13, "SizeNS", "\xFF\x01\x86\x7F"},
              {14, "DragWE", "\xFF\x02\x01\x7F"},
              {17, "Zoom", "\xFF\x02\x04\x7F"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const CursorRow& row = table[static_cast<size_t>(r.row - 1)];
    EXPECT_EQ(row.name.Clipped(), r.name);
    EXPECT_EQ(row.equate.Clipped(), r.code);
    // Trailing blanks after the code are ignored by the look-up.
    EXPECT_EQ(FindCursorRow(table, r.code + "    "), r.row);
  }
  // Every standard cursor of the runtime finds its row by the code its Cursor property returns.
  for (const rt::NamedCursor& c : rt::StandardCursors()) {
    // Above 1 because row 1, Default, has a blank code; an unknown code such as a file name gives
    // 0.
    EXPECT_GT(FindCursorRow(table, c.code), 1) << c.name;
  }
  EXPECT_EQ(FindCursorRow(table, "pointer.cur"), 0);
}

TEST(FontListTest, TrueTypeFamiliesOnceEachInFaceNameOrder) {
  rt::Window none(1, 0, "NONE");
  FillFontList(none);
  const std::vector<std::string> faces = FontFaceNames();
  std::set<std::string> expected;
  for (const rt::FontFamily& f : rt::EnumerateFontFamilies(true)) {
    // Every TrueType family cut to 31 characters and upper-cased, so the list must hold each
    // family exactly once whatever its letter case.
    expected.insert(rt::Upper(f.face_name.substr(0, 31)));
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < faces.size(); ++i) {
    EXPECT_LE(faces[i].size(), 31u);
    EXPECT_TRUE(seen.insert(rt::Upper(faces[i])).second) << faces[i] << " listed twice";
    if (i > 0) {
      EXPECT_LT(rt::ClipCompare(faces[i - 1], faces[i]), 0);
    }
    // The look-up ignores letter case and trailing blanks and returns the 1-based row.
    EXPECT_EQ(FindFontRow(rt::Upper(faces[i]) + "  "), static_cast<int>(i + 1));
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(FindFontRow("No Such Face At All"), 0);
}

}  // namespace
}  // namespace twiq
