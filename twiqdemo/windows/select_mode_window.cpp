// "Select Mode": chooses the window variant (the marker) of the next Control Window.
#include <cstring>

#include "runtime/window/definition_builder.h"
#include "runtime/window/definition_codes.h"
#include "twiqdemo/windows/demo_windows.h"

namespace twiqdemo {

using rt::ControlType;
using rt::Def;

// form_mode is a fixed-width, space-padded field with no terminator. It is filled with spaces
// first, then the 8 characters of "ORIGINAL" are copied in, so it starts with the value the
// Original radio carries. sizeof form_mode must be at least 8.
SelectModeVars::SelectModeVars() {
  std::memset(form_mode, ' ', sizeof form_mode);
  std::memcpy(form_mode, "ORIGINAL", 8);
}

// Binds the window's use name kFormModeUse to the caller's form_mode field, so `vars` must stay
// alive while a window built with these bindings is open.
rt::VarBindings Bindings(SelectModeVars& vars) {
  rt::VarBindings b;
  b.vars.emplace(kFormModeUse, rt::VarRef::Fixed(vars.form_mode));
  return b;
}

const rt::WindowDefinition& SelectModeDefinition() {
  // Built once, on the first call, as a function-local static. The five radios sit 12 units apart,
  // at 18 through 66; the last one ends at 76, inside the option box that runs from 6 to 88. The
  // Select button spans 96 to 110, inside the window's height of 116. Each radio's Values text is
  // one of the words the bound form_mode field can take.
  static const rt::WindowDefinition def = rt::WindowDef("SelectMode$Window", "Select Mode")
                                              .At(40, 30)
                                              .Size(160, 116)
                                              .Font("MS Sans Serif", 8)
                                              .Flags({.mdi_child = true, .system_menu = true})
                                              .Controls({
                                                  Def("?FORMMODE", ControlType::kOption)
                                                      .Feq(kSelectModeOption)
                                                      .At(8, 6)
                                                      .Size(144, 82)
                                                      .Text("Form Mode")
                                                      .Use(kFormModeUse)
                                                      .Holds({
                                                          Def("?ORIGINAL", ControlType::kRadio)
                                                              .At(18, 18)
                                                              .Size(120, 10)
                                                              .Text("Original")
                                                              .Values("ORIGINAL"),
                                                          Def("?FLAT", ControlType::kRadio)
                                                              .At(18, 30)
                                                              .Size(120, 10)
                                                              .Text("Flat")
                                                              .Values("FLAT"),
                                                          Def("?COLORS", ControlType::kRadio)
                                                              .At(18, 42)
                                                              .Size(120, 10)
                                                              .Text("Colors")
                                                              .Values("COLORS"),
                                                          Def("?TRANSPARENT", ControlType::kRadio)
                                                              .At(18, 54)
                                                              .Size(120, 10)
                                                              .Text("Transparent")
                                                              .Values("TRANSPARENT"),
                                                          Def("?QUIT", ControlType::kRadio)
                                                              .At(18, 66)
                                                              .Size(120, 10)
                                                              .Text("Quit")
                                                              .Values("QUIT"),
                                                      }),
                                                  Def("?SELECT", ControlType::kButton)
                                                      .Feq(kSelectModeButton)
                                                      .At(56, 96)
                                                      .Size(48, 14)
                                                      .Text("&Select")
                                                      // Enter on a radio chooses the mode.
                                                      .Prop(rt::prop::kDefaultButton, 1),
                                              });
  // A reference to the static definition, valid for the rest of the program; every caller gets the
  // same object.
  return def;
}

}  // namespace twiqdemo
