/*
 * Exercises Customise on the demo control window: records are built from a live window with
 * Customised or RecordFor and stored with Add, then a window is opened again with Open and
 * Customise applies a marker and procedure. The first opening stores an original record for the
 * window and for each of its 21 controls, in one commit, after which reopening writes only what
 * changed. Variants match marker and procedure whatever their case and trailing blanks, reach
 * their control by its label rather than by the stored number, set the tab order and focus, and
 * repaint the window once.
 */
#include "twiqlib/engine/set_window_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value/text.h"
#include "runtime/window/definition_builder.h"
#include "runtime/window/property_codes.h"
#include "support/fault_vfs.h"
#include "twiq/twiq.h"
#include "window_test_fixture.h"

namespace twiq {
namespace {

namespace prop = rt::prop;
using rt::ControlType;
using testing::kProcedure;

class SetWindowControlsTest : public testing::ControlWindowTest {};

// The design-time texts of every control, by label.
std::vector<std::string> Texts(const rt::Window& w) {
  std::vector<std::string> out;
  for (int feq : w.Fields())
    out.push_back(w.FieldName(feq) + "=" + w.Get(feq, prop::kText).AsText());
  return out;
}

TEST_F(SetWindowControlsTest, FirstOpenRecordsTheWindowAndEveryControl) {
  rt::Window& w = Open();
  // A record already in the file: new UIDs follow the highest one.
  Add(testing::RecordFor(kProcedure, "COLORS", "?STRING1", 4, 4), 7);
  Customise(w);
  const std::vector<WinRecord> records = Records();
  // The pre-existing record plus one original for each field 0 to 21; with UID 7 stored first,
  // field n gets UID 8 + n and sits at index n + 1.
  ASSERT_EQ(records.size(), 1u + 22u);
  for (int feq = 0; feq <= 21; ++feq) {
    SCOPED_TRACE(feq);
    const WinRecord& r = records[static_cast<size_t>(feq) + 1];
    const std::string label = feq == 0 ? "WINDOW" : w.FieldName(feq);
    EXPECT_EQ(+r.uid, 8u + static_cast<uint32_t>(feq));
    EXPECT_EQ(r.procedure_name, "Main");
    EXPECT_EQ(r.unique_marker, "TWIQ_ORIGINAL");
    EXPECT_EQ(r.control_label, label);
    EXPECT_EQ(+r.feq, feq);
    EXPECT_EQ(+r.order, feq);
    // The description is the label without its leading "?", and "WINDOW" for the window.
    EXPECT_EQ(r.description, feq == 0 ? "WINDOW" : label.substr(1));
    EXPECT_EQ(+r.type, static_cast<int32_t>(w.TypeOf(feq)));
  }
  // Index 10 is field 9, whose design text is "Prompt 1"; the window's record holds font size 8.
  EXPECT_EQ(records[1 + 9].control_text, "Prompt 1");
  EXPECT_EQ(+records[1].font_size, 8);
}

// The first opening stores the window's originals with one commit: no more syncs than adding
// a single record; and when that commit fails, none of them is kept (warning 15, once) and
// the next opening stores them all.
TEST_F(SetWindowControlsTest, FirstOpenStoresTheOriginalsInOneCommit) {
  using rt::testing::IoOp;
  rt::testing::FaultVfs& vfs = rt::testing::FaultVfs::Install();
  // Only operations on the settings file are counted, and the counts are reset after the first
  // Add, so one_record measures adding one record to an existing file.
  vfs.SetPathFilter(FileName());
  Add(testing::RecordFor(kProcedure, "COLORS", "?STRING1", 4, 4));
  vfs.ResetCounts();
  Add(testing::RecordFor(kProcedure, "COLORS", "?STRING2", 5, 5));
  const std::int64_t one_record = vfs.Count(IoOp::kSync);
  ASSERT_GT(one_record, 0);
  rt::Window& w = Open();
  vfs.ResetCounts();
  Customise(w);
  // All 22 originals together may not sync more often than that single record did.
  EXPECT_LE(vfs.Count(IoOp::kSync), one_record);
  ASSERT_EQ(Records().size(), 2u + 22u);

  std::vector<std::string> boxes;
  MessageBoxHandler no_boxes = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
    boxes.push_back(request.text);
    return request.default_button;
  });
  rt::Window& other = Open();
  // Every sync from the first on fails for this opening under marker FLAT and procedure "Other",
  // which has no originals yet.
  vfs.Arm({IoOp::kSync, 1, rt::testing::Repeat::kFromThenOn});
  Customise(other, "FLAT", "Other");
  EXPECT_GT(vfs.injected(), 0);
  vfs.Disarm();
  // One warning box, and the record count is unchanged: none of the 22 was kept.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Records().size(), 2u + 22u);
  SetMessageBoxHandler(std::move(no_boxes));
  // With the faults gone and the previous handler back, the next opening stores all 22 for
  // "Other".
  Customise(other, "FLAT", "Other");
  EXPECT_EQ(Records().size(), 2u + 2 * 22u);
}

