/*
 * Tests the headless display's script language in two layers. ParseScript alone must refuse
 * malformed commands with the line at fault, and must split words, quoted text and comments.
 * ScriptFileTest writes a script into a per-process temporary folder, runs it through a
 * HeadlessDisplay against a small program (the demo Control Window or a window with a two-tab
 * sheet), and checks the exit code, the captured stderr and any dump file. A script that fails to
 * parse runs none of its steps, and a failing step ends the run with kScriptFailedExitCode and its
 * line.
 */
#include "runtime/display/headless/script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "runtime/display/headless/headless_display.h"
#include "runtime/event/accept.h"
#include "runtime/event/event_codes.h"
#include "runtime/event/keycodes.h"
#include "runtime/event/runtime_thread.h"
#include "runtime/window/definition.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "twiqdemo/windows/demo_windows.h"

namespace rt {
namespace {

TEST(ScriptTest, BadScriptsAreRefusedWithTheLineBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"wait\njump 1 2", "line 2: unknown command \"jump\""},
      {"# comment\n\nclick", "line 3: click: expected [left|right] and X Y or a control label"},
      {"click middle 1 2", "line 1: click: expected [left|right]"},
      {"move 1 two", "line 1: move: expected X Y or a control label"},
      {"key Ctrl+Q+", "line 1: key: unknown key \"Ctrl+Q+\""},
      {"type \"abc", "line 1: unterminated quoted text"},
      {"type a b", "line 1: type takes one text"},
      {"answer message Maybe", "line 1: answer message takes a button"},
      {"answer popup -1", "line 1: answer popup takes an item number"},
      {"answer colour red", "line 1: answer colour takes a colour value or cancel"},
      {"answer printer", "line 1: answer: unknown dialog \"printer\""},
      {"expect ?A Nothing 1", "line 1: expect: unknown property \"Nothing\""},
      {"expect A Text 1", "line 1: expect takes a control label (or window)"},
      {"quit now", "line 1: quit takes no arguments"},
      {"tab ?SHEET 0", "line 1: tab takes a sheet's label and a tab number from 1"},
      {"choose LIST 2", "line 1: choose takes a drop list's or combo's label and a row number"},
      {"resize Form 10", "line 1: resize takes a window name and a client width and height"},
      {"resize Form 10 -5", "line 1: resize takes a window name and a client width and height"},
      {"expect-focus", "line 1: expect-focus takes a control label (?LABEL) or none"},
      {"expect-focus OK", "line 1: expect-focus takes a control label (?LABEL) or none"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> commands;
    const Status s = ParseScript(c.script, &commands);
    EXPECT_FALSE(s.ok()) << c.script;
    // rfind(c.error, 0) == 0 checks only that the message starts with the expected text, so the
    // parser may add detail after it.
    EXPECT_EQ(s.message().rfind(c.error, 0), 0u) << c.script << " -> " << s.message();
  }
}

TEST(ScriptTest, WordsQuotesAndCommentsParse) {
  std::vector<ScriptCommand> commands;
  // Leading spaces are skipped, \" and \n inside quotes are unescaped, and # starts a comment only
  // outside quotes. The command word itself is not part of args.
  ASSERT_TRUE(ParseScript("  type \"say \\\"hi\\\"\\n\"  # a comment\n"
                          "click right 10 -5\nkey Ctrl+Alt+D Esc 0x644\n"
                          "answer message yes \"Do you want\"\nexpect window Text \"A # b\"",
                          &commands)
                  .ok());
  ASSERT_EQ(commands.size(), 5u);
  // Line numbers are counted from 1.
  EXPECT_EQ(commands[0].line, 1);
  EXPECT_EQ(commands[0].args, (std::vector<std::string>{"say \"hi\"\n"}));
  EXPECT_EQ(commands[1].args, (std::vector<std::string>{"right", "10", "-5"}));
  EXPECT_EQ(commands[2].args, (std::vector<std::string>{"Ctrl+Alt+D", "Esc", "0x644"}));
  EXPECT_EQ(commands[3].args, (std::vector<std::string>{"message", "yes", "Do you want"}));
  EXPECT_EQ(commands[4].args, (std::vector<std::string>{"window", "Text", "A # b"}));
}

// The demonstration program's Control Window with the event handling it has: OK and Cancel
// close it, Ctrl+Alt+D is an alert key.
void ControlWindowProgram() {
  twiqdemo::ControlWindowVars vars;
  Status status;
  std::shared_ptr<Window> w = BuildWindow(twiqdemo::ControlWindowDefinition(), CurrentThread(),
                                          twiqdemo::Bindings(vars), &status);
  ASSERT_TRUE(w) << status.message();
  ASSERT_TRUE(Open(w->ref()).ok());
  w->Set(0, prop::kAlertKey, key::kCtrlAltD, 255);
  while (Accept(w->ref())) {
    // Selecting on kOpenWindow, after Open, puts the focus on ?OPTION1:RADIO1, the first radio
    // after the selected panel; the keyboard and expect-focus tests rely on that starting point.
    if (Event() == event::kOpenWindow) w->Select(twiqdemo::kControlWindowFirstSelected);
    if (Event() == event::kAccepted &&
        (Field() == twiqdemo::kControlWindowOk || Field() == twiqdemo::kControlWindowCancel)) {
      // Posting kCloseWindow makes Accept return false, which ends the loop so Close runs;
      // "expect-no-window" steps depend on this.
      Post(event::kCloseWindow);
    }
  }
  Close(w->ref());
}

class ScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing files; TearDown removes the whole folder.
    dir_ = ::testing::TempDir() + "script_test_" + std::to_string(getpid());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs `script` (with DIR replaced by the test folder) under the headless display.
  int RunScriptFile(std::string script, std::string* err,
                    const std::function<void()>& program = ControlWindowProgram) {
    // Every occurrence of DIR is replaced, with each search starting again from the beginning of
    // the script.
    for (size_t at; (at = script.find("DIR")) != std::string::npos;) script.replace(at, 3, dir_);
    const std::string path = dir_ + "/test.script";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the display reads it.
    std::ofstream(path) << script;
    HeadlessDisplay::Options o;
    o.script_path = path;
    // The timeout bounds a script or program that would otherwise wait forever.
    o.timeout = std::chrono::seconds(5);
    auto display = std::make_shared<HeadlessDisplay>(o);
    // The display is installed before Run and cleared afterwards, so a later test never finds this
    // one's display. stderr is captured because parse and step failures are reported there.
    SetDisplay(display);
    ::testing::internal::CaptureStderr();
    const int code = display->Run(program);
    *err = ::testing::internal::GetCapturedStderr();
    SetDisplay(nullptr);
    return code;
  }

