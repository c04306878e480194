// Scripted-user scenarios of the processed-controls browser: the demo's Control Window as the
// host on a runtime thread, the browser opened on one of its variants, the headless display's
// user at the mouse and keyboard, and a property editor that records how it was called (and
// saves, deletes or cancels as the scenario asks).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/display/headless/headless_display.h"
#include "runtime/display/headless/robot.h"
#include "runtime/event/accept.h"
#include "runtime/event/keycodes.h"
#include "runtime/event/runtime_thread.h"
#include "runtime/window/definition.h"
#include "runtime/window/list_layout.h"
#include "runtime/window/list_rows.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "tests/twiqlib/engine/engine_test_util.h"
#include "twiqdemo/windows/demo_windows.h"
#include "twiqlib/browser/browse_form_fields.h"
#include "twiqlib/editmode/thread_cells.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/windows/browse_window.h"

namespace twiq::testing {
namespace {

namespace key = rt::key;
namespace prop = rt::prop;

// The procedure every record in these scenarios belongs to; the browser's title, the marker list
// and the editor's procedure argument all refer to it.
constexpr char kMain[] = "Main";

// One call of the property editor as Editor records it: the thread's request (1 insert, 2 change,
// 3 delete, going by the scenarios) with the label, marker and procedure it was passed.
struct EditorCall {
  int request;
  std::string label;
  std::string marker;
  std::string procedure;
};

// Two threads share this fixture. The test thread drives the robot and reads the browser's model,
// and Program runs on a runtime thread. Because of that, the editor's calls go through mu_ and the
// browser's response is atomic.
class BrowserScenario : public SettingsFileFixture {
 protected:
  void SetUp() override {
    SettingsFileFixture::SetUp();
    rt::HeadlessDisplay::Options o;
    o.timeout = std::chrono::seconds(20);
    display_ = std::make_shared<rt::HeadlessDisplay>(o);
    rt::SetDisplay(display_);
    robot_ = std::make_unique<rt::Robot>(*display_);
  }

  void TearDown() override {
    // program_ is nonzero only after OpenBrowser; Quit must end the host's accept loop, so the
    // program thread is expected to be gone afterwards.
    if (program_ != 0) {
      EXPECT_TRUE(robot_->Quit().ok());
      EXPECT_FALSE(rt::IsThreadRunning(program_));
    }
    rt::SetDisplay(nullptr);
    SettingsFileFixture::TearDown();
  }

  void AddRecords(std::string_view marker, const std::vector<std::string>& labels,
                  int32_t type = 0) {
    for (const std::string& label : labels) {
      WinRecord r = RecordFor(kMain, marker, label, 1, 1);
      r.type = type;
      Add(r);
    }
  }

  // Starts the host and opens the browser on `marker`.
  void OpenBrowser(const std::string& marker) {
    // Set before Start, because Program reads marker_ on the new thread.
    marker_ = marker;
    program_ = rt::Start([this] { Program(); });
    // The browser is looked up only once the robot reports the program idle, so the window already
    // exists; window_ is then read from this thread, which Window's per-window mutex allows.
    ASSERT_TRUE(robot_->WaitIdle().ok());
    browser_ = robot_->FindWindowNamed(BrowseTitle(kMain));
    ASSERT_NE(browser_, 0) << "no browser window";
    window_ = rt::FindWindow(browser_);
  }

  // Runs on the runtime thread: opens the demo's Control Window as host, runs the browser to
  // completion, keeps its response, then serves the host until TearDown's Quit ends the loop.
  void Program() {
    rt::Status status;
    std::shared_ptr<rt::Window> host = rt::BuildWindow(
        twiqdemo::ControlWindowDefinition(), rt::CurrentThread(), Bindings(vars_), &status);
    ASSERT_TRUE(host) << status.message();
    ASSERT_TRUE(rt::Open(host->ref()).ok());
    ThreadRequest() = 0;
    BrowseFormFields(*host, marker_, kMain,
                     [this](int, rt::Window&, std::string_view label, std::string_view marker,
                            std::string_view procedure) { Editor(label, marker, procedure); });
    // Read by the test thread after the browser closes, hence the atomic.
    response_ = ThreadResponse();
    while (rt::Accept(host->ref())) {
    }
  }

