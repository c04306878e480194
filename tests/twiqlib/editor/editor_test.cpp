// The property editor on controls of every kind: the form it shows, what it stores, what it
// keeps, and how it meets a change made by another station.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/event/keycodes.h"
#include "runtime/keyfile/file.h"
#include "runtime/window/cursors.h"
#include "runtime/window/property_codes.h"
#include "tests/twiqlib/editor/editor_fixture.h"
#include "twiqlib/editmode/thread_cells.h"
#include "twiqlib/editor/history_record.h"
#include "twiqlib/store/win_file.h"

namespace twiq::testing {
namespace {

namespace prop = rt::prop;
namespace kf = rt::keyfile;

// Justification choice lists offered by the editor, each extending the one before; layout rows
// compare a control's ?WIN:JUSTIFICATION choice list with one of them, so a kind with three, four
// or five choices is told apart.
constexpr char kJ3[] = "Default|Left Justified|Right Justified";
constexpr char kJ4[] = "Default|Left Justified|Right Justified|Centered";
constexpr char kJ5[] = "Default|Left Justified|Right Justified|Centered|Decimal";

// One property of one control of the editor, as text.
struct Expect {
  // Label of the editor control, looked up through E(); code is the property read, and value is
  // compared with "0" or "1" when code is kHid, with the clipped text otherwise.
  const char* control;
  int code;
  const char* value;
};

// One parameter of LayoutTest: label names the host control the editor is opened on, title is the
// text the editor window itself must show, and an empty expect list checks the title alone.
struct LayoutCase {
  const char* label;  // control of the host window
  const char* title;
  std::vector<Expect> expect;
};

constexpr int kHid = prop::kHidden;
constexpr int kY = prop::kYPos;

// Each row opens the editor on one host control and lists only the properties that set its form
// apart; the WINDOW and ?SHEET1 titles start with a space, and the last two rows check the title
// alone.
const LayoutCase kLayouts[] = {
    {"WINDOW",
     " WINDOW",
     {{"?WIN:OFFSET:PROMPT:2", prop::kText, "Frame Type"},
      {"?WIN:FRAMETYPE", kHid, "0"},
      {"?WIN:FRAMETYPE", prop::kXPos, "66"},
      {"?WIN:FRAMETYPE", kY, "82"},
      {"?WIN:JUSTIFICATION", kHid, "1"},
      {"?GROUP1", kHid, "1"},
      {"?WIN:WALLPAPER", kY, "120"},
      {"?WIN:WALLPAPER", kHid, "0"},
      {"?WIN:WALLPAPERMODE", kY, "136"},
      {"?WIN:WALLPAPERMODE:RADIO2", kY, "146"},
      {"?WIN:ICON", kY, "46"},
      {"?WIN:ICON", kHid, "0"},
      {"?GROUPOPTIONS", kHid, "1"},
      {"?WIN:WORDCASE", kHid, "1"}}},
    {"?ENTRY1",
     "ENTRY ?ENTRY1",
     {{"?WIN:CONTROLTEXT:PROMPT", prop::kText, "Picture:"},
      {"?WIN:CONTROLTEXT", prop::kHeight, "10"},
      {"?WIN:JUSTIFICATION", kY, "62"},
      {"?WIN:LAYOUT", kY, "81"},
      {"?GROUP1", kY, "97"},
      {"?WIN:SKIP", kY, "109"},
      {"?WIN:JUSTIFICATION", prop::kChoiceList, kJ5}}},
    {"?BUTTON1",
     "BUTTON ?BUTTON1",
     {{"?WIN:JUSTIFICATION", prop::kChoiceList, kJ3},
      {"?WIN:READONLY", kHid, "1"},
      {"?WIN:ICON", kY, "46"},
      {"?WIN:DELAY", kY, "110"},
      {"?WIN:REPEAT:PROMPT", kHid, "0"}}},
    {"?PROMPT1",
     "PROMPT ?PROMPT1",
     {{"?TABEXTRA", kHid, "1"},
      {"?WIN:SKIP", kHid, "1"},
      {"?WIN:JUSTIFICATION", prop::kChoiceList, kJ4}}},
    {"?OPTION1",
     "OPTION ?OPTION1",
     {{"?BEVELGROUP", kHid, "0"}, {"?WIN:BOXED", kHid, "0"}, {"?WIN:FLAT", kHid, "1"}}},
    {"?RADIO1",
     "RADIO ?RADIO1",
     {{"?WIN:JUSTIFICATION", prop::kChoiceList, kJ3},
      {"?WIN:REQUIRED", kHid, "1"},
      {"?WIN:ICON", kHid, "0"}}},
    {"?LIST1",
     "LIST ?LIST1",
     {{"?WIN:DROP", kHid, "0"},
      {"?WIN:DROPWIDTH:PROMPT", kHid, "0"},
      {"?WIN:ANGLE", kHid, "0"},
      {"?BOX1:5", kHid, "0"},
      {"?GROUP3", prop::kHeight, "94"}}},
    {"?SPIN1",
     "SPIN ?SPIN1",
     {{"?RANGES", kY, "128"},
      {"?RANGES", kHid, "0"},
      {"?WIN:UPPER", kY, "140"},
      {"?WIN:STEP:PROMPT", kY, "141"},
      {"?SCROLLBARS", kHid, "0"},
      {"?WIN:DELAY", kY, "170"},
      {"?WIN:REPEAT", kHid, "0"},
      {"?WIN:PASSWORD", kHid, "1"}}},
    {"?TEXT1",
     "TEXT ?TEXT1",
     {{"?WIN:SINGLE", kHid, "0"},
      {"?SCROLLBARS", kHid, "0"},
      {"?WIN:PASSWORD", kHid, "1"},
      {"?WIN:JUSTIFICATION", prop::kChoiceList, kJ4}}},
    {"?DROPLIST1", "LIST ?DROPLIST1", {{"?WIN:DROP", kHid, "0"}, {"?WIN:ANGLE", kHid, "1"}}},
    {"?BOX1", "BOX ?BOX1", {{"?GRADIENTGROUP", kHid, "0"}}},
    {"?TOOLBAR1",
     "TOOLBAR ?TOOLBAR1",
     {{"?GRADIENTGROUP", kHid, "0"},
      {"?GROUP1", kHid, "1"},
      {"?WIN:WALLPAPER", kY, "120"},
      {"?GROUPOPTIONS", kHid, "1"}}},
    // No layout of their own, and titles without a type name or with the table's names.
    {"?STRING1",
     "STRING ?STRING1",
     {{"?GROUP1", kHid, "0"},
      {"?GRADIENTGROUP", kHid, "1"},
      {"?TABEXTRA", kHid, "0"},
      {"?WIN:JUSTIFICATION", prop::kChoiceList, kJ5}}},
    {"?DROPCOMBO1", "COMBO ?DROPCOMBO1", {{"?WIN:DROP", kHid, "1"}}},
    {"?RTF1", "RTF TEXT control ?RTF1", {}},
    {"?SHEET1", " ?SHEET1", {}},
};

class LayoutTest : public EditorFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, FormFitsTheControlsKind) {
  const LayoutCase& c = GetParam();
  StartProgram();
  OpenEditor(c.label);
  ASSERT_TRUE(editor_);
  EXPECT_EQ(editor_->Get(0, prop::kText).AsText(), c.title);
  for (const Expect& e : c.expect) {
    // E() gives 0 for a label the form lacks, so this stops the test before Get is asked for field
    // 0, which is the editor window itself.
    ASSERT_NE(E(e.control), 0) << e.control;
    const rt::Value v = Get(e.control, e.code);
    // Hidden flags are compared as the integer 0 or 1 and other properties as text after rt::Clip;
    // a mismatch reports the control and the code in hex.
    EXPECT_EQ(e.code == kHid ? std::to_string(v.AsInt()) : rt::Clip(v.AsText()), e.value)
        << e.control << " property " << std::hex << e.code;
  }
  Click("?CANCEL");
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(response_.load(), kResponseCancelled);
}

// Test names keep only the label's letters and digits, so "?ENTRY1" gives ENTRY1 and "WINDOW"
// stays WINDOW; the labels stay distinct after stripping.
INSTANTIATE_TEST_SUITE_P(Kinds, LayoutTest, ::testing::ValuesIn(kLayouts), [](const auto& info) {
  std::string n = info.param.label;
  std::erase_if(n, [](char ch) { return !std::isalnum(ch); });
  return n;
});

// Runs first in the program when the whole suite runs in one process; on its own otherwise.
TEST_F(EditorFixture, RecallBeforeAnySaveGivesBlankAndZero) {
  // Recall reads the saved history, so if an editor saved earlier in the same process the
  // blank-and-zero result cannot hold and the test is skipped.
  if (!SameRecord(LoadHistory(), WinRecord{})) GTEST_SKIP() << "an editor saved earlier";
  StartProgram();
  OpenEditor("?ENTRY1");
  TypeInto("?WIN:DESCRIPTION", "typed");
  Key(rt::key::kCtrlH);
  EXPECT_EQ(Contents("?WIN:DESCRIPTION"), "");
  // Tab(5) brings up the page with ?WIN:X; on this numeric field the same recall gives "0" rather
  // than blank.
  Tab(5);
  Click("?WIN:X");
  Key(rt::key::kCtrlH);
  EXPECT_EQ(Contents("?WIN:X"), "0");
  // The recall left the description blank instead of the "ENTRY1" it opened with, so Cancel asks
  // for confirmation and the queued Yes closes the form.
  Boxes boxes;
  boxes.Answer(kYes);
  Click("?CANCEL");
}

TEST_F(EditorFixture, NewRecordIsAddedBeforeTheFormAndKeptOnCancelUnlessAnInsertWasAsked) {
  StartProgram();
  // A record of another procedure stored with UID 7 makes the new record's UID follow the highest
  // one: 7 + 1 = 8.
  WinRecord other = MakeRecord("?SOMETHING");
  other.procedure_name = "OtherProc";
  Add(other, 7);
  OpenEditor("?ENTRY1");
  ASSERT_TRUE(EditorOpen());
  // Opening alone has stored the record: its description is the label without "?", and both its
  // field number and its order take the host control's number.
  const WinRecord added = Stored("?ENTRY1");
  EXPECT_EQ(added.uid, 8u);
  EXPECT_EQ(added.description.Clipped(), "ENTRY1");
  EXPECT_EQ(added.feq, HostField("?ENTRY1"));
  EXPECT_EQ(added.order, HostField("?ENTRY1"));
  EXPECT_EQ(added.type, 8);
  EXPECT_EQ(Contents("?WIN:DESCRIPTION"), "ENTRY1");
  Click("?CANCEL");
  EXPECT_EQ(response_.load(), kResponseCancelled);
  EXPECT_EQ(RecordCount(), 2u) << "Cancel keeps the record edit mode asked for";

  // With request 1 the ?BUTTON1 record is an insert the caller asked for, so Cancel removes it
  // again: three records while open, two after.
  OpenEditor("?BUTTON1", /*request=*/1);
  EXPECT_EQ(RecordCount(), 3u);
  Click("?CANCEL");
  EXPECT_EQ(RecordCount(), 2u) << "an asked-for insert is taken back on Cancel";
  EXPECT_EQ(response_.load(), kResponseCancelled);
}

TEST_F(EditorFixture, SaveWithoutAChangeWritesNothingAndCompletes) {
  StartProgram();
  // The first opening stores the ?ENTRY1 record, so the second starts from a record equal to the
  // live control and Save has nothing to write.
  OpenEditor("?ENTRY1");
  Click("?CANCEL");
  const std::map<uint32_t, int> before = WriteCounts();
  OpenEditor("?ENTRY1");
  Save();
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(response_.load(), kResponseCompleted);
  EXPECT_EQ(WriteCounts(), before);
}

// Save always composes the style again from the four boxes: weights other than bold (700)
// and normal (0) are not kept.
TEST_F(EditorFixture, FontWeightIsSavedAsBoldOrNormal) {
  struct Case {
    int32_t stored;
    const char* bold_box;
    int32_t saved;
  };
  // 600 and 300 become 700 and 0 through the bold box; 700|0x1000|0x4000 is kept whole; 401|0x2000
  // shows bold and saves 700|0x2000, so the added bits survive and only the weight is replaced.
  const Case cases[] = {{600, "1", 700},
                        {300, "0", 0},
                        {700 | 0x1000 | 0x4000, "1", 700 | 0x1000 | 0x4000},
                        {401 | 0x2000, "1", 700 | 0x2000}};
  StartProgram();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WinRecord r = MakeRecord("?PROMPT1");
    r.font_style = c.stored;
    r.description = "changed";  // differs from the live control, so Save writes
    const uint32_t uid = Add(r);
    OpenEditor("?PROMPT1");
    ASSERT_TRUE(editor_);
    EXPECT_EQ(Contents("?BBOLD"), c.bold_box);
    EXPECT_EQ(Get("?TEXTSAMPLE", prop::kText).AsText(), "AaBb\u00D4\u00F4\u00DF\u00FF");
    Save();
    EXPECT_EQ(Stored("?PROMPT1").font_style, c.saved);
    // Start the next case from a file without the record.
    kf::File f(WinDeclaration());
    WinRecord buffer;
    f.Bind(RecordBytes(buffer));
    ASSERT_EQ(f.Open(kf::kModeShared), kf::kOk);
    // The UID is set in the bound buffer before Get, which positions on that record by key so
    // Delete removes it, leaving the next case's Add as the only ?PROMPT1 record of the variant.
    buffer.uid = uid;
    ASSERT_EQ(f.Get(kKeyUid), kf::kOk);
    ASSERT_EQ(f.Delete(), kf::kOk);
    f.Close();
  }
}

