/*
 * Runs a host window on a program thread and lets a test open the property editor on any control
 * of that window through the scripted robot. The program thread's Accept loop waits for a posted
 * private event carrying a field number, sets the thread request, calls
 * UpdateScreenControlProperties, and keeps the response and the record buffer for the test to
 * read. StartProgram has to run before OpenEditor, which posts that event and then finds the
 * editor window by name; the other helpers act on that editor. MakeRecord builds the record that a
 * host control would have in the settings file.
 */
#include "tests/twiqlib/editor/editor_fixture.h"

#include "runtime/event/accept.h"
#include "runtime/event/runtime_thread.h"
#include "runtime/value/text.h"
#include "runtime/window/definition.h"
#include "runtime/window/definition_builder.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "twiqlib/editmode/thread_cells.h"
#include "twiqlib/editor/property_editor.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"

namespace twiq::testing {

namespace {

// A private event code that the test posts to the program thread; Program ignores every other
// event.
constexpr int kOpenEditorEvent = 0x500;

using rt::ControlType;
using rt::Def;

// A host with controls of many types, including an option that holds a radio and a sheet that
// holds a tab, so editor tests can open the editor on each of them.
const rt::WindowDefinition& HostDefinition() {
  static const rt::WindowDefinition def =
      rt::WindowDef("HOST$WINDOW", "Host")
          .At(10, 10)
          .Size(320, 240)
          .Font("MS Sans Serif", 8)
          .Controls({
              Def("?ENTRY1", ControlType::kEntry).At(4, 4).Size(80, 12).Picture("@s20"),
              Def("?BUTTON1", ControlType::kButton).At(90, 4).Size(50, 14).Text("Press"),
              Def("?PROMPT1", ControlType::kPrompt).At(150, 4).Size(40, 10).Text("Prompt"),
              Def("?SPIN1", ControlType::kSpin).At(200, 4).Size(40, 12).Picture("@n5"),
              Def("?LIST1", ControlType::kList).At(4, 24).Size(60, 40).From({"a", "b"}),
              Def("?COMBO1", ControlType::kCombo).At(70, 24).Size(60, 40).From({"a"}),
              Def("?DROPLIST1", ControlType::kDropList).At(140, 24).Size(60, 12).From({"a"}),
              Def("?DROPCOMBO1", ControlType::kDropCombo).At(210, 24).Size(60, 12).From({"a"}),
              Def("?CHECK1", ControlType::kCheck).At(4, 70).Size(50, 10).Text("Check"),
              Def("?OPTION1", ControlType::kOption)
                  .At(60, 70)
                  .Size(80, 24)
                  .Text("Option")
                  .Holds({Def("?RADIO1", ControlType::kRadio).At(64, 80).Size(40, 10).Text("R")}),
              Def("?GROUP1", ControlType::kGroup).At(150, 70).Size(60, 24).Text("Group"),
              Def("?BOX1", ControlType::kBox).At(220, 70).Size(20, 20),
              Def("?PANEL1", ControlType::kPanel).At(250, 70).Size(20, 20),
              Def("?TEXT1", ControlType::kText).At(4, 100).Size(80, 30),
              Def("?RTF1", ControlType::kRtfText).At(90, 100).Size(80, 30),
              Def("?TOOLBAR1", ControlType::kToolbar).At(180, 100).Size(80, 18),
              Def("?SHEET1", ControlType::kSheet)
                  .At(4, 140)
                  .Size(150, 60)
                  .Holds({Def("?TAB1", ControlType::kTab).At(4, 140).Size(150, 60).Text("T")}),
              Def("?STRING1", ControlType::kString).At(180, 140).Size(60, 10).Text("String"),
          });
  return def;
}

}  // namespace

void EditorFixture::SetUp() {
  SettingsFileFixture::SetUp();
  rt::HeadlessDisplay::Options o;
  o.timeout = std::chrono::seconds(20);
  display_ = std::make_shared<rt::HeadlessDisplay>(o);
  rt::SetDisplay(display_);
  robot_ = std::make_unique<rt::Robot>(*display_);
}

void EditorFixture::TearDown() {
  if (program_ != 0) {
    EXPECT_TRUE(robot_->Quit().ok());
    EXPECT_FALSE(rt::IsThreadRunning(program_));
  }
  // The editor and host pointers are released before the display is cleared.
  editor_.reset();
  host_.reset();
  rt::SetDisplay(nullptr);
  SettingsFileFixture::TearDown();
}

void EditorFixture::StartProgram() {
  program_ = rt::Start([this] { Program(); });
  ASSERT_TRUE(robot_->WaitIdle().ok());
  // Program sets host_ref_ once the host is open, so a zero here means the program thread stopped
  // before that point.
  ASSERT_NE(host_ref_.load(), 0);
  host_ = rt::FindWindow(host_ref_);
  ASSERT_TRUE(host_);
}

void EditorFixture::Program() {
  rt::Status status;
  std::shared_ptr<rt::Window> w =
      rt::BuildWindow(HostDefinition(), rt::CurrentThread(), {}, &status);
  ASSERT_TRUE(w) << status.message();
  ASSERT_TRUE(rt::Open(w->ref()).ok());
  const rt::WindowRef ref = w->ref();
  // Published for StartProgram, which reads it on the test thread.
  host_ref_ = ref;
  while (rt::Accept(ref)) {
    if (rt::Event() != kOpenEditorEvent) continue;
    const int feq = rt::Field();
    // Field 0 stands for the window itself and is labelled WINDOW, matching OpenEditor.
    const std::string label = feq == 0 ? "WINDOW" : w->FieldName(feq);
    // A delete request hands the editor the record to delete, read by its caller.
    ScopedSettingsFile held;
    // For request 3, the key fields are filled in and the matching record is fetched by procedure,
    // marker and label into the store's buffer before the editor runs; held stays in scope for the
    // whole event.
    if (request_ == 3) {
      ClearRecord(Store().win);
      Store().win.procedure_name = kProcedure;
      Store().win.unique_marker = kMarker;
      Store().win.control_label = label;
      EXPECT_EQ(Store().win_file.Get(kKeyProcedureMarkerLabel), 0);
    }
    ThreadRequest() = request_;
    UpdateScreenControlProperties(feq, *w, label, kMarker, kProcedure);
    // The response and the record buffer are read only after the editor returns; returned_ is
    // copied under its mutex because the test thread reads it.
    response_ = ThreadResponse();
    {
      std::lock_guard lock(returned_mu_);
      returned_ = Store().win;
    }
    ++runs_;
  }
}

void EditorFixture::OpenEditor(const std::string& label, int request) {
  request_ = request;
  // FieldByLabel gives 0 for an unknown label, which is only acceptable for WINDOW.
  const int feq = label == "WINDOW" ? 0 : host_->FieldByLabel(label);
  ASSERT_TRUE(label == "WINDOW" || feq != 0) << label;
  rt::Post(kOpenEditorEvent, feq, program_);
  // The event is queued to the program thread; WaitIdle lets the editor open before the window is
  // looked up by name. If no editor opened, editor_ stays null.
  ASSERT_TRUE(robot_->WaitIdle().ok());
  editor_ref_ = robot_->FindWindowNamed("UPDATESCREENCONTROLPROPERTIES");
  editor_ = editor_ref_ ? rt::FindWindow(editor_ref_) : nullptr;
}

bool EditorFixture::EditorOpen() const {
  return robot_->FindWindowNamed("UPDATESCREENCONTROLPROPERTIES") != 0;
}

std::string EditorFixture::Contents(const char* label) const {
  return rt::Clip(editor_->Contents(E(label)).AsText());
}

bool EditorFixture::Hidden(const char* label) const {
  return Get(label, rt::prop::kHidden).AsInt() != 0;
}

void EditorFixture::Tab(int n) {
  ASSERT_TRUE(robot_->ChooseTab("?CURRENTTAB", n, editor_ref_).ok());
}

void EditorFixture::Click(const char* label) {
  const rt::Status s = robot_->Click(rt::MouseButton::kLeft, label, editor_ref_);
  ASSERT_TRUE(s.ok()) << label << ": " << s.message();
}

void EditorFixture::TypeInto(const char* label, const std::string& text) {
  // Clicks the control before typing, so the text goes into that control.
  Click(label);
  ASSERT_TRUE(robot_->Type(text).ok());
}

void EditorFixture::Key(int keycode) { ASSERT_TRUE(robot_->Key(keycode).ok()); }

WinRecord EditorFixture::MakeRecord(const std::string& label) const {
  WinRecord r;
  r.procedure_name = kProcedure;
  r.unique_marker = kMarker;
  r.control_label = label;
  r.description = DescriptionForLabel(label);
  r.feq = host_ ? host_->FieldByLabel(label) : 0;
  // The stored order is the host's field number, and type is 0 when there is no host or no such
  // control.
  r.order = r.feq;
  r.type = host_ && r.feq ? static_cast<int32_t>(host_->TypeOf(r.feq)) : 0;
  return r;
}

}  // namespace twiq::testing
