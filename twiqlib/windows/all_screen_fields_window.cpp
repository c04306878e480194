/*
 * Builds, once, the definition of the control list window: a sheet with two tabs, each holding a
 * list, plus three buttons below the sheet. Radio and IconButton supply the size, row and parts
 * that repeated controls share. ListFormat gives both lists the same five columns, differing only
 * in the State width. The definition is a function-local static, so it is built on the first call,
 * which C++ makes thread-safe, and every later call returns the same object.
 */
#include "twiqlib/windows/all_screen_fields_window.h"

#include <string>

#include "runtime/event/keycodes.h"
#include "runtime/window/definition_builder.h"

namespace twiq {

namespace {

using rt::ControlType;
using rt::Def;

// The five columns of both lists, in dialog units; the tab-order list hides the state.
std::string ListFormat(int state_width) {
  // The number put before the State column is its width: ListFormat(40) gives a State column 40
  // units wide, and ListFormat(0) gives one of width 0. The three adjacent literals join into one
  // before the std::string from to_string is appended.
  return "80L(2)|M~Label~@s60@"
         "50L(2)|M~Type~@s20@"
         "100L(2)|M~Text~@s80@" +
         std::to_string(state_width) +
         "L(2)|M~State~@s20@"
         "120L(2)|M~Description~@s60@";
}

// All four radios share row y 30 and size 52 by 10. Their x values 16, 72, 128 and 184 step by 56,
// and the last one ends at 236, inside the option box, which spans x 10 to 242.
Def Radio(std::string label, int feq, int64_t x, std::string text, std::string value) {
  return std::move(Def(std::move(label), ControlType::kRadio)
                       .Feq(feq)
                       .At(x, 30)
                       .Size(52, 10)
                       .Text(std::move(text))
                       .Values(std::move(value)));
}

// Every button has a fixed height of 14. std::move makes the result of the chained setters be
// moved into the return value instead of copied.
Def IconButton(std::string label, int feq, int64_t x, int64_t y, int64_t width, std::string text,
               std::string icon) {
  return std::move(Def(std::move(label), ControlType::kButton)
                       .Feq(feq)
                       .At(x, y)
                       .Size(width, 14)
                       .Text(std::move(text))
                       .Icon(std::move(icon)));
}

}  // namespace

// The positions fit together. The sheet spans y 4 to 208, which leaves the bottom row of buttons
// at y 214 to 228, inside the window's height of 233. Exit ends at x 375, the sheet's right edge,
// and Edit ends at 322, just left of Exit. The Tab Order list ends at x 332, and its buttons start
// at 338.
const rt::WindowDefinition& AllScreenFieldsDefinition() {
  static const rt::WindowDefinition def =
      rt::WindowDef("AllScreenFields$Window", "  All Screen Fields")
          .At(20, 20)
          .Size(379, 233)
          .Font("Arial", 8)
          .Icon("app.ico")
          .Flags({.modal = true, .system_menu = true})
          .Controls({
              Def("?SHEET1", ControlType::kSheet)
                  .Feq(kFieldListSheet)
                  .At(4, 4)
                  .Size(371, 204)
                  .Holds({
                      Def("?TAB1", ControlType::kTab)
                          .Feq(kFieldListAllTab)
                          .Text("All Fields")
                          .Holds({
                              Def("?LOC:SHOW", ControlType::kOption)
                                  .Feq(kFieldListShow)
                                  .At(10, 20)
                                  .Size(232, 22)
                                  .Text("Show")
                                  .Use(kShowUse)
                                  .Holds({
                                      Radio("?LOC:SHOW:RADIO1", kFieldListShowAll, 16, "All", "A"),
                                      Radio("?LOC:SHOW:RADIO2", kFieldListShowPrompts, 72,
                                            "Prompts", "P"),
                                      Radio("?LOC:SHOW:RADIO3", kFieldListShowEntries, 128,
                                            "Entries", "E"),
                                      Radio("?LOC:SHOW:RADIO4", kFieldListShowButtons, 184,
                                            "Buttons", "B"),
                                  }),
                              Def("?FIELDS", ControlType::kList)
                                  .Feq(kFieldListFields)
                                  .At(10, 46)
                                  .Size(359, 156)
                                  .Format(ListFormat(40))
                                  .Source(kFieldsSource)
                                  // A double click on a row edits it.
                                  .AlertKey(rt::key::kMouseLeftDouble)
                                  .VScroll()
                                  .Prop(rt::prop::kHScroll, 1),
                              // At the window's bottom edge, beside Exit; shown with its tab.
                              IconButton("?EDIT", kFieldListEdit, 272, 214, 50, "Edit", "Edit.ico"),
                          }),
                      Def("?TAB2", ControlType::kTab)
                          .Feq(kFieldListOrderTab)
                          .Text("Tab Order")
                          .Holds({
                              Def("?TABORDER", ControlType::kList)
                                  .Feq(kFieldListTabOrder)
                                  .At(10, 22)
                                  .Size(322, 180)
                                  .Format(ListFormat(0))
                                  .Source(kTabOrderSource)
                                  .VScroll()
                                  .Prop(rt::prop::kHScroll, 1),
                              IconButton("?UP", kFieldListUp, 338, 60, 30, "", "up.ico"),
                              IconButton("?DOWN", kFieldListDown, 338, 80, 30, "", "down.ico"),
                              IconButton("?APPLY", kFieldListApply, 338, 120, 30, "", "apply.ico")
                                  .Tip("Apply Tab Order Changes"),
                          }),
                  }),
              IconButton("?RESET", kFieldListReset, 4, 214, 64, " Reset List", "delete.ico"),
              IconButton("?RESETSELECTED", kFieldListResetSelected, 72, 214, 78, " Reset Selected",
                         "undo.ico"),
              IconButton("?CANCEL", kFieldListExit, 326, 214, 49, "Exit", "exit.ico"),
          });
  // The returned reference stays valid for the rest of the program because def is static.
  return def;
}

}  // namespace twiq