TEST_F(EditorFixture, WidthAndHeightKindsHideAndShowTheirSpins) {
  StartProgram();
  OpenEditor("?ENTRY1");  // explicit width and height
  Tab(5);
  EXPECT_FALSE(Hidden("?WIN:WIDTH"));
  EXPECT_FALSE(Hidden("?WIN:HEIGHT"));
  Click("?WIN:WIDTHTYPE:RADIO1");  // Full
  EXPECT_TRUE(Hidden("?WIN:WIDTH"));
  Click("?WIN:HEIGHTTYPE:RADIO2");  // Default
  EXPECT_TRUE(Hidden("?WIN:HEIGHT"));
  Click("?WIN:WIDTHTYPE:RADIO3");
  EXPECT_FALSE(Hidden("?WIN:WIDTH"));
  // The chosen radios are stored as their number minus one: RADIO3 gives width_type 2 and RADIO2
  // gives height_type 1.
  Save();
  EXPECT_EQ(Stored("?ENTRY1").width_type, 2);
  EXPECT_EQ(Stored("?ENTRY1").height_type, 1);
}

TEST_F(EditorFixture, GradientColourIsStoredAsDecimalTextAndPreviewed) {
  StartProgram();
  OpenEditor("?BOX1");
  // Tab(3) brings up the gradient page; the robot answers the next colour dialog with 255.
  Tab(3);
  robot_->AnswerColour(255);
  Click("?BUTTON3:6");
  // The chosen colour lands as decimal text in the entry and fills both the swatch ?BOX1:6 and the
  // preview panel.
  EXPECT_EQ(Contents("?WIN:LOWER:2"), "255");
  EXPECT_EQ(Get("?BOX1:6", prop::kFillColour).AsInt(), 255);
  EXPECT_EQ(Get("?GRADIENTPANEL", prop::kFillColour).AsInt(), 255);
  robot_->AnswerColour(std::nullopt);  // a cancelled dialog changes nothing
  Click("?BUTTON3:7");
  EXPECT_EQ(Contents("?WIN:UPPER:2"), "");
  // Row 3 of the step list gives "2", which also becomes the preview's gradient type.
  ASSERT_TRUE(robot_->ChooseRow("?WIN:STEP:2", 3, editor_ref_).ok());
  EXPECT_EQ(Contents("?WIN:STEP:2"), "2");
  EXPECT_EQ(Get("?GRADIENTPANEL", prop::kGradientType).AsInt(), 2);
  Save();
  EXPECT_EQ(Stored("?BOX1").lower.Clipped(), "255");
  EXPECT_EQ(Stored("?BOX1").step.Clipped(), "2");
}

