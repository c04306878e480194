/*
 * Builds the browse window's definition in one chain of calls on the runtime's builder. The chain
 * sets the window's place, size, font, icon, help key and flags, then adds six controls. Each
 * control is tagged with the header's field-equate constant, so callers can address it by number.
 * The variable and row-source names come from the header's string_view constants. They are
 * converted to std::string here because std::string's constructor from std::string_view is
 * explicit.
 */
#include "twiqlib/windows/browse_window.h"

#include <string>

#include "runtime/window/definition_builder.h"

namespace twiq {

// Function-local statics are initialised on the first call only, and C++ makes that initialisation
// thread-safe, so concurrent first callers wait for a single build.
const rt::WindowDefinition& BrowseWindowDefinition() {
  using rt::ControlType;
  using rt::Def;
  static const rt::WindowDefinition def =
      rt::WindowDef("BROWSEFORMFIELDS$WINDOW", "Browse the WindowControls file")
          .At(20, 20)
          .Size(358, 198)
          .Font("MS Sans Serif", 8)
          .Icon("app.ico")
          .Help("BrowseFormFields")
          .Flags({.modal = true, .resizable = true, .system_menu = true, .max_box = true})
          .Controls({
              Def("?LOC:UNIQUEMARKER", ControlType::kDropList)
                  .Feq(kBrowseMarkerFeq)
                  .At(4, 4)
                  .Size(160, 12)
                  .Use(std::string(kBrowseMarkerUse))
                  .Source(std::string(kBrowseMarkersSource))
                  .Format("320L(2)|M@s80@")
                  .DropCount(10),
              Def("?BROWSE:1", ControlType::kList)
                  .Feq(kBrowseListFeq)
                  .At(4, 20)
                  .Size(350, 154)
                  .Source(std::string(kBrowseRowsSource))
                  .Format(std::string(kBrowseListFormat))
                  .Msg("Browsing the WindowControls file")
                  .VScroll()
                  .Prop(rt::prop::kReportsScrolling, 1),
              Def("?INSERT", ControlType::kButton)
                  .Feq(kBrowseInsertFeq)
                  .At(150, 180)
                  .Size(45, 14)
                  .Text("&Insert"),
              Def("?CHANGE", ControlType::kButton)
                  .Feq(kBrowseChangeFeq)
                  .At(199, 180)
                  .Size(45, 14)
                  .Text("&Change")
                  .Icon("edit.ico"),
              Def("?DELETE", ControlType::kButton)
                  .Feq(kBrowseDeleteFeq)
                  .At(248, 180)
                  .Size(45, 14)
                  .Text("&Delete")
                  .Icon("delete1.ico"),
              Def("?CLOSE", ControlType::kButton)
                  .Feq(kBrowseCloseFeq)
                  .At(309, 180)
                  .Size(45, 14)
                  .Text("&Exit")
                  .Icon("exit.ICO")
                  .Tip("Close Window")
                  .Msg("Close Window"),
          });
  // The returned reference refers to the static rather than a temporary, so it stays valid until
  // the program ends.
  return def;
}

}  // namespace twiq
