// The property editor run directly, as its callers run it: a program thread holds a window
// with one control of most kinds and opens the editor on one of them when the test asks; the
// headless display's robot is the user; the settings file lies in a temporary folder.
#ifndef TESTS_TWIQLIB_EDITOR_EDITOR_FIXTURE_H_
#define TESTS_TWIQLIB_EDITOR_EDITOR_FIXTURE_H_

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/headless/headless_display.h"
#include "runtime/display/headless/robot.h"
#include "runtime/window/window.h"
#include "tests/twiqlib/editor/message_boxes.h"
#include "tests/twiqlib/engine/engine_test_util.h"
#include "twiqlib/bindings/message_box.h"

namespace twiq::testing {

class EditorFixture : public SettingsFileFixture {
 protected:
  static constexpr char kProcedure[] = "EditorTestProc";
  static constexpr char kMarker[] = "VARIANT";

  void SetUp() override;
  void TearDown() override;

  // Starts the program thread with its window (see editor_fixture.cpp for the controls).
  void StartProgram();
  // Opens the editor on control `label` of the program's window ("WINDOW": the window) with
  // ThreadRequest `request`; returns when the program is idle (the editor shown, or already
  // returned when it does not show).
  void OpenEditor(const std::string& label, int request = 0);
  bool EditorOpen() const;
  int HostField(const std::string& label) const { return host_->FieldByLabel(label); }

  // The editor window's controls.
  int E(const char* label) const { return editor_->FieldByLabel(label); }
  rt::Value Get(const char* label, int code) const { return editor_->Get(E(label), code); }
  std::string Contents(const char* label) const;
  bool Hidden(const char* label) const;
  void Tab(int n);
  void Click(const char* label);
  void TypeInto(const char* label, const std::string& text);
  void Key(int keycode);
  // Presses Save and returns when the program is idle.
  void Save() { Click("?OK"); }

  // A cleared record of the test's variant for `label`.
  WinRecord MakeRecord(const std::string& label) const;
  WinRecord Stored(const std::string& label) const { return Find(kProcedure, kMarker, label); }
  size_t RecordCount() const { return Records().size(); }

  std::shared_ptr<rt::HeadlessDisplay> display_;
  std::unique_ptr<rt::Robot> robot_;
  rt::ThreadId program_ = 0;
  std::atomic<rt::WindowRef> host_ref_{0};
  std::shared_ptr<rt::Window> host_;
  rt::WindowRef editor_ref_ = 0;
  std::shared_ptr<rt::Window> editor_;
  std::atomic<int> request_{0};
  std::atomic<int> response_{0};
  std::atomic<int> runs_{0};
  // The program thread's WIN buffer after the last editor returned.
  WinRecord returned_;
  std::mutex returned_mu_;

 private:
  void Program();
};

}  // namespace twiq::testing

#endif  // TESTS_TWIQLIB_EDITOR_EDITOR_FIXTURE_H_