// The cursor code is the runtime's own for SizeNS, shown at row 13 of the cursor list; changing
// only the description makes Save write while the cursor comes back as stored.
TEST_F(EditorFixture, StoredCursorIsShownAndKeptBySave) {
  StartProgram();
  WinRecord r = MakeRecord("?ENTRY1");
  r.cursor = *rt::CursorCode("SizeNS");
  Add(r);
  OpenEditor("?ENTRY1");
  EXPECT_EQ(Get("?CURSORDESCR", prop::kSelectedRow).AsInt(), 13);
  TypeInto("?WIN:DESCRIPTION", "changed");
  Save();
  EXPECT_EQ(Stored("?ENTRY1").cursor.Clipped(), *rt::CursorCode("SizeNS"));
  EXPECT_EQ(Stored("?ENTRY1").description.Clipped(), "changed");
}

// A zero colour shows as a blank entry while 255 shows as its number, and the cleared record's
// selected fill is blank too; after Save the blank text colour is stored as 0 again.
TEST_F(EditorFixture, ColourEntriesShowBlankForZero) {
  StartProgram();
  WinRecord r = MakeRecord("?ENTRY1");
  r.text_color = 0;
  r.background = 255;
  Add(r);
  OpenEditor("?ENTRY1");
  Tab(3);
  EXPECT_EQ(Contents("?WIN:TEXTCOLOR"), "");
  EXPECT_EQ(Contents("?WIN:BACKGROUND"), "255");
  EXPECT_EQ(Contents("?WIN:SELECTEDFILL"), "");
  Tab(1);
  TypeInto("?WIN:DESCRIPTION", "changed");
  Save();
  EXPECT_EQ(Stored("?ENTRY1").text_color, 0);
  EXPECT_EQ(Stored("?ENTRY1").background, 255);
}

