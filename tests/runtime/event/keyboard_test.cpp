// The keyboard on a form window: where the focus is when the window opens, the tab stops, and
// what the default handling makes of Tab, Ctrl+Tab, Enter, Space, the arrows and Alt plus a
// caption's "&" letter. Alert keys of the program come first.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/event/input.h"
#include "runtime/event/keycodes.h"
#include "runtime/window/definition_codes.h"
#include "runtime/window/tab_chain.h"
#include "tests/runtime/event/window_thread.h"

namespace rt {
namespace {

using testing::AddControl;
using testing::MakeWindow;
using testing::WindowThread;

// A form with a control of every kind the focus meets, in field-equate (and tab) order:
// a prompt and its entry, a panel, an option group of three radios (the third disabled), a
// check box, a Skip button, a hidden button, a list, a sheet of two tabs with an entry on each,
// and the default button.
std::shared_ptr<Window> Form(const std::string& option_value = "") {
  // Builds a fresh form window and returns it to the caller; each test that needs one calls this
  // again, so no state carries over between them.
  auto w = MakeWindow("Form");
  int y = 0;
  // Stacks each control 16 units below the previous one, at x 10 and 120 by 14 in size; `parent` 0
  // puts it on the window itself, otherwise inside that field. Empty `text` leaves the control's
  // text property unset.
  auto add = [&](int feq, ControlType type, const std::string& label, const std::string& text,
                 int parent = 0) {
    AddControl(*w, feq, type, label, 10, y, 120, 14, parent);
    if (!text.empty()) w->Set(feq, prop::kText, text);
    y += 16;
  };
  // The prompt labels the entry that follows it, so Alt+N and selecting the prompt both land on
  // ?NAME.
  add(1, ControlType::kPrompt, "?NAMEPROMPT", "&Name");
  add(2, ControlType::kEntry, "?NAME", "");
  add(3, ControlType::kPanel, "?PANEL", "");
  add(4, ControlType::kOption, "?MODE", "Mode");
  // The three radios belong to the option group 4, so Tab treats them as a single stop.
  add(5, ControlType::kRadio, "?R1", "One", 4);
  add(6, ControlType::kRadio, "?R2", "Two", 4);
  add(7, ControlType::kRadio, "?R3", "&Three", 4);
  // Radio values are "1", "2" and "3" (field minus 4), so the group's contents name its chosen
  // radio, e.g. Down from ?R1 leaves "2".
  for (int r = 5; r <= 7; ++r) w->Set(r, prop::kValue, std::to_string(r - 4));
  // Arrow keys wrap past this radio, and Alt+T does nothing.
  w->Disable(7);
  add(8, ControlType::kCheck, "?CHECK", "&Check");
  add(9, ControlType::kButton, "?SKIPPED", "Skipped");
  // With skip set, Tab passes over this button.
  w->Set(9, prop::kSkip, 1);
  add(10, ControlType::kButton, "?HIDDEN", "&Hidden");
  w->Hide(10);
  add(11, ControlType::kList, "?LIST", "");
  w->Set(11, prop::kChoiceList, "a|b|c");
  // Tabs 13 and 15 sit inside sheet 12, and each holds one entry; only the entry on the shown tab
  // is a tab stop.
  add(12, ControlType::kSheet, "?SHEET", "");
  add(13, ControlType::kTab, "?TAB1", "&First", 12);
  add(14, ControlType::kEntry, "?ON1", "", 13);
  add(15, ControlType::kTab, "?TAB2", "&Second", 12);
  add(16, ControlType::kEntry, "?ON2", "", 15);
  add(17, ControlType::kButton, "?OK", "&OK");
  // Enter on a check box or radio presses this button.
  w->Set(17, prop::kDefaultButton, 1);
  // Contents "2" choose ?R2, which then gets the focus when the program selects the group.
  if (!option_value.empty()) w->SetContents(4, Value(option_value));
  return w;
}

// Focus 0 means no control has it and gives "", so a comparison fails visibly instead of looking
// up field 0.
std::string FocusLabel(const Window& w) { return w.focus() == 0 ? "" : w.FieldName(w.focus()); }

TEST(KeyboardTest, TabVisitsTheStopsInOrderBothWaysAndWraps) {
  WindowThread t([] { return std::vector{Form()}; });
  Window& w = t.window(0);
  EXPECT_EQ(FocusLabel(w), "?NAME") << "the first stop has the focus when nothing was selected";
  // From ?NAME: the prompt and panel are not stops, the group enters at ?R1 and counts once,
  // ?SKIPPED and ?HIDDEN are passed over, the sheet is followed by ?ON1 only, and after ?OK the
  // order wraps to ?NAME.
  const std::vector<std::string> forward = {"?R1",  "?CHECK", "?LIST", "?SHEET",
                                            "?ON1", "?OK",    "?NAME", "?R1"};
  for (const std::string& expected : forward) {
    ASSERT_TRUE(SendKey(key::kTab).ok());
    t.Take();
    EXPECT_EQ(FocusLabel(w), expected);
  }
  // Shift+Tab from ?R1 walks the same chain backwards, wrapping from ?NAME to ?OK.
  const std::vector<std::string> backward = {"?NAME", "?OK", "?ON1", "?SHEET"};
  for (const std::string& expected : backward) {
    ASSERT_TRUE(SendKey(key::kShift | key::kTab).ok());
    t.Take();
    EXPECT_EQ(FocusLabel(w), expected);
  }
  // On the second tab only its own entry is a stop.
  w.SetContents(12, Value(2));
  // The focus is on ?SHEET, so Tab now reaches ?ON2, the entry of the shown second tab.
  ASSERT_TRUE(SendKey(key::kTab).ok());
  t.Take();
  EXPECT_EQ(FocusLabel(w), "?ON2");
}

struct OpenCase {
  const char* name;
  std::string option_value;
  // Matched by label through FieldByLabel in the open-window handler.
  std::string selected;  // what the program selects when the window opens ("" nothing)
  // Sets the window's own hidden property (field 0) before it opens.
  bool hidden_window;
  std::string expected;
};

const OpenCase kOpenCases[] = {
    {"nothing selected: the first stop", "", "", false, "?NAME"},
    {"a stop keeps it", "", "?CHECK", false, "?CHECK"},
    {"an option group: its chosen radio", "2", "?MODE", false, "?R2"},
    {"an option group with none chosen: its first radio", "", "?MODE", false, "?R1"},
    {"a panel: the next stop", "", "?PANEL", false, "?R1"},
    {"a prompt: the control it labels", "", "?NAMEPROMPT", false, "?NAME"},
    {"a control on a hidden tab: the next stop", "", "?ON2", false, "?OK"},
    {"a hidden window keeps the program's choice", "", "?PANEL", true, "?PANEL"},
};

TEST(KeyboardTest, TheFocusAtOpenIsWhereTheProgramPutItOrWhereThatControlHandsItOn) {
  for (const OpenCase& c : kOpenCases) {
    WindowThread t(
        [&] {
          auto w = Form(c.option_value);
          if (c.hidden_window) w->Set(0, prop::kHidden, 1);
          return std::vector{w};
        },
        [&](Window& w) {
          // The selection is made only on the open-window event, so the default focus rule can
          // move it when it lands on a prompt, panel, group or hidden tab.
          if (Event() == event::kOpenWindow && !c.selected.empty()) {
            w.Select(w.FieldByLabel(c.selected));
          }
          // The empty string adds nothing to the logged events.
          return std::string();
        });
    // Waits for the opening to be handled before the focus is read.
    t.Take();
    EXPECT_EQ(FocusLabel(t.window(0)), c.expected) << c.name;
  }
}

struct KeyCase {
  const char* name;
  // Label of the control selected before any key is sent.
  std::string focus;
  std::vector<int> keys;
  std::vector<std::string> events;
  std::string focus_after;
  // Runs before the focus is placed, e.g. to disable a control or set alert keys.
  std::function<void(Window&)> setup = {};
  // Runs after the events and focus have been compared, for checks on contents or tab choice.
  std::function<void(Window&)> check = {};
};

// Sent with the hidden and disabled letters, and also expected to raise no event.
const int kAltEnter = key::kAlt | key::kEnter;

const std::vector<KeyCase>& KeyCases() {
  // Letters are offsets from key::kA: +14 is O, +2 is C, +13 is N, +18 is S, +7 is H, +19 is T.
  static const std::vector<KeyCase> cases = {
      {"Space toggles a check box",
       "?CHECK",
       {key::kSpace},
       {"Accepted(8)"},
       "?CHECK",
       {},
       [](Window& w) { EXPECT_EQ(w.Contents(8).AsInt(), 1); }},
      {"Down chooses the next radio",
       "?R1",
       {key::kDown},
       {"Selected(6)", "Accepted(4)"},
       "?R2",
       {},
       [](Window& w) { EXPECT_EQ(w.Contents(4).AsText(), "2"); }},
      {"Right does too, and wraps past the disabled radio",
       "?R2",
       {key::kRight},
       {"Selected(5)", "Accepted(4)"},
       "?R1"},
      {"Up wraps to the last radio that can hold the focus",
       "?R1",
       {key::kUp},
       {"Selected(6)", "Accepted(4)"},
       "?R2"},
      {"Space chooses a radio", "?R2", {key::kSpace}, {"Accepted(4)"}, "?R2"},
      {"Enter presses the focused button",
       "?SHEET",
       {key::kTab, key::kTab, key::kEnter},
       {"Selected(14)", "Selected(17)", "Accepted(17)"},
       "?OK"},
      {"Enter accepts an entry and nothing else", "?NAME", {key::kEnter}, {"Accepted(2)"}, "?NAME"},
      {"Enter on a check box presses the default button",
       "?CHECK",
       {key::kEnter},
       {"Accepted(17)"},
       "?CHECK"},
      {"Enter on a radio presses the default button",
       "?R1",
       {key::kEnter},
       {"Accepted(17)"},
       "?R1"},
      {"Enter on a list with a selected row accepts the list",
       "?LIST",
       {key::kDown, key::kEnter},
       {"NewSelection(11)", "Accepted(11)"},
       "?LIST"},
      {"Enter presses no disabled default button",
       "?CHECK",
       {key::kEnter},
       {},
       "?CHECK",
       [](Window& w) { w.Disable(17); }},
      {"Alt and a button's letter presses it",
       "?NAME",
       {key::kAlt | (key::kA + 14)},
       {"Selected(17)", "Accepted(17)"},
       "?OK"},
      {"Alt and a check box's letter toggles it",
       "?NAME",
       {key::kAlt | (key::kA + 2)},
       {"Selected(8)", "Accepted(8)"},
       "?CHECK"},
      {"Alt and a prompt's letter goes to the control it labels",
       "?CHECK",
       {key::kAlt | (key::kA + 13)},
       {"Selected(2)"},
       "?NAME"},
      {"Alt and a tab's letter shows the tab",
       "?SHEET",
       {key::kAlt | (key::kA + 18)},
       {"NewSelection(12)"},
       "?SHEET",
       {},
       [](Window& w) { EXPECT_EQ(w.Choice(12), 2); }},
      {"Alt and the letter of a hidden or disabled control does nothing",
       "?NAME",
       {key::kAlt | (key::kA + 7), key::kAlt | (key::kA + 19), kAltEnter},
       {},
       "?NAME"},
      {"Ctrl+Tab shows the next tab and takes the focus to its page",
       "?ON1",
       {key::kCtrl | key::kTab},
       {"NewSelection(12)", "Selected(16)"},
       "?ON2"},
      {"Ctrl+Shift+Tab turns back, wrapping; the sheet keeps the focus",
       "?SHEET",
       {key::kCtrl | key::kShift | key::kTab},
       {"NewSelection(12)"},
       "?SHEET",
       {},
       [](Window& w) { EXPECT_EQ(w.Choice(12), 2); }},
      {"Ctrl+Tab from outside the sheet turns the window's sheet",
       "?NAME",
       {key::kCtrl | key::kTab, key::kCtrl | key::kTab},
       {"NewSelection(12)", "NewSelection(12)"},
       "?NAME",
       {},
       [](Window& w) { EXPECT_EQ(w.Choice(12), 1); }},
      {"An alert key of the program comes before Tab",
       "?NAME",
       {key::kTab},
       {"AlertKey(2)"},
       "?NAME",
       [](Window& w) { w.Set(0, prop::kAlertKey, key::kTab, 1); }},
      {"An alert key of the program comes before Enter and Alt letters",
       "?CHECK",
       {key::kEnter, key::kAlt | (key::kA + 14)},
       {"AlertKey(8)", "AlertKey(8)"},
       "?CHECK",
       [](Window& w) {
         // Enter is alerted on the focused check box itself, in slot 1, and Alt+O on the window,
         // in slot 2; both events carry field 8 because the check box holds the focus.
         w.Set(8, prop::kAlertKey, key::kEnter, 1);
         w.Set(0, prop::kAlertKey, key::kAlt | (key::kA + 14), 2);
       }},
      {"Keys on a selected option group act on its chosen radio",
       "?MODE",
       {key::kDown},
       {"Selected(6)", "Accepted(4)"},
       "?R2"},
      {"Tab from a selected option group leaves the group",
       "?MODE",
       {key::kTab},
       {"Selected(8)"},
       "?CHECK"},
      {"Tab from a selected panel goes past the stop the panel hands the focus to",
       "?PANEL",
       {key::kTab},
       {"Selected(8)"},
       "?CHECK"},
  };
  return cases;
}

// Each case gets its own window thread and form, so a case's toggles, disables and alert keys
// never reach the next case.
TEST(KeyboardTest, KeysGetTheDefaultHandling) {
  for (const KeyCase& c : KeyCases()) {
    WindowThread t([] { return std::vector{Form()}; });
    Window& w = t.window(0);
    if (c.setup) c.setup(w);
    // The Take that follows drains the events of this selection, so c.events holds only what the
    // keys cause.
    w.Select(w.FieldByLabel(c.focus));
    t.Take();
    // A key that cannot be sent ends the whole test, not just this case.
    for (int k : c.keys) ASSERT_TRUE(SendKey(k).ok()) << c.name;
    EXPECT_EQ(t.Take(), c.events) << c.name;
    EXPECT_EQ(FocusLabel(w), c.focus_after) << c.name;
    if (c.check) c.check(w);
  }
}

// "&&" stands for a literal ampersand and is skipped, a trailing "&" has no letter and gives 0,
// and the letter comes back in upper case ("&as" gives 'A').
TEST(KeyboardTest, MnemonicIsTheLetterAfterASingleAmpersand) {
  EXPECT_EQ(MnemonicOf("&Select"), 'S');
  EXPECT_EQ(MnemonicOf("Save &as"), 'A');
  EXPECT_EQ(MnemonicOf("Fish && &Chips"), 'C');
  EXPECT_EQ(MnemonicOf("No letter &"), 0);
  EXPECT_EQ(MnemonicOf("Plain"), 0);
}

}  // namespace
}  // namespace rt
