/*
 * Builds the progress window's definition in one chain of builder calls: title, place, size and
 * font, then the prompt and the count string, each tagged with the header's field-equate number.
 * The count string is bound by name to kProgressCountUse, so whatever variable the caller
 * registers under that name is what it shows, formatted by the @n8 picture.
 */
#include "twiqlib/windows/progress_window.h"

#include <string>

#include "runtime/window/definition_builder.h"

namespace twiq {

const rt::WindowDefinition& ProgressWindowDefinition() {
  // Built on the first call only; C++ makes this static's initialisation thread-safe, and every
  // later call returns the same object.
  static const rt::WindowDefinition def = rt::WindowDef("ProgressWindow", "Converting File")
                                              .At(0, 0)
                                              .Size(144, 28)
                                              .Font("MS Sans Serif", 8)
                                              .Controls({
                                                  rt::Def("?PROMPT1", rt::ControlType::kPrompt)
                                                      .Feq(kProgressPromptFeq)
                                                      .At(8, 10)
                                                      .Size(84, 10)
                                                      .Text("Converting Record #:"),
                                                  rt::Def("?RecordCount", rt::ControlType::kString)
                                                      .Feq(kProgressCountFeq)
                                                      .At(96, 10)
                                                      .Size(40, 10)
                                                      .Picture("@n8")
                                                      .Use(std::string(kProgressCountUse)),
                                              });
  return def;
}

}  // namespace twiq