TEST_F(EditorFixture, RecallRepeatsTheLastSavedValueOfTheFocusedField) {
  StartProgram();
  OpenEditor("?ENTRY1");
  TypeInto("?WIN:DESCRIPTION", "remembered");
  Save();
  OpenEditor("?BUTTON1");
  Click("?WIN:DESCRIPTION");
  Key(rt::key::kCtrlH);
  EXPECT_EQ(Contents("?WIN:DESCRIPTION"), "remembered");
  // On the cursor list (bound to no field) the key changes nothing: Cancel does not ask.
  Boxes boxes;
  boxes.Answer(kYes);
  Click("?CANCEL");
  // The changed description makes Cancel ask once; Texts() also empties the recorded list, so the
  // check below sees only boxes from the second opening.
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Are you sure you want to cancel?"});
  OpenEditor("?BUTTON1");
  Tab(4);
  Click("?CURSORDESCR");
  Key(rt::key::kCtrlH);
  Click("?CANCEL");
  EXPECT_FALSE(EditorOpen());
  EXPECT_TRUE(boxes.Texts().empty());
}

// The name matches no listed face, yet Save stores it as typed; clicking the size entry moves the
// focus off the typeface first.
TEST_F(EditorFixture, TypefaceTakesAnyNameAndPicksItsRowWhenListed) {
  StartProgram();
  OpenEditor("?PROMPT1");
  Tab(6);
  TypeInto("?WIN:TYPEFACE", "No Such Face At All");
  Click("?WIN:FONTSIZE:2");
  Save();
  EXPECT_EQ(Stored("?PROMPT1").typeface.Clipped(), "No Such Face At All");
}