  // Returns an empty string when the file does not exist; AnUnknownCommandRunsNothing relies on
  // this.
  std::string Read(const std::string& name) {
    std::stringstream s;
    s << std::ifstream(dir_ + "/" + name).rdbuf();
    return s.str();
  }

  std::string dir_;
};

TEST_F(ScriptFileTest, AScriptDrivesTheControlWindowAndItsDumpShowsTheTypedText) {
  std::string err;
  const int code = RunScriptFile(
      "# type into the test entry, check, dump, press OK\n"
      "window \"Control Window\"\n"
      "click ?TESTENTRY\n"
      "type \"typed by the script\"\n"
      "expect ?TESTENTRY Contents \"typed by the script\"\n"
      "dump DIR/dump.json\n"
      "click ?OKBUTTON\n"
      "expect-no-window \"Control Window\"\n"
      "quit\n",
      &err);
  EXPECT_EQ(code, 0) << err;
  const std::string dump = Read("dump.json");
  // The dump is matched as literal JSON text, so a change in its key order or spacing fails this
  // check.
  EXPECT_NE(dump.find("\"feq\": 11, \"label\": \"?TESTENTRY\", \"type\": \"ENTRY\""),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("\"contents\": \"typed by the script\""), std::string::npos) << dump;
}

TEST_F(ScriptFileTest, AFailingStepEndsTheScriptWithItsLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"wait\nclick ?NOPE\nquit\n", "line 2: click: no control ?NOPE"},
      {"window \"Control Window\"\nexpect ?TESTENTRY Contents x\n",
       "line 2: expect: ?TESTENTRY Contents is \"\", expected \"x\""},
      {"window Elsewhere\n", "line 1: window: no open window \"Elsewhere\""},
      {"resize Elsewhere 10 10\n", "line 1: resize: no open window \"Elsewhere\""},
      {"window \"Control Window\"\nexpect-focus ?TESTENTRY\n",
       "line 2: expect-focus: the focus is on ?OPTION1:RADIO1, expected ?TESTENTRY"},
      {"window \"Control Window\"\nexpect-focus ?NOPE\n",
       "line 2: expect-focus: no control ?NOPE in Main$Window"},
  };
  for (const Case& c : cases) {
    std::string err;
    // Each case runs with a fresh display and program, and the expected error may appear anywhere
    // in the captured stderr.
    EXPECT_EQ(RunScriptFile(c.script, &err), kScriptFailedExitCode) << c.script;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.script << "\n" << err;
  }
}