TEST_F(SetWindowControlsTest, ReopeningTheUnchangedWindowWritesNothing) {
  Customise(Open());
  const size_t count = Records().size();
  // Reopening under two other markers, FLAT and then COLORS, adds no record and rewrites none.
  for (int i = 0; i < 2; ++i) Customise(Open(), i == 0 ? "FLAT" : "COLORS");
  EXPECT_EQ(Records().size(), count);
  for (const auto& [uid, writes] : WriteCounts()) EXPECT_EQ(writes, 0) << "UID " << uid;
}

TEST_F(SetWindowControlsTest, AChangedDesignTimeTextRefreshesOnlyThatOriginal) {
  Customise(Open());
  rt::Window& w = Open();
  ASSERT_TRUE(w.Set(Feq(w, "?PROMPT1"), prop::kText, "Prompt One").ok());
  Customise(w);
  const WinRecord prompt = Find(kProcedure, "TWIQ_ORIGINAL", "?PROMPT1");
  EXPECT_EQ(prompt.control_text, "Prompt One");
  // Exactly one write, to the prompt's original; every other UID shows none.
  for (const auto& [uid, writes] : WriteCounts()) {
    EXPECT_EQ(writes, uid == prompt.uid ? 1 : 0) << "UID " << uid;
  }
}

TEST_F(SetWindowControlsTest, AppliesTheVariantWhateverTheLetterCase) {
  rt::Window& design = Open();
  // Five records, of which only the first matches marker and procedure: COLORS is another marker,
  // ORIGINAL the design marker, "Other" another procedure, and the last has a blank label.
  WinRecord flat = Customised(design, "?PROMPT1", 1);
  flat.control_text = "Flat";
  Add(flat);
  WinRecord colors = Customised(design, "?PROMPT1", 1, "COLORS");
  colors.control_text = "Colors";
  Add(colors);
  WinRecord original = Customised(design, "?STRING1", 2, "ORIGINAL");
  original.control_text = "Edited under ORIGINAL";
  Add(original);
  WinRecord other = Customised(design, "?BUTTON3", 3);
  other.procedure_name = "Other";
  other.control_text = "Other procedure";
  Add(other);
  WinRecord blank = Customised(design, "?BUTTON1", 4);
  blank.control_label = "";
  blank.control_text = "No label";
  Add(blank);
  const std::vector<std::string> before = Texts(design);

  rt::Window& w = Open();
  // Lower-case marker and procedure still match the stored names; only the ?PROMPT1 line of the
  // texts may change.
  Customise(w, "flat", "main");
  std::vector<std::string> expected = before;
  for (std::string& t : expected) {
    if (t.starts_with("?PROMPT1=")) t = "?PROMPT1=Flat";
  }
  EXPECT_EQ(Texts(w), expected);
}