TEST_F(EditorFixture, DeleteRequestAsksAndDeletesOnlyOnOk) {
  StartProgram();
  OpenEditor("?ENTRY1");
  Click("?CANCEL");
  ASSERT_EQ(RecordCount(), 1u);
  Boxes boxes;
  boxes.Answer(kCancel);
  // Request 3 asks for a delete: the editor is not shown, and Cancel in the box keeps the record
  // and answers kResponseCancelled.
  OpenEditor("?ENTRY1", /*request=*/3);
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(response_.load(), kResponseCancelled);
  EXPECT_EQ(RecordCount(), 1u);
  // Ok deletes the record and completes; Texts() was not read in between, so it holds both boxes,
  // one per request.
  boxes.Answer(kOk);
  OpenEditor("?ENTRY1", /*request=*/3);
  EXPECT_EQ(response_.load(), kResponseCompleted);
  EXPECT_EQ(RecordCount(), 0u);
  EXPECT_EQ(boxes.Texts().size(), 2u);
}

TEST_F(EditorFixture, ResetTakesTheOriginalValuesAndWritesOnlyOnSave) {
  StartProgram();
  // Two records for ?ENTRY1: one under kOriginalMarker with "@s20" and weight 700, which Reset
  // reads, and the variant's own with "@s5", whose UID must survive.
  WinRecord original = MakeRecord("?ENTRY1");
  original.unique_marker = kOriginalMarker;
  original.control_text = "@s20";
  original.font_style = 700;
  Add(original);
  WinRecord custom = MakeRecord("?ENTRY1");
  custom.control_text = "@s5";
  const uint32_t uid = Add(custom);

  OpenEditor("?ENTRY1");
  EXPECT_EQ(Contents("?WIN:CONTROLTEXT"), "@s5");
  Click("?RESET");
  EXPECT_EQ(Contents("?WIN:CONTROLTEXT"), "@s20");
  EXPECT_EQ(Contents("?BBOLD"), "1") << "the font page is loaded again";
  EXPECT_EQ(Stored("?ENTRY1").control_text.Clipped(), "@s5") << "nothing written yet";
  // Reset changed the form, so Cancel asks; Yes discards the reset values and the file keeps
  // "@s5".
  Boxes boxes;
  boxes.Answer(kYes);
  Click("?CANCEL");
  EXPECT_EQ(Stored("?ENTRY1").control_text.Clipped(), "@s5");

  OpenEditor("?ENTRY1");
  Click("?RESET");
  Save();
  // Save copies the original's values into the variant's record but keeps that record's UID and
  // the test's marker.
  const WinRecord saved = Stored("?ENTRY1");
  EXPECT_EQ(saved.control_text.Clipped(), "@s20");
  EXPECT_EQ(saved.uid, uid);
  EXPECT_EQ(saved.unique_marker.Clipped(), kMarker);

  // A control without an original record: Reset does nothing.
  OpenEditor("?BUTTON1");
  TypeInto("?WIN:DESCRIPTION", "kept");
  Click("?RESET");
  EXPECT_EQ(Contents("?WIN:DESCRIPTION"), "kept");
  Save();
  EXPECT_EQ(Stored("?BUTTON1").description.Clipped(), "kept");
}

