/*
 * Builds the property editor's pick lists: the cursor table each editor fills for itself, the
 * process-wide font table, and the type name for the editor's title. The font table is one heap
 * object behind a mutex. FillFontList builds the new rows unlocked and swaps them in under the
 * lock. FontFaceNames and FindFontRow read under that lock, so no reader sees a half-built table.
 * Both look-ups return 1-based rows, matching the drop lists the editor fills in the same order,
 * and 0 when nothing matches.
 */
#include "twiqlib/editor/picklists.h"

#include <algorithm>
#include <mutex>

#include "runtime/fonts/fonts.h"
#include "runtime/value/text.h"
#include "runtime/window/cursors.h"
#include "twiqlib/store/win_record.h"

namespace twiq {

namespace {

// Face names are cut to this many characters, the same width the editor uses when it copies a
// chosen face into the record.
constexpr size_t kFaceNameWidth = 31;

struct FontTable {
  std::mutex mu;
  std::vector<FontRow> rows;  // GUARDED_BY(mu)
};

FontTable& Fonts() {
  static FontTable* table = new FontTable;  // never destroyed: editors may run at exit
  return *table;
}

// Two names are one face when they match with trailing spaces dropped; this serves both the
// de-duplication and FindFontRow, so a name that was de-duplicated is also found.
bool SameFace(std::string_view a, std::string_view b) { return rt::ClipEquals(a, b); }

}  // namespace

void FillCursorList(CursorTable& table) {
  static constexpr std::string_view kNames[] = {
      "None",     "Arrow",    "IBeam",  "Wait",   "Cross",  "UpArrow", "Size",   "Icon",
      "SizeNWSE", "SizeNESW", "SizeWE", "SizeNS", "DragWE", "Drop",    "NoDrop", "Zoom"};
  table.clear();
  // The blank equate comes first, so a record with no cursor finds row 1, "Default".
  table.push_back({"Default", ""});
  for (std::string_view name : kNames) {
    CursorRow row;
    row.name = name;
    // A name the runtime has no code for gets a blank equate, but FindCursorRow still returns row
    // 1 for a blank cursor because it stops at the first match.
    row.equate = rt::CursorCode(name).value_or("");
    table.push_back(row);
  }
}

int FindCursorRow(const CursorTable& table, std::string_view cursor) {
  // Both sides are compared with trailing spaces dropped, so a padded record value still matches
  // its equate.
  const std::string wanted = rt::Clip(cursor);
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].equate.Clipped() == wanted) return static_cast<int>(i + 1);
  }
  return 0;
}

void FillFontList(const rt::Window& /*host*/) {
  std::vector<FontRow> rows;
  for (const rt::FontFamily& f : rt::EnumerateFontFamilies(/*true_type_only=*/true)) {
    FontRow row;
    row.face_name = f.face_name.substr(0, kFaceNameWidth);
    row.fixed_pitch = f.fixed_pitch;
    // A family that lists no styles gets a blank style rather than being left out.
    row.style = f.styles.empty() ? "" : f.styles.front();
    // Names cut to the field's width may meet; the first keeps its place.
    const bool known = std::any_of(rows.begin(), rows.end(), [&](const FontRow& r) {
      return SameFace(r.face_name, row.face_name);
    });
    if (!known) rows.push_back(std::move(row));
  }
  // The sort is stable, so names that compare equal keep the order in which they were enumerated.
  std::stable_sort(rows.begin(), rows.end(), [](const FontRow& a, const FontRow& b) {
    return rt::ClipCompare(a.face_name, b.face_name) < 0;
  });
  // The lock is taken only for the swap, so enumerating fonts never blocks a reader.
  FontTable& t = Fonts();
  std::lock_guard lock(t.mu);
  t.rows = std::move(rows);
}

std::vector<std::string> FontFaceNames() {
  FontTable& t = Fonts();
  std::lock_guard lock(t.mu);
  std::vector<std::string> names;
  names.reserve(t.rows.size());
  for (const FontRow& r : t.rows) names.push_back(r.face_name);
  return names;
}

int FindFontRow(std::string_view face) {
  FontTable& t = Fonts();
  std::lock_guard lock(t.mu);
  for (size_t i = 0; i < t.rows.size(); ++i) {
    if (SameFace(t.rows[i].face_name, face)) return static_cast<int>(i + 1);
  }
  return 0;
}

std::string EditorTypeName(int32_t type) {
  // The record's type names, less the window, sheets and tabs, which the title leaves unnamed.
  if (type == 0 || type == 37 || type == 38) return "";
  return std::string(ControlTypeName(type));
}

}  // namespace twiq