TEST_F(SetWindowControlsTest, DesignMarkerLeavesWindowAndFileAlone) {
  // The design marker in any case and with trailing blanks creates no file and changes neither the
  // window's nor any control's properties.
  for (const char* marker : {"ORIGINAL", "original", "Original  "}) {
    SCOPED_TRACE(marker);
    rt::Window& w = Open();
    const rt::WindowState before = w.Snapshot();
    Customise(w, marker);
    const rt::WindowState after = w.Snapshot();
    EXPECT_FALSE(FileExists());
    EXPECT_EQ(after.properties, before.properties);
    ASSERT_EQ(after.controls.size(), before.controls.size());
    for (size_t i = 0; i < before.controls.size(); ++i) {
      EXPECT_EQ(after.controls[i].properties, before.controls[i].properties);
    }
  }
  // Records edit mode stored under the design marker are never applied.
  rt::Window& design = Open();
  WinRecord r = Customised(design, "?PROMPT1", 1, "ORIGINAL");
  r.control_text = "Edited";
  Add(r);
  rt::Window& w = Open();
  Customise(w, "Original");
  EXPECT_EQ(w.Get(Feq(w, "?PROMPT1"), prop::kText).AsText(), "Prompt 1");
  // Only the record added here: the design marker stores no originals either.
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(SetWindowControlsTest, ARecordFollowsItsLabelWhenControlsAreInserted) {
  rt::Window& design = Open();
  Customise(design);
  WinRecord button = Customised(design, "?BUTTON1", 2);
  button.control_text = "Moved";
  const uint32_t uid = Add(button);
  // ?BUTTON1 is field 2 in the design; inserting a control first shifts every field up by one.
  ASSERT_EQ(+button.feq, 2);

  rt::WindowDefinition def = twiqdemo::ControlWindowDefinition();
  def.controls.insert(
      def.controls.begin(),
      rt::Def("?NEWBUTTON", ControlType::kButton).At(280, 2).Size(30, 14).Text("New"));
  rt::Window& w = Open(def);
  ASSERT_EQ(Feq(w, "?BUTTON1"), 3);
  Customise(w);
  EXPECT_EQ(w.Get(3, prop::kText).AsText(), "Moved");
  EXPECT_EQ(w.Get(2, prop::kText).AsText(), "");  // the toolbar now at 2 is untouched
  const WinRecord stored = Find(kProcedure, "FLAT", "?BUTTON1");
  EXPECT_EQ(+stored.uid, uid);
  // The record keeps its UID while its stored field number follows the label to 3.
  EXPECT_EQ(+stored.feq, 3);
  // The original is refreshed from the control bearing the label; its stored equate stays.
  const WinRecord original = Find(kProcedure, "TWIQ_ORIGINAL", "?BUTTON1");
  EXPECT_EQ(+original.feq, 2);
  EXPECT_EQ(+original.type, 9);
  EXPECT_EQ(original.control_text, "Toolbar Button");
  const WinRecord added = Find(kProcedure, "TWIQ_ORIGINAL", "?NEWBUTTON");
  // The inserted control, first in the definition, is field 1.
  EXPECT_EQ(+added.feq, 1);
  EXPECT_EQ(added.control_text, "New");
}

// When every stored number is stale, each record still reaches the control bearing its label
// exactly (letter case counts), whether its number points at another control or is 0, and the
// tab order is built from the live numbers.
TEST_F(SetWindowControlsTest, EveryStaleRecordFindsItsLabelInTheRenumberedWindow) {
  rt::Window& design = Open();
  struct Case {
    const char* label;     // as stored
    const char* text;      // the customised text
    int stored_feq;        // -1: the control's number in the design
    const char* receiver;  // the control that must show the text, "" for none
  } const cases[] = {
      {"?BUTTON1", "Button", -1, "?BUTTON1"},
      {"?SPIN1", "Spin", 0, "?SPIN1"},
      {"?TESTENTRY", "Entry", -1, "?TESTENTRY"},
      {"?button3", "Lower case", -1, ""},
  };
  int order = 0;
  for (const Case& c : cases) {
    const int feq = Feq(design, rt::Upper(c.label));
    // Customised looks the control up by the upper-case label, then the stored label is set back
    // as written; orders run 1 to 4 in case order.
    WinRecord r = Customised(design, rt::Upper(c.label), ++order);
    r.control_label = c.label;
    r.control_text = c.text;
    r.feq = c.stored_feq < 0 ? feq : c.stored_feq;
    Add(r);
  }
  rt::WindowDefinition def = twiqdemo::ControlWindowDefinition();
  // Three buttons inserted first shift every design number by three, so each stored number other
  // than 0 now points at another control.
  for (int i = 0; i < 3; ++i) {
    def.controls.insert(
        def.controls.begin(),
        rt::Def("?NEW" + std::to_string(i), ControlType::kButton).At(280, 2 + 16 * i).Size(30, 14));
  }
  rt::Window& w = Open(def);
  const std::vector<std::string> designed = Texts(w);
  Customise(w);
  std::vector<std::string> expected = designed;
  std::vector<int> customised;
  for (const Case& c : cases) {
    // "?button3" reaches no control, since letter case counts, so it has no receiver.
    if (!*c.receiver) continue;
    for (std::string& t : expected) {
      if (t.starts_with(std::string(c.receiver) + "=")) t = std::string(c.receiver) + "=" + c.text;
    }
    customised.push_back(Feq(w, c.receiver));
    // The stored number is rewritten to the receiver's live one.
    EXPECT_EQ(+Find(kProcedure, "FLAT", c.label).feq, Feq(w, c.receiver)) << c.label;
  }
  EXPECT_EQ(Texts(w), expected);
  const std::vector<int> chain = w.TabChain();
  auto first = std::find(chain.begin(), chain.end(), customised[0]);
  ASSERT_LE(first + 3, chain.end());
  // The receivers, ordered 1 to 3, stand together in the tab chain in that order, and the first
  // holds the focus.
  EXPECT_EQ(std::vector<int>(first, first + 3), customised);
  EXPECT_EQ(w.focus(), customised[0]);
}

TEST_F(SetWindowControlsTest, ARemovedControlsRecordIsSkippedAndKept) {
  rt::Window& w = Open();
  const int taken = Feq(w, "?PROMPT2:2");  // the number the removed control had
  // ?GONE names no control of the window while its number is that of ?PROMPT2:2, so matching by
  // label leaves it out.
  WinRecord gone = testing::RecordFor(kProcedure, "FLAT", "?GONE", taken, 1);
  gone.type = 10;
  gone.control_text = "Gone";
  gone.width_type = gone.height_type = 3;
  Add(gone);
  Add(Customised(w, "?SPIN1", 2));
  const std::vector<std::string> texts = Texts(w);
  const std::vector<int> chain = w.TabChain();
  Customise(w);
  // No text changes, and the record is kept with its number and text as stored.
  EXPECT_EQ(Texts(w), texts);
  const WinRecord kept = Find(kProcedure, "FLAT", "?GONE");
  EXPECT_EQ(+kept.feq, taken);
  EXPECT_EQ(kept.control_text, "Gone");
  // Its stale number moves nothing: the tab order and the focus belong to ?SPIN1.
  EXPECT_EQ(w.TabChain(), chain);
  EXPECT_EQ(w.focus(), Feq(w, "?SPIN1"));
}

TEST_F(SetWindowControlsTest, CustomisedControlsFollowTheirOrderAndTheFirstHasTheFocus) {
  rt::Window& w = Open();
  // Orders 5, 2 and 9 give the sequence ?TESTENTRY, ?PROMPT1, ?SPIN1: the expected chain takes
  // ?PROMPT1 and ?SPIN1 out of the design chain and puts them right after ?TESTENTRY, which has
  // the lowest order and so the focus.
  const int a = Feq(w, "?PROMPT1"), b = Feq(w, "?TESTENTRY"), c = Feq(w, "?SPIN1");
  Add(Customised(w, "?PROMPT1", 5));
  Add(Customised(w, "?TESTENTRY", 2));
  Add(Customised(w, "?SPIN1", 9));
  std::vector<int> expected = w.TabChain();
  std::erase(expected, a);
  std::erase(expected, c);
  auto at = std::find(expected.begin(), expected.end(), b);
  expected.insert(at + 1, {a, c});
  Customise(w);
  EXPECT_EQ(w.TabChain(), expected);
  EXPECT_EQ(w.focus(), b);
}

TEST_F(SetWindowControlsTest, TheWindowRecordAppliesAfterTheControlRecords) {
  rt::Window& w = Open();
  WinRecord prompt = Customised(w, "?PROMPT1", 1);
  prompt.x = 100;
  Add(prompt);
  WinRecord window = testing::RecordFor(kProcedure, "FLAT", "WINDOW", 0, 0);
  CaptureControl(w, 0, window);
  window.font_size = 16;  // 12-pixel cells instead of 6
  Add(window);
  Customise(w);
  EXPECT_EQ(w.Get(0, prop::kFontSize).AsInt(), 16);
  // Placed in the units of the 8-point font: the window record had not been applied yet.
  EXPECT_EQ(w.PixelRect(Feq(w, "?PROMPT1")).x, 150);
}

TEST_F(SetWindowControlsTest, AVariantWithoutRecordsIsShownAsDesigned) {
  rt::Window& w = Open();
  // The OK button holds the focus before Customise; with no records only the 22 originals are
  // stored, and texts, tab chain and focus stay as they were.
  ASSERT_TRUE(w.Select(twiqdemo::kControlWindowOk).ok());
  const std::vector<std::string> texts = Texts(w);
  const std::vector<int> chain = w.TabChain();
  ASSERT_FALSE(FileExists());
  Customise(w);
  EXPECT_EQ(Records().size(), 22u);
  EXPECT_EQ(Texts(w), texts);
  EXPECT_EQ(w.TabChain(), chain);
  EXPECT_EQ(w.focus(), twiqdemo::kControlWindowOk);
}

// Counts the paints a display would make: each announcement is taken at once, so every
// further change would be announced again.
class PaintCounter : public rt::WindowObserver {
 public:
  explicit PaintCounter(rt::Window& w) : window_(w) { window_.set_observer(this); }
  ~PaintCounter() override { window_.set_observer(nullptr); }
  void WindowOpened(rt::WindowRef) override {}
  // Taking the changes at once means each later change would call this again, so a single call
  // proves Customise announced all its changes together.
  void WindowChanged(rt::WindowRef) override {
    window_.TakeChanges();
    ++paints_;
  }
  void WindowClosed(rt::WindowRef) override {}
  int paints() const { return paints_; }

 private:
  rt::Window& window_;
  int paints_ = 0;
};

TEST_F(SetWindowControlsTest, TheWindowPaintsOnce) {
  rt::Window& w = Open();
  for (const char* label : {"?PROMPT1", "?TESTENTRY", "?SPIN1", "?PANEL1"}) {
    WinRecord r = Customised(w, label, 1);
    r.control_text = "Changed";
    r.x += 2;
    Add(r);
  }
  WinRecord window = testing::RecordFor(kProcedure, "FLAT", "WINDOW", 0, 0);
  CaptureControl(w, 0, window);
  window.icon = "other.ico";
  Add(window);
  PaintCounter counter(w);
  const int64_t before = w.announcements();
  Customise(w);
  // One announcement and one paint for all the records, the window's included, and the update lock
  // is released afterwards.
  EXPECT_EQ(w.announcements() - before, 1);
  EXPECT_EQ(counter.paints(), 1);
  EXPECT_FALSE(w.updates_locked());
  EXPECT_EQ(w.Get(Feq(w, "?SPIN1"), prop::kText).AsText(), "Changed");
}

TEST_F(SetWindowControlsTest, TheExportedEntryPointCustomisesByWindowReference) {
  rt::Window& w = Open();
  WinRecord r = Customised(w, "?PROMPT1", 1);
  r.control_text = "Exported";
  Add(r);
  // A reference with no window changes nothing; the real one with "flat  " and "MAIN" matches
  // despite the blanks and the case.
  twiq_set_window_controls(w.ref() + 1000, "FLAT", "Main", &settings_);  // no such window
  EXPECT_EQ(w.Get(Feq(w, "?PROMPT1"), prop::kText).AsText(), "Prompt 1");
  twiq_set_window_controls(w.ref(), "flat  ", "MAIN", &settings_);
  EXPECT_EQ(w.Get(Feq(w, "?PROMPT1"), prop::kText).AsText(), "Exported");
}

}  // namespace
}  // namespace twiq