// The user's keyboard alone: the window opens with the focus where the program put it (the
// panel it selects hands it to the first radio after it), Tab visits every tab stop in order
// and wraps, Shift+Tab goes back, Space toggles the check box, Alt+O presses OK.
TEST_F(ScriptFileTest, TheControlWindowCanBeUsedByKeyboardAlone) {
  const char* const kStops[] = {"?BUTTON3:2",     "?TESTENTRY", "?LIST1",        "?TESTENTRY:2",
                                "?LIST2",         "?TEXTTEXT",  "?BUTTON3",      "?TESTCHECK",
                                "?SPIN1",         "?OKBUTTON",  "?CANCELBUTTON", "?BUTTON1",
                                "?OPTION1:RADIO1"};
  std::string script = "window \"Control Window\"\nexpect-focus ?OPTION1:RADIO1\n";
  // Thirteen Tabs visit every stop, and the last one lands back on ?OPTION1:RADIO1, which shows
  // the wrap. From there, two Shift+Tabs go to ?BUTTON1 and then ?CANCELBUTTON, and three more go
  // to ?OKBUTTON, ?SPIN1 and ?TESTCHECK.
  for (const char* stop : kStops) script += std::string("key Tab\nexpect-focus ") + stop + "\n";
  script +=
      "key Shift+Tab Shift+Tab\nexpect-focus ?CANCELBUTTON\n"
      "key Shift+Tab Shift+Tab Shift+Tab\nexpect-focus ?TESTCHECK\n"
      "key Space\nexpect ?TESTCHECK Contents 1\n"
      "key Space\nexpect ?TESTCHECK Contents 0\n"
      "key Alt+O\nexpect-no-window \"Control Window\"\n";
  std::string err;
  EXPECT_EQ(RunScriptFile(script, &err), 0) << err;
}

// A window with a sheet of two tabs, each with an entry, and an entry outside the sheet.
void SheetProgram() {
  auto w = OpenWindow(CurrentThread(), "Sheets");
  w->Set(0, prop::kText, "Sheets");
  auto add = [&](int feq, ControlType type, const char* label, int parent, const char* text) {
    ControlSpec c;
    c.feq = feq;
    c.type = type;
    c.label = label;
    c.parent = parent;
    ASSERT_TRUE(w->AddControl(c).ok());
    w->Set(feq, prop::kText, text);
  };
  add(1, ControlType::kEntry, "?OUTSIDE", 0, "");
  // Tabs take the sheet (2) as their parent, and each entry takes its tab as its parent: ?NAME is
  // on page 1 and ?NOTE is on page 2.
  add(2, ControlType::kSheet, "?SHEET", 0, "");
  add(3, ControlType::kTab, "?GENERAL", 2, "&General");
  add(4, ControlType::kEntry, "?NAME", 3, "");
  add(5, ControlType::kTab, "?DETAILS", 2, "&Details");
  add(6, ControlType::kEntry, "?NOTE", 5, "");
  ASSERT_TRUE(Open(w->ref()).ok());
  // The loop handles no events; the window closes only when the script's run ends it.
  while (Accept(w->ref())) {
  }
  Close(w->ref());
}

TEST_F(ScriptFileTest, CtrlTabTurnsTheSheetAndTabStaysOnTheShownPage) {
  std::string err;
  EXPECT_EQ(RunScriptFile("window Sheets\n"
                          "expect-focus ?OUTSIDE\n"
                          "key Tab Tab\nexpect-focus ?NAME\n"
                          "key Ctrl+Tab\nexpect ?SHEET Contents 2\nexpect-focus ?NOTE\n"
                          "key Tab\nexpect-focus ?OUTSIDE\n"
                          "key Ctrl+Shift+Tab\nexpect ?SHEET Contents 1\nexpect-focus ?OUTSIDE\n"
                          "key Alt+D\nexpect ?SHEET Contents 2\n",
                          &err, SheetProgram),
            0)
      << err;
}

TEST_F(ScriptFileTest, AnUnknownCommandRunsNothing) {
  std::string err;
  EXPECT_EQ(RunScriptFile("dump DIR/before.json\nfly away\n", &err), kScriptFailedExitCode);
  EXPECT_NE(err.find("line 2: unknown command \"fly\""), std::string::npos) << err;
  EXPECT_EQ(Read("before.json"), "") << "the script did not start";
}

}  // namespace
}  // namespace rt
