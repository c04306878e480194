// minimal_host: the smallest program whose window its users may rearrange with Twiq.
//
// The window is defined with the runtime's builder. Right after it opens, the library shows
// it in the chosen variant (twiq_set_window_controls); Ctrl+Alt+D, or the Customise button,
// starts edit mode (twiq_process_window). Changes are kept in minimal_host.twiq beside the
// program, and the window shows them the next time it opens.
#include <cstdio>
#include <cstring>
#include <memory>

#include <runtime/display/run.h>
#include <runtime/event/accept.h>
#include <runtime/event/event_codes.h>
#include <runtime/event/keycodes.h>
#include <runtime/event/runtime_thread.h>
#include <runtime/window/definition_builder.h>
#include <runtime/window/property_codes.h>
#include <runtime/window/variable.h>
#include <twiq/twiq.h>

namespace {

// The variants of one window are grouped under its procedure name; the marker names the
// variant this program shows ("ORIGINAL" would always show the window as designed).
constexpr char kProcedure[] = "Customer";
constexpr char kMarker[] = "STANDARD";

// Field equates of the controls the program handles.
constexpr int kCustomise = 10;
constexpr int kClose = 11;

struct CustomerVars {
  char name[30];
  char city[20];
  CustomerVars() {
    std::memset(name, ' ', sizeof name);
    std::memset(city, ' ', sizeof city);
  }
};

rt::WindowDefinition CustomerWindow() {
  using rt::ControlType;
  using rt::Def;
  return rt::WindowDef("Customer$Window", "Customer")
      .At(20, 20)
      .Size(200, 80)
      .Font("MS Sans Serif", 8)
      .Flags({.system_menu = true})
      .Controls({
          Def("?NAMEPROMPT", ControlType::kPrompt).At(8, 10).Size(40, 10).Text("&Name:"),
          Def("?NAME", ControlType::kEntry).At(52, 8).Size(140, 12).Use("name").Picture("@s30"),
          Def("?CITYPROMPT", ControlType::kPrompt).At(8, 28).Size(40, 10).Text("&City:"),
          Def("?CITY", ControlType::kEntry).At(52, 26).Size(100, 12).Use("city").Picture("@s20"),
          Def("?CUSTOMISE", ControlType::kButton)
              .Feq(kCustomise)
              .At(8, 58)
              .Size(60, 14)
              .Text("C&ustomise"),
          Def("?CLOSE", ControlType::kButton).Feq(kClose).At(152, 58).Size(40, 14).Text("Close"),
      });
}

void CustomerForm() {
  TWIQSETTINGS settings;  // the host's, passed by reference to both calls
  std::memset(settings.TWIQPATH, ' ', sizeof settings.TWIQPATH);  // blank: beside the program
  std::memset(settings.PASSWORD, ' ', sizeof settings.PASSWORD);  // blank: not protected
  settings.PROMPTONEXIT = 0;  // keep edit-mode changes without asking

  CustomerVars vars;
  rt::VarBindings bindings;
  bindings.vars.emplace("name", rt::VarRef::Fixed(vars.name));
  bindings.vars.emplace("city", rt::VarRef::Fixed(vars.city));
  rt::Status status;
  std::shared_ptr<rt::Window> window =
      rt::BuildWindow(CustomerWindow(), rt::CurrentThread(), bindings, &status);
  if (window) status = rt::Open(window->ref());
  if (!status.ok()) {
    std::fprintf(stderr, "minimal_host: %s\n", status.ToString().c_str());
    return;
  }
  twiq_set_window_controls(window->ref(), kMarker, kProcedure, &settings);
  window->Display();
  window->Set(0, rt::prop::kAlertKey, rt::key::kCtrlAltD, 255);  // the hot key

  while (rt::Accept(window->ref())) {
    const bool hot_key = rt::Event() == rt::event::kAlertKey && rt::KeyCode() == rt::key::kCtrlAltD;
    const bool button = rt::Event() == rt::event::kAccepted && rt::Field() == kCustomise;
    if (hot_key || button) {
      twiq_process_window(window->ref(), rt::Field(), kMarker, kProcedure, &settings);
    } else if (rt::Event() == rt::event::kAccepted && rt::Field() == kClose) {
      rt::Post(rt::event::kCloseWindow);
    }
  }
  rt::Close(window->ref());
}

}  // namespace

int main(int argc, char** argv) { return rt::Run(argc, argv, CustomerForm); }