  // The property editor: records the call, then does what the scenario asked.
  void Editor(std::string_view label, std::string_view marker, std::string_view procedure) {
    {
      // Calls() copies this vector from the test thread, so every push is made under the same
      // lock.
      std::lock_guard lock(mu_);
      calls_.push_back(
          {ThreadRequest(), std::string(label), std::string(marker), std::string(procedure)});
    }
    // Every call answers cancelled unless a store write succeeds; with editor_saves_ false, or for
    // a change (request 2), nothing is saved at all.
    ThreadResponse() = kResponseCancelled;
    if (!editor_saves_) return;
    StoreThreadContext& store = Store();
    // Insert gives each new record a numbered label and uid: the first is "?NEW1" with uid 5001,
    // which the first scenario checks.
    if (ThreadRequest() == 1) {
      store.win.control_label = "?NEW" + std::to_string(++added_);
      store.win.uid = 5000 + added_;
      if (store.win_file.Add() == rt::keyfile::kOk) ThreadResponse() = kResponseCompleted;
    } else if (ThreadRequest() == 3) {
      if (store.win_file.Delete() == rt::keyfile::kOk) ThreadResponse() = kResponseCompleted;
    }
  }

  std::vector<EditorCall> Calls() {
    std::lock_guard lock(mu_);
    return calls_;
  }

  // Only the rows the list holds now, that is the visible page, not the whole variant; column 0 is
  // the label.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int r = 1; r <= rt::ListRowCount(*window_, kBrowseListFeq); ++r) {
      out.push_back(rt::ListCell(*window_, kBrowseListFeq, r, 0));
    }
    return out;
  }
  std::string SelectedLabel() const {
    // Row 0 (nothing selected) is passed to ListCell as it is.
    const int row = static_cast<int>(window_->Get(kBrowseListFeq, prop::kSelectedRow).AsInt());
    return rt::ListCell(*window_, kBrowseListFeq, row, 0);
  }
  bool Disabled(int feq) const { return window_->Get(feq, prop::kDisabled).AsInt() != 0; }

  // A click (or double click) on row `row` of the list as it is drawn now.
  void ClickRow(int row, rt::MouseButton button = rt::MouseButton::kLeft, bool twice = false) {
    const rt::ListLayout layout = rt::LayoutOfList(*window_, kBrowseListFeq);
    const rt::Rect r = window_->PixelRect(kBrowseListFeq);
    const int x = static_cast<int>(r.x + r.width / 2);
    const int y =
        static_cast<int>(r.y + layout.border + layout.header_height +
                         (row - layout.first_row) * layout.row_height + layout.row_height / 2);
    ASSERT_TRUE(robot_->Move(browser_, x, y).ok());
    if (twice) {
      ASSERT_TRUE(robot_->DoubleClick(browser_, x, y).ok());
    } else {
      ASSERT_TRUE(robot_->Click(button, browser_, x, y).ok());
    }
  }
  void Key(int keycode) { ASSERT_TRUE(robot_->Key(keycode).ok()); }

  std::shared_ptr<rt::HeadlessDisplay> display_;
  std::unique_ptr<rt::Robot> robot_;
  rt::ThreadId program_ = 0;
  rt::WindowRef browser_ = 0;
  std::shared_ptr<rt::Window> window_;
  std::atomic<int> response_{0};
  // Cleared by a scenario to make the editor only record and cancel.
  bool editor_saves_ = true;

 private:
  twiqdemo::ControlWindowVars vars_;
  std::string marker_;
  std::mutex mu_;
  std::vector<EditorCall> calls_;
  // Touched only by Editor on the program thread.
  int added_ = 0;
};

