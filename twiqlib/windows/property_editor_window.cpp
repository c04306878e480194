/*
 * Builds the property editor's window from small helpers, one per kind of control, which fix each
 * kind's height, picture and values so the tab builders give only label, place and width. The data
 * helpers derive each bound variable from the label through FieldOf, so the label is what ties a
 * control to a record field. EditorBindings registers those same names against a WinRecord and
 * EditorFormVars. Each tab builder returns a vector of controls that Tab wraps and the sheet
 * holds, and the finished definition is kept in a static built on the first call.
 */
#include "twiqlib/windows/property_editor_window.h"

#include <cstring>
#include <string>
#include <utility>

#include "runtime/window/definition_builder.h"

namespace twiq {

using rt::ControlType;
using rt::Def;

namespace {

// Default picture of NumberEntry and the picture of every Spin.
constexpr char kNumberPicture[] = "@n-14";   // signed whole numbers of up to 14 characters
constexpr char kColourPicture[] = "@n-14b";  // the same, blank when 0

// Prompts are 10 high, two less than the 12-high entries, and the left-column prompts use the
// default width 54. std::move makes the chain's result an rvalue, so the returned Def is moved out
// rather than copied; every helper below ends the same way.
Def Prompt(std::string label, std::string text, int64_t x, int64_t y, int64_t width = 54) {
  return std::move(
      Def(std::move(label), ControlType::kPrompt).At(x, y).Size(width, 10).Text(std::move(text)));
}

// The variable of a control labelled after its field: "?WIN:X" and "?WIN:STEP:2" both name
// "WIN:X" and "WIN:STEP".
std::string FieldOf(const std::string& label) {
  // Drops the leading "?"; every label passed in starts with one, and an empty label would make
  // substr throw std::out_of_range.
  std::string name = label.substr(1);
  // Only a final ":2" goes, and only on names longer than two characters. "?WIN:FONTSIZE:2"
  // becomes "WIN:FONTSIZE:2" and then "WIN:FONTSIZE", while "?WIN:X" stays "WIN:X" because ":X"
  // does not match.
  if (name.size() > 2 && name.compare(name.size() - 2, 2, ":2") == 0) name.resize(name.size() - 2);
  return name;
}

Def NumberEntry(std::string label, int64_t x, int64_t y, int64_t width,
                const char* picture = kNumberPicture) {
  // The variable is taken from the label before the label is moved into Def, because a moved-from
  // string's contents are unspecified. TextEntry, Spin, DropList and Check keep the same order.
  std::string use = FieldOf(label);
  return std::move(Def(std::move(label), ControlType::kEntry)
                       .At(x, y)
                       .Size(width, 12)
                       .Picture(picture)
                       .Use(std::move(use)));
}

// A colour number: blank when 0.
Def ColourEntry(std::string label, int64_t x, int64_t y, int64_t width) {
  // Differs from NumberEntry only in its picture; used by the colour rows and the grid colour
  // entry.
  return NumberEntry(std::move(label), x, y, width, kColourPicture);
}

// The picture is built from the character count: chars 100 gives "@s100" for the description, and
// 10 gives "@s10" for the range and gradient colour fields.
Def TextEntry(std::string label, int64_t x, int64_t y, int64_t width, int chars) {
  std::string use = FieldOf(label);
  return std::move(Def(std::move(label), ControlType::kEntry)
                       .At(x, y)
                       .Size(width, 12)
                       .Picture("@s" + std::to_string(chars))
                       .Use(std::move(use)));
}

// Spins share the number picture and the range -99999 to 99999. The default width 44 is used by
// the offset, drop, drop width, delay and repeat spins.
Def Spin(std::string label, int64_t x, int64_t y, int64_t width = 44) {
  std::string use = FieldOf(label);
  return std::move(Def(std::move(label), ControlType::kSpin)
                       .At(x, y)
                       .Size(width, 12)
                       .Picture(kNumberPicture)
                       .Range(-99999, 99999)
                       .Use(std::move(use)));
}

// Choices is a string of text and value pairs such as kLayoutChoices, and the list drops down 10
// rows.
Def DropList(std::string label, int64_t x, int64_t y, int64_t width, std::string choices) {
  std::string use = FieldOf(label);
  return std::move(Def(std::move(label), ControlType::kDropList)
                       .At(x, y)
                       .Size(width, 12)
                       .Choices(std::move(choices))
                       .DropCount(10)
                       .Use(std::move(use)));
}

// A check box bound to a number field: 1 set, 0 cleared.
Def Check(std::string label, std::string text, int64_t x, int64_t y, int64_t width = 48) {
  // Values(1, 0) gives the field's value when the box is set and when it is cleared; TextCheck
  // replaces them with text values on the same Def.
  std::string use = FieldOf(label);
  return std::move(Def(std::move(label), ControlType::kCheck)
                       .At(x, y)
                       .Size(width, 10)
                       .Text(std::move(text))
                       .Values(1, 0)
                       .Use(std::move(use)));
}

// A check box bound to a text field: "1" set, blank cleared.
Def TextCheck(std::string label, std::string text, int64_t x, int64_t y, int64_t width = 48) {
  // A cleared box stores a space: the text field reads blank.
  return std::move(Check(std::move(label), std::move(text), x, y, width).Values("1", " "));
}

// A radio takes no variable of its own. The option control that holds it carries the Use, as in
// SizeKind and the wallpaper option, and value is the number this radio stands for in that
// option's field.
Def Radio(std::string label, std::string text, int64_t x, int64_t y, int value,
          int64_t width = 44) {
  return std::move(Def(std::move(label), ControlType::kRadio)
                       .At(x, y)
                       .Size(width, 10)
                       .Text(std::move(text))
                       .Values(value));
}

// A frame with a caption; its children are added afterwards with Holds, as each tab does.
Def Group(std::string label, std::string text, int64_t x, int64_t y, int64_t width,
          int64_t height) {
  return std::move(Def(std::move(label), ControlType::kGroup)
                       .At(x, y)
                       .Size(width, height)
                       .Text(std::move(text)));
}

// The "..." button is 14 by 12, the height of an entry, so it lines up with the entry or sample
// box beside it; it has no variable.
Def Ellipsis(std::string label, int64_t x, int64_t y) {
  return std::move(Def(std::move(label), ControlType::kButton).At(x, y).Size(14, 12).Text("..."));
}

// A 20 by 12 sample swatch with bevel -1 on its outer edge and a white fill to start with.
Def SampleBox(std::string label, int64_t x, int64_t y) {
  return std::move(Def(std::move(label), ControlType::kBox)
                       .At(x, y)
                       .Size(20, 12)
                       .Prop(rt::prop::kBevelOuter, -1)
                       .Fill(rt::prop::Rgb(255, 255, 255)));
}

// One row of the colour group: "..." button, sample box, prompt and numeric entry.
std::vector<rt::ControlDefinition> ColourRow(const std::string& suffix, const std::string& field,
                                             const std::string& text, int64_t y) {
  // Places button, box, prompt and entry at x 16, 34, 60 and 126, each clearing the one before:
  // 16+14 is 30, 34+20 is 54 and 60+64 is 124. The suffix keeps the repeated button and box labels
  // distinct: "" gives "?BUTTON3" and ":2" gives "?BUTTON3:2". The entry is labelled by field, so
  // ColourRow(":2", "BACKGROUND", ...) binds "WIN:BACKGROUND". The prompt sits one unit lower,
  // centring its 10-high text on the 12-high entry.
  return {Ellipsis("?BUTTON3" + suffix, 16, y), SampleBox("?BOX1" + suffix, 34, y),
          Prompt("?WIN:" + field + ":PROMPT", text, 60, y + 1, 64),
          ColourEntry("?WIN:" + field, 126, y, 60)};
}

// Flattens the parts in order, moving each control out. The parts are taken by value, so the
// caller's temporary vectors are left holding moved-from controls, which are destroyed with parts.
std::vector<rt::ControlDefinition> Concat(std::vector<std::vector<rt::ControlDefinition>> parts) {
  std::vector<rt::ControlDefinition> all;
  for (auto& p : parts) {
    for (auto& c : p) all.push_back(std::move(c));
  }
  return all;
}

// General page. Def is used directly where no helper fits, as for the info string and the
// multi-line control text, so those give their Use by hand. The hidden drop spin and the hidden
// frame type list both sit at (66, 150). The wallpaper option's three radios give
// WIN:WALLPAPERMODE the values 0, 1 and 2.
std::vector<rt::ControlDefinition> GeneralTab() {
  return {
      Def("?INFOMESSAGE", ControlType::kString).At(8, 20).Size(280, 10).Use("INFOMESSAGE"),
      Prompt("?WIN:DESCRIPTION:PROMPT", "Description:", 8, 33),
      TextEntry("?WIN:DESCRIPTION", 66, 32, 222, 100),
      Prompt("?WIN:CONTROLTEXT:PROMPT", "Control Text:", 8, 49),
      Def("?WIN:CONTROLTEXT", ControlType::kText)
          .At(66, 48)
          .Size(222, 30)
          .VScroll()
          .Use("WIN:CONTROLTEXT"),
      Prompt("?WIN:OFFSET:PROMPT:2", "Justification:", 8, 83),
      DropList("?WIN:JUSTIFICATION", 66, 82, 96, kJustifyFive),
      Prompt("?WIN:OFFSET:PROMPT", "Offset:", 176, 83, 30),
      Spin("?WIN:OFFSET", 208, 82),
      Prompt("?WIN:LAYOUT:PROMPT", "Layout:", 8, 102),
      DropList("?WIN:LAYOUT", 66, 101, 96, kLayoutChoices),
      Group("?GROUP1", "Mode", 8, 117, 280, 26)
          .Holds({
              Check("?WIN:HIDE", "Hide", 16, 129),
              Check("?WIN:DISABLE", "Disable", 68, 129),
              Check("?WIN:SKIP", "Skip", 120, 129),
              TextCheck("?WIN:SCROLL", "Scroll", 172, 129),
              Check("?WIN:TRANSPARENT", "Transparent", 224, 129, 60),
          }),
      Prompt("?WIN:DROP:PROMPT", "Drop:", 8, 151).Hidden(),
      Spin("?WIN:DROP", 66, 150).Hidden(),
      Prompt("?WIN:DROPWIDTH:PROMPT", "Width:", 120, 151, 30).Hidden(),
      Spin("?WIN:DROPWIDTH", 152, 150).Hidden(),
      Def("?WIN:WALLPAPERMODE", ControlType::kOption)
          .At(66, 182)
          .Size(222, 22)
          .Text("Wallpaper Mode")
          .Use("WIN:WALLPAPERMODE")
          .Hidden()
          .Holds({
              Radio("?WIN:WALLPAPERMODE:RADIO1", "Stretched", 74, 192, 0),
              Radio("?WIN:WALLPAPERMODE:RADIO2", "Centered", 144, 192, 1),
              Radio("?WIN:WALLPAPERMODE:RADIO3", "Tiled", 214, 192, 2),
          }),
      Prompt("?WIN:WALLPAPER:PROMPT", "Wallpaper:", 8, 167).Hidden(),
      TextEntry("?WIN:WALLPAPER", 66, 166, 204, 255).Hidden(),
      Ellipsis("?LOOKUPFILE:2", 274, 166).Hidden(),
      DropList("?WIN:FRAMETYPE", 66, 150, 96, kFrameTypeChoices).Hidden(),
  };
}

// Extra page. The range group's "?WIN:UPPER", "?WIN:LOWER" and "?WIN:STEP" entries bind the same
// variables as the Color page's "?WIN:UPPER:2", "?WIN:LOWER:2" and "?WIN:STEP:2", because FieldOf
// strips ":2". Whatever one page writes into those fields, the other shows.
std::vector<rt::ControlDefinition> ExtraTab() {
  return {
      Group("?BEVELGROUP", "Bevel", 8, 18, 280, 26)
          .Hidden()
          .Holds({
              Prompt("?WIN:OUTER:PROMPT", "Outer:", 16, 30, 26),
              Spin("?WIN:OUTER", 44, 29, 40),
              Prompt("?WIN:INNER:PROMPT", "Inner:", 96, 30, 26),
              Spin("?WIN:INNER", 124, 29, 40),
              Prompt("?WIN:STYLE:PROMPT", "Style:", 176, 30, 26),
              NumberEntry("?WIN:STYLE", 204, 29, 60),
          }),
      Prompt("?WIN:WORDCASE:PROMPT", "Case:", 8, 23),
      DropList("?WIN:WORDCASE", 66, 22, 96, kCaseChoices),
      Prompt("?WIN:ENTRYMODE:PROMPT", "Entry Mode:", 8, 39),
      DropList("?WIN:ENTRYMODE", 66, 38, 96, kEntryModeChoices),
      Group("?GROUPOPTIONS", "Options", 8, 62, 280, 40)
          .Holds({
              Check("?WIN:FLAT", "Flat", 16, 74, 60),
              Check("?WIN:REQUIRED", "Required", 100, 74, 60),
              Check("?WIN:READONLY", "Read Only ", 184, 74, 60),
              Check("?WIN:SINGLE", "Single", 16, 88, 60).Hidden(),
              Check("?WIN:PASSWORD", "Password", 100, 88, 60),
              Check("?WIN:BOXED", "Boxed", 184, 88, 60).Hidden(),
          }),
      Group("?SCROLLBARS", "Scroll Bars", 8, 104, 280, 22)
          .Hidden()
          .Holds({
              TextCheck("?WIN:HORIZONTAL", "Horizontal", 16, 114, 60),
              Check("?WIN:VERTICAL", "Vertical", 100, 114, 60),
          }),
      Group("?RANGES", "Range", 8, 145, 280, 28)
          .Hidden()
          .Holds({
              Prompt("?WIN:UPPER:PROMPT", "Upper:", 16, 158, 26),
              TextEntry("?WIN:UPPER", 44, 157, 50, 10),
              Prompt("?WIN:LOWER:PROMPT", "Lower:", 104, 158, 26),
              TextEntry("?WIN:LOWER", 132, 157, 50, 10),
              Prompt("?WIN:STEP:PROMPT", "Step:", 192, 158, 26),
              TextEntry("?WIN:STEP", 220, 157, 50, 10),
          }),
      Prompt("?WIN:ICON:PROMPT", "Icon:", 8, 129).Hidden(),
      TextEntry("?WIN:ICON", 66, 128, 204, 128).Hidden(),
      Ellipsis("?LOOKUPFILE", 274, 128).Hidden(),
      Prompt("?WIN:DELAY:PROMPT", "Delay:", 8, 183).Hidden(),
      Spin("?WIN:DELAY", 66, 182).Hidden(),
      Prompt("?WIN:REPEAT:PROMPT", "Repeat:", 120, 183, 30).Hidden(),
      Spin("?WIN:REPEAT", 152, 182).Hidden(),
  };
}

// Color page. Concat flattens the four ColourRow calls into one list for the colours group. The
// hidden fifth row ("?BUTTON3:5", "?BOX1:5", "?WIN:ANGLE") binds WIN:ANGLE with the colour
// picture. In the gradient group the type list binds WIN:STEP, and the from and to entries bind
// WIN:LOWER and WIN:UPPER as 10-character text.
std::vector<rt::ControlDefinition> ColorTab() {
  return {
      Group("?GROUP3", "Colors", 8, 18, 280, 76)
          .Holds(Concat({
              ColourRow("", "TEXTCOLOR", "Text Color:", 30),
              ColourRow(":2", "BACKGROUND", "Background:", 46),
              ColourRow(":3", "SELECTEDTEXT", "Selected Text:", 62),
              ColourRow(":4", "SELECTEDFILL", "Selected Fill:", 78),
          })),
      Ellipsis("?BUTTON3:5", 16, 94).Hidden(),
      SampleBox("?BOX1:5", 34, 94).Hidden(),
      Prompt("?WIN:ANGLE:PROMPT", "Grid Color:", 60, 95, 64).Hidden(),
      ColourEntry("?WIN:ANGLE", 126, 94, 60).Hidden(),
      Group("?GRADIENTGROUP", "Gradient", 8, 116, 280, 84)
          .Hidden()
          .Holds({
              Prompt("?WIN:STEP:PROMPT:2", "Gradient Type:", 16, 129, 56),
              DropList("?WIN:STEP:2", 74, 128, 110, kGradientChoices),
              Def("?GRADIENTPANEL", ControlType::kPanel).At(196, 128).Size(84, 64),
              Ellipsis("?BUTTON3:6", 16, 150),
              SampleBox("?BOX1:6", 34, 150),
              Prompt("?WIN:LOWER:PROMPT:2", "From Color:", 60, 151, 50),
              TextEntry("?WIN:LOWER:2", 114, 150, 70, 10),
              Ellipsis("?BUTTON3:7", 16, 168),
              SampleBox("?BOX1:7", 34, 168),
              Prompt("?WIN:UPPER:PROMPT:2", "To Color:", 60, 169, 50),
              TextEntry("?WIN:UPPER:2", 114, 168, 70, 10),
          }),
  };
}

// Help page. The cursor list and the tip text are made with Def directly, and only the tip is
// given a variable here.
std::vector<rt::ControlDefinition> HelpTab() {
  return {
      Prompt("?CURSORDESCR:PROMPT", "Cursor:", 8, 21),
      Def("?CURSORDESCR", ControlType::kList)
          .At(66, 20)
          .Size(120, 64)
          .Format("80L(2)@s20@")
          .VScroll(),
      Prompt("?WIN:HELP:PROMPT", "Help ID:", 8, 91),
      TextEntry("?WIN:HELP", 66, 90, 160, 40),
      Prompt("?WIN:MESSAGE:PROMPT", "Message:", 8, 107),
      TextEntry("?WIN:MESSAGE", 66, 106, 222, 128),
      Prompt("?WIN:TIP:PROMPT", "Tip:", 8, 123),
      Def("?WIN:TIP", ControlType::kText).At(66, 122).Size(222, 50).VScroll().Use("WIN:TIP"),
  };
}

// Builds an option control and its three radios from one field name. "WIDTH" gives the label
// "?WIN:WIDTHTYPE" bound to "WIN:WIDTHTYPE", with radios at y+12 valued 0 for "Full", 1 for
// "Default" and 2 for the text passed in. The label is kept and copied into each radio's label,
// since it is still needed after Def takes its copy.
Def SizeKind(const std::string& field, const std::string& text, int64_t y) {
  const std::string label = "?WIN:" + field + "TYPE";
  return std::move(Def(label, ControlType::kOption)
                       .At(8, y)
                       .Size(280, 26)
                       .Text(text)
                       .Use(FieldOf(label))
                       .Holds({
                           Radio(label + ":RADIO1", "Full", 16, y + 12, 0),
                           Radio(label + ":RADIO2", "Default", 70, y + 12, 1),
                           Radio(label + ":RADIO3", text, 124, y + 12, 2),
                       }));
}

// Position page. Each size spin sits at x 180 on its option's radio row (y 65 against radios at
// 66, y 97 against 98), beside the third radio. The spins bind "WIN:WIDTH" or "WIN:HEIGHT",
// separate from the options' "WIN:WIDTHTYPE" and "WIN:HEIGHTTYPE".
std::vector<rt::ControlDefinition> PositionTab() {
  return {
      Group("?GROUPCORNER", "Top Left Corner", 8, 18, 280, 28)
          .Holds({
              Prompt("?WIN:X:PROMPT", "X:", 16, 31, 12),
              Spin("?WIN:X", 30, 30, 60),
              Prompt("?WIN:Y:PROMPT", "Y:", 110, 31, 12),
              Spin("?WIN:Y", 124, 30, 60),
          }),
      SizeKind("WIDTH", "Width", 54),
      Spin("?WIN:WIDTH", 180, 65, 60),
      SizeKind("HEIGHT", "Height", 86),
      Spin("?WIN:HEIGHT", 180, 97, 60),
  };
}

// Font page. The size entry "?WIN:FONTSIZE:2" and the size list "?WIN:FONTSIZE" both bind
// "WIN:FONTSIZE", so typing a size or picking one from kFontSizeChoices sets the same field. The
// four style boxes bind the editor's own variables rather than the record. The font list, colour
// box and sample prompt have no variable.
std::vector<rt::ControlDefinition> FontTab() {
  return {
      Prompt("?WIN:TYPEFACE:PROMPT", "Font:", 8, 21, 30),
      TextEntry("?WIN:TYPEFACE", 40, 20, 124, 31),
      Def("?LIST6", ControlType::kList).At(40, 34).Size(124, 76).Format("120L(2)@s31@").VScroll(),
      Prompt("?WIN:FONTSIZE:PROMPT", "Size:", 170, 21, 20),
      NumberEntry("?WIN:FONTSIZE:2", 192, 20, 32),
      Def("?WIN:FONTSIZE", ControlType::kList)
          .At(192, 34)
          .Size(32, 76)
          .Choices(kFontSizeChoices)
          .VScroll()
          .Use("WIN:FONTSIZE"),
      Check("?BSTRIKEOUT", "  Strikeout", 230, 34, 58).Use("BSTRIKEOUT"),
      Check("?BUNDERLINE", "  Underline", 230, 48, 58).Use("BUNDERLINE"),
      Check("?BBOLD", "  Bold", 230, 62, 58).Use("BBOLD"),
      Check("?BITALIC", "  Italic", 230, 76, 58).Use("BITALIC"),
      Prompt("?BOX5:PROMPT", "Text Color:", 8, 117, 40),
      SampleBox("?BOX5", 50, 116),
      Ellipsis("?BUTTON8", 74, 116),
      Prompt("?WIN:CHARSET:PROMPT", "Script:", 132, 117, 26),
      DropList("?WIN:CHARSET", 160, 116, 90, kCharsetChoices),
      Group("?GROUPSAMPLE", "Sample", 8, 134, 280, 62)
          .Holds({
              Def("?TEXTSAMPLE", ControlType::kPrompt).At(16, 146).Size(264, 44),
          }),
  };
}

// Every page takes the sheet's own place and size: (4, 4) and 292 by 196.
Def Tab(std::string label, std::string text, std::vector<rt::ControlDefinition> controls) {
  return std::move(Def(std::move(label), ControlType::kTab)
                       .At(4, 4)
                       .Size(292, 196)
                       .Text(std::move(text))
                       .Holds(std::move(controls)));
}

}  // namespace

// Expands TWIQ_WIN_FIELDS with TWIQ_BIND_FIELD, which pastes each entry's kind onto TWIQ_BIND_ to
// choose the binder and drops width and offset. Each binder joins "WIN:" to the entry's name by
// string-literal concatenation, so the names must be literals. Each binding stores the member's
// address, not a copy.
rt::VarBindings EditorBindings(WinRecord& win, EditorFormVars& vars) {
  rt::VarBindings b;
// Signed and unsigned fields are bound the same way, through LongAt on the member's address.
#define TWIQ_BIND_LONG(member, name) b.vars.emplace("WIN:" name, rt::VarRef::LongAt(&win.member));
#define TWIQ_BIND_ULONG(member, name) b.vars.emplace("WIN:" name, rt::VarRef::LongAt(&win.member));
// sizeof gives the member's full byte size, which becomes the fixed width the control reads and
// writes.
#define TWIQ_BIND_STRING(member, name) \
  b.vars.emplace("WIN:" name, rt::VarRef::Fixed(win.member.data(), sizeof win.member));
#define TWIQ_BIND_FIELD(kind, member, name, width, offset) TWIQ_BIND_##kind(member, name)
  TWIQ_WIN_FIELDS(TWIQ_BIND_FIELD)
#undef TWIQ_BIND_FIELD
#undef TWIQ_BIND_STRING
#undef TWIQ_BIND_ULONG
#undef TWIQ_BIND_LONG
  b.vars.emplace("INFOMESSAGE", rt::VarRef::Fixed(vars.info_message));
  b.vars.emplace("BSTRIKEOUT", rt::VarRef::Long(&vars.strikeout));
  b.vars.emplace("BUNDERLINE", rt::VarRef::Long(&vars.underline));
  b.vars.emplace("BBOLD", rt::VarRef::Long(&vars.bold));
  b.vars.emplace("BITALIC", rt::VarRef::Long(&vars.italic));
  return b;
}

// Each tab builder runs once, during the static's first initialisation, which C++ makes
// thread-safe; later calls return the same object.
const rt::WindowDefinition& PropertyEditorWindowDefinition() {
  static const rt::WindowDefinition def =
      rt::WindowDef("UPDATESCREENCONTROLPROPERTIES", "Form WindowControls")
          .At(40, 20)
          .Size(300, 223)
          .Font("Arial", 8)
          .Icon("app.ico")
          .Help("UpdateScreenControlProperties")
          .Flags({.modal = true, .resizable = true, .system_menu = true})
          .Controls({
              Def("?CURRENTTAB", ControlType::kSheet)
                  .At(4, 4)
                  .Size(292, 196)
                  .Holds({
                      Tab("?TABGENERAL", "General", GeneralTab()),
                      Tab("?TABEXTRA", "Extra", ExtraTab()),
                      Tab("?TABCOLOR", "Color", ColorTab()),
                      Tab("?TABHELP", "Help", HelpTab()),
                      Tab("?TABPOSITION", "Position", PositionTab()),
                      Tab("?TABFONT", "Font", FontTab()),
                  }),
              Def("?RESET", ControlType::kButton)
                  .At(4, 205)
                  .Size(50, 14)
                  .Text("&Reset")
                  .Icon("UNDO.ico"),
              Def("?OK", ControlType::kButton)
                  .At(192, 205)
                  .Size(50, 14)
                  .Text("&Save")
                  .Icon("save.ico")
                  .Tip("Accept data and close the window"),
              Def("?CANCEL", ControlType::kButton)
                  .At(246, 205)
                  .Size(50, 14)
                  .Text("&Cancel")
                  .Icon("delete1.ico")
                  .Tip("Cancel operation"),
          });
  return def;
}

}  // namespace twiq