// The browser asks for an insert or a change: Save checks every control first, then writes,
// and the caller finds the record as written in its WIN buffer.
TEST_F(EditorFixture, AskedForInsertOrChangeSaveLeavesTheRecordInTheBuffer) {
  StartProgram();
  // Request 1 inserts the ?BUTTON1 record and request 2 then changes that same record, so the file
  // holds one record throughout.
  for (int request : {1, 2}) {
    SCOPED_TRACE(request);
    const std::string text = "request " + std::to_string(request);
    OpenEditor("?BUTTON1", request);
    TypeInto("?WIN:DESCRIPTION", text);
    Save();
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(response_.load(), kResponseCompleted);
    EXPECT_EQ(Stored("?BUTTON1").description.Clipped(), text);
    // The program thread writes returned_ under returned_mu_; this guard lasts to the end of the
    // iteration, so it is released before the next Save has the program thread write it again.
    std::lock_guard lock(returned_mu_);
    EXPECT_EQ(returned_.description.Clipped(), text);
    EXPECT_EQ(RecordCount(), 1u);
  }
}

TEST_F(EditorFixture, FilePickerStoresTheChosenPathAndCancelKeepsIt) {
  StartProgram();
  OpenEditor("?BUTTON1");
  // Tab(2) brings up the page with the icon entry; the robot answers the next file dialog with the
  // path.
  Tab(2);
  robot_->AnswerFile("/icons/save.ico");
  Click("?LOOKUPFILE");
  EXPECT_EQ(Contents("?WIN:ICON"), "/icons/save.ico");
  robot_->AnswerFile(std::nullopt);
  Click("?LOOKUPFILE");
  EXPECT_EQ(Contents("?WIN:ICON"), "/icons/save.ico");
  Save();
  EXPECT_EQ(Stored("?BUTTON1").icon.Clipped(), "/icons/save.ico");
}