TEST_F(BrowserScenario, AnEmptyVariantOffersOnlyInsertWhichOpensTheEditorForTheVariant) {
  // A FLAT record exists, but none under EMPTY, so the browser opens with an empty page.
  AddRecords("FLAT", {"?BUTTON1"});
  OpenBrowser("EMPTY");
  EXPECT_EQ(window_->Get(0, prop::kText).AsText(), "Processed controls for Main");
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Disabled(kBrowseChangeFeq));
  EXPECT_TRUE(Disabled(kBrowseDeleteFeq));

  // The pop-up menu greys Change and Delete; its Insert opens the editor for a new record.
  robot_->AnswerPopup(1, "&Insert|~&Change|~&Delete");
  ASSERT_TRUE(robot_->Click(rt::MouseButton::kRight, "?BROWSE:1", browser_).ok());
  std::vector<EditorCall> calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].request, 1);
  EXPECT_EQ(calls[0].label, "");
  EXPECT_EQ(calls[0].marker, "EMPTY");
  EXPECT_EQ(calls[0].procedure, kMain);
  // The new record is located and selected; Change and Delete come back.
  EXPECT_EQ(Rows(), std::vector<std::string>{"?NEW1"});
  EXPECT_EQ(SelectedLabel(), "?NEW1");
  EXPECT_FALSE(Disabled(kBrowseChangeFeq));
  // The record is really in the file with the uid the editor gave it.
  EXPECT_EQ(Find(kMain, "EMPTY", "?NEW1").uid, 5001u);

  // Exit answers "completed".
  ASSERT_TRUE(robot_->Click(rt::MouseButton::kLeft, "?CLOSE", browser_).ok());
  EXPECT_EQ(robot_->FindWindowNamed(BrowseTitle(kMain)), 0);
  EXPECT_EQ(response_.load(), kResponseCompleted);
}

TEST_F(BrowserScenario, TheMarkerListHoldsEachMarkerOnceAndAChoiceReloadsFromTheTop) {
  AddRecords("TWIQ_ORIGINAL", {"?BUTTON1", "?LIST1", "WINDOW"});
  AddRecords("FLAT", {"?LIST1", "?BUTTON1"}, 33);
  AddRecords("COLORS", {"?STRING1", "?ENTRY1", "?CHECK1"});
  Add(RecordFor("Other", "ELSE", "?X", 1, 1));
  OpenBrowser("FLAT");
  std::vector<std::string> markers;
  for (int r = 1; r <= rt::ListRowCount(*window_, kBrowseMarkerFeq); ++r) {
    markers.push_back(rt::ListCell(*window_, kBrowseMarkerFeq, r, 0));
  }
  // Each marker of kMain appears once, sorted, though TWIQ_ORIGINAL has three records; the "Other"
  // procedure's marker is left out.
  EXPECT_EQ(markers, (std::vector<std::string>{"COLORS", "FLAT", "TWIQ_ORIGINAL"}));
  // Labels come sorted, not in the order they were added.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"?BUTTON1", "?LIST1"}));
  EXPECT_EQ(rt::ListCell(*window_, kBrowseListFeq, 1, 2), "LIST");
  ClickRow(2);
  EXPECT_EQ(SelectedLabel(), "?LIST1");

  // Row 1 is COLORS: its records replace the page, and the first of them is selected.
  ASSERT_TRUE(robot_->ChooseRow("?LOC:UNIQUEMARKER", 1, browser_).ok());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"?CHECK1", "?ENTRY1", "?STRING1"}));
  EXPECT_EQ(SelectedLabel(), "?CHECK1");
  // The window's own record shows no type name.
  ASSERT_TRUE(robot_->ChooseRow("?LOC:UNIQUEMARKER", 3, browser_).ok());
  // WINDOW sorts after the "?" labels, so it is the last row.
  EXPECT_EQ(Rows().back(), "WINDOW");
  EXPECT_EQ(rt::ListCell(*window_, kBrowseListFeq, 3, 2), "");
}

TEST_F(BrowserScenario, MouseAndKeysOpenTheEditorForAChangeAnInsertOrADelete) {
  AddRecords("FLAT", {"?A1", "?B1", "?C1"});
  OpenBrowser("FLAT");
  editor_saves_ = false;
  // The single click only selects ?B1. The double click, Ctrl+Enter, Insert and Delete each make
  // one call, and the right click on row 3 selects ?C1 before the pop-up's Change: five calls in
  // all.
  ClickRow(2);
  ClickRow(2, rt::MouseButton::kLeft, true);
  Key(key::kCtrlEnter);
  Key(key::kInsert);
  Key(key::kDelete);
  robot_->AnswerPopup(2, "&Insert|&Change|&Delete");
  ClickRow(3, rt::MouseButton::kRight);
  const std::vector<EditorCall> calls = Calls();
  ASSERT_EQ(calls.size(), 5u);
  const struct {
    int request;
    std::string label;
  } expected[] = {{2, "?B1"}, {2, "?B1"}, {1, ""}, {3, "?B1"}, {2, "?C1"}};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].request, expected[i].request) << "call " << i;
    EXPECT_EQ(calls[i].label, expected[i].label) << "call " << i;
  }
  // Cancelled edits leave the page and the selection as they were.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"?A1", "?B1", "?C1"}));
  // The right click moved the selection, and nothing else changed the page.
  EXPECT_EQ(SelectedLabel(), "?C1");
}