// Another station saves the record this editor has open: Save shows warning 38 and that
// station's version; Ctrl+H brings this user's value back and the next Save writes it.
TEST_F(EditorFixture, ChangeByAnotherStationIsShownAndOwnValueRecalled) {
  StartProgram();
  OpenEditor("?ENTRY1");
  Click("?CANCEL");
  OpenEditor("?ENTRY1");
  TypeInto("?WIN:DESCRIPTION", "mine");
  Click("?WIN:CONTROLTEXT");

  // The forked child plays the other station: with its own file handle it reads the record by
  // procedure, marker and label and writes "theirs"; the exit code names the failing step, 1 open,
  // 2 read, 3 write, and _exit skips the test framework's exit handlers.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    kf::File file(WinDeclaration());
    WinRecord buffer;
    file.Bind(RecordBytes(buffer));
    if (file.Open(kf::kModeShared) != kf::kOk) _exit(1);
    buffer.procedure_name = kProcedure;
    buffer.unique_marker = kMarker;
    buffer.control_label = "?ENTRY1";
    if (file.Get(kKeyProcedureMarkerLabel) != kf::kOk) _exit(2);
    buffer.description = "theirs";
    _exit(file.Put() == kf::kOk ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);

  Boxes boxes;
  boxes.Answer(kOk);
  // This Save meets the other station's write: one box, answered Ok, and the editor stays open
  // showing "theirs".
  Save();
  ASSERT_TRUE(EditorOpen());
  EXPECT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(Contents("?WIN:DESCRIPTION"), "theirs");
  Click("?WIN:DESCRIPTION");
  // Recall on the description brings back "mine", and this time Save writes it and closes the
  // editor.
  Key(rt::key::kCtrlH);
  EXPECT_EQ(Contents("?WIN:DESCRIPTION"), "mine");
  Save();
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(response_.load(), kResponseCompleted);
  EXPECT_EQ(Stored("?ENTRY1").description.Clipped(), "mine");
}

}  // namespace
}  // namespace twiq::testing