TEST_F(BrowserScenario, DeletingTheLastRowSelectsTheNewLastRowAndTheOnlyRowLeavesAnEmptyPage) {
  AddRecords("FLAT", {"?A1", "?B1", "?C1"});
  AddRecords("SOLO", {"?ONLY"});
  OpenBrowser("FLAT");
  ClickRow(3);
  Key(key::kDelete);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"?A1", "?B1"}));
  // ?C1 was the last row, so the row above it takes the selection.
  EXPECT_EQ(SelectedLabel(), "?B1");
  EXPECT_EQ(Calls().back().request, 3);

  // Marker row 2 is SOLO, since the markers sort as FLAT, SOLO.
  ASSERT_TRUE(robot_->ChooseRow("?LOC:UNIQUEMARKER", 2, browser_).ok());
  ASSERT_EQ(Rows(), std::vector<std::string>{"?ONLY"});
  ClickRow(1);
  Key(key::kDelete);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Disabled(kBrowseChangeFeq));
  EXPECT_TRUE(Disabled(kBrowseDeleteFeq));
}

TEST_F(BrowserScenario, KeysScrollAVariantLongerThanTheListThroughThePage) {
  std::vector<std::string> labels;
  // Sixty labels, ?F10 to ?F69, which sort in number order because each has two digits.
  for (int i = 10; i < 70; ++i) labels.push_back("?F" + std::to_string(i));
  AddRecords("FLAT", labels);
  OpenBrowser("FLAT");
  const int visible = static_cast<int>(window_->Get(kBrowseListFeq, prop::kVisibleRows).AsInt());
  ASSERT_GT(visible, 2);
  ASSERT_LT(visible, 60);
  ClickRow(1);
  EXPECT_EQ(static_cast<int>(Rows().size()), visible);
  Key(key::kEnd);
  EXPECT_EQ(SelectedLabel(), "?F69");
  EXPECT_EQ(Rows().back(), "?F69");
  Key(key::kUp);
  EXPECT_EQ(SelectedLabel(), "?F68");
  Key(key::kHome);
  EXPECT_EQ(SelectedLabel(), "?F10");
  // With 10 visible rows, ten Downs from ?F10 select ?F20, one past the page, so the page scrolls
  // by one row.
  for (int i = 0; i < visible; ++i) Key(key::kDown);
  EXPECT_EQ(SelectedLabel(), "?F" + std::to_string(10 + visible));
  EXPECT_EQ(Rows().front(), "?F11") << "one row down past the page drops the first row";
  Key(key::kPageDown);
  // PageDown moves by a page: ?F30 when 10 rows are visible.
  EXPECT_EQ(SelectedLabel(), "?F" + std::to_string(10 + 2 * visible));
  // A typed character goes to the labels that begin with it.
  ASSERT_TRUE(robot_->Type("?").ok());
  const std::string typed_to = "?F" + std::to_string(11 + 2 * visible);
  EXPECT_EQ(SelectedLabel(), typed_to);
  // A taller window shows more rows: the page is filled to the list's new height.
  const rt::Rect client = window_->PixelRect(0);
  ASSERT_TRUE(
      robot_
          ->Resize(browser_, static_cast<int>(client.width), static_cast<int>(client.height) + 120)
          .ok());
  const int taller = static_cast<int>(window_->Get(kBrowseListFeq, prop::kVisibleRows).AsInt());
  ASSERT_GT(taller, visible);
  EXPECT_EQ(static_cast<int>(Rows().size()), taller);
  // The selected row goes to the top, unless the end of the variant comes first.
  EXPECT_EQ(Rows().front(), "?F" + std::to_string(10 + std::min(1 + 2 * visible, 60 - taller)));
  EXPECT_EQ(SelectedLabel(), typed_to);
}

}  // namespace
}  // namespace twiq::testing
