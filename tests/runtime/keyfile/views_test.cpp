// Views: filter expressions, key ranges, positions, and the file they read into.

#include <cctype>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/names.h"
#include "runtime/keyfile/text.h"
#include "runtime/keyfile/view.h"
#include "tests/runtime/keyfile/keyfile_test_util.h"

namespace rt::keyfile::testing {
namespace {

// A fixture that opens one file and binds its record fields and three fixed variables into names_.
// Filters can then refer to REC: fields and LOC: variables.
class ViewsTest : public KeyfileTest {
 protected:
  // The names are bound to the storage of proc_, marker_ and count_, not to their values.
  // SetVariable can therefore change what a filter compares, and the new value counts once a view
  // is opened again.
  void SetUp() override {
    KeyfileTest::SetUp();
    file_ = std::make_unique<File>(CreateOpen());
    names_.BindRecord(file_->declaration(), file_->RecordBlock());
    names_.Bind("LOC:Proc", Variable::Text(proc_, sizeof(proc_)));
    names_.Bind("LOC:Marker", Variable::Text(marker_, sizeof(marker_)));
    names_.Bind("LOC:Count", Variable::Of(count_));
    SetVariable(proc_, "main");
    SetVariable(marker_, "flat");
  }

  // Pads with spaces to all 20 bytes and copies with no terminator, so the buffer holds
  // fixed-width text: "main" becomes "main" followed by 16 spaces. Text longer than 20 is cut by
  // the resize.
  static void SetVariable(char (&var)[20], const std::string& value) {
    std::string padded = value;
    padded.resize(sizeof(var), ' ');
    std::copy(padded.begin(), padded.end(), var);
  }

  // Adds all the given records between one Begin and one Commit.
  void Add(const std::vector<TestRecord>& records) {
    ASSERT_EQ(file_->Begin(2), kOk);
    for (const TestRecord& r : records) {
      Store(*file_, r);
      ASSERT_EQ(file_->Add(), kOk) << DriverError();
    }
    ASSERT_EQ(file_->Commit(), kOk);
  }

  // UIDs read through `view` from its start.
  std::vector<std::int64_t> Read(View& view, bool forward = true) {
    std::vector<std::int64_t> uids;
    // Set goes to the view's start. Forward that is the first row; backward, Previous then yields
    // the last row.
    EXPECT_EQ(view.Set(), kOk);
    while ((forward ? view.Next() : view.Previous()) == kOk) uids.push_back(Number(*file_, kUid));
    // The loop must end because the view ran out of rows, not because of some other error.
    EXPECT_EQ(ErrorCode(), kRecordNotAvailable) << DriverError();
    return uids;
  }

  std::unique_ptr<File> file_;
  NameTable names_;
  // Must stay 20 bytes, because SetVariable takes exactly char[20] and the binding passes sizeof.
  char proc_[20];
  char marker_[20];
  // Bound as LOC:Count, so "REC:FEQ = LOC:Count" selects the record whose FEQ is 7.
  std::int32_t count_ = 7;
};

// The cast to unsigned char keeps bytes above 7Fh from reaching tolower as negative values, which
// it does not accept.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct FilterCase {
  const char* filter;
  std::vector<std::int64_t> expected;  // UIDs in the order of the label key.
};

TEST_F(ViewsTest, FiltersSelectAndKeyRangesNarrowOnlyWhereSound) {
  // The empty filter's order shows how the label key sorts: by proc, then marker, then label,
  // ignoring case. Uid 4 (COLORS) comes before the FLAT rows, then "05" and "5" come before a, B,
  // c, and uid 5 (Other) comes last.
  Add({{1, "Main", "FLAT", "a", 1, "it's"},
       {2, "MAIN", "flat", "B", 2, ""},
       {3, "main", "Flat", "c", 3, ""},
       {4, "Main", "COLORS", "a", 4, ""},
       {5, "Other", "FLAT", "a", 5, ""},
       {6, "Main", "FLAT", "05", 6, ""},
       {7, "Main", "FLAT", "5", 7, ""}});
  // For "REC:FEQ > 1 AND REC:FEQ < 3 OR REC:FEQ = 5", the AND part keeps FEQ 2 and the OR adds FEQ
  // 5, giving uids {2, 5}; the bracketed form selects the same two. In the last case the text '2'
  // is compared numerically with FEQ.
  const FilterCase cases[] = {
      {"", {4, 6, 7, 1, 2, 3, 5}},
      {"UPPER(REC:PROC) = UPPER(LOC:Proc) AND UPPER(REC:MARKER) = UPPER(LOC:Marker)",
       {6, 7, 1, 2, 3}},
      // Without UPPER the comparison is case-sensitive; trailing spaces never count.
      {"REC:PROC = 'Main' AND REC:MARKER = 'FLAT  '", {6, 7, 1}},
      // A number compares numerically: "05" and "5" both equal 5.
      {"REC:PROC = 'Main' AND REC:MARKER = 'FLAT' AND REC:LABEL = 5", {6, 7}},
      {"REC:PROC = 'Main' OR REC:PROC = 'Other'", {4, 6, 7, 1, 5}},
      {"NOT UPPER(REC:MARKER) = 'FLAT'", {4}},
      {"UPPER(REC:PROC) = 'MAIN' AND UPPER(REC:MARKER) = 'FLAT' AND REC:FEQ > 2", {6, 7, 3}},
      {"UPPER(REC:PROC) = 'main'", {}},
      {"REC:FEQ > 1 AND REC:FEQ < 3 OR REC:FEQ = 5", {2, 5}},  // AND binds closer than OR.
      {"REC:FEQ > 1 AND (REC:FEQ < 3 OR REC:FEQ = 5)", {2, 5}},
      {"REC:FEQ >= 6 AND NOT (REC:FEQ <> 7)", {7}},
      {"REC:FEQ <= -(-2)", {1, 2}},
      {"REC:FEQ = LOC:Count", {7}},
      {"CLIP(REC:TEXT) = 'it''s'", {1}},
      {"UPPER(REC:LABEL) = 'B' AND REC:FEQ = '2'", {2}},
  };
  // Each filter gets a fresh view, so no earlier filter is left on it.
  for (const FilterCase& c : cases) {
    View view(*file_, kKeyLabel, &names_);
    ASSERT_EQ(view.SetFilter(c.filter), kOk) << c.filter << ": " << DriverError();
    ASSERT_EQ(view.Open(), kOk) << c.filter;
    EXPECT_EQ(Read(view), c.expected) << c.filter;
    // Reading backward must give exactly the reverse, so the filter and the key order hold in both
    // directions.
    std::vector<std::int64_t> backward(c.expected.rbegin(), c.expected.rend());
    EXPECT_EQ(Read(view, false), backward) << c.filter;
  }
}

TEST_F(ViewsTest, FiltersThatDoNotParseAreRefusedWithTheirColumn) {
  const char* bad[] = {"REC:FEQ >",
                       "UPPER(REC:PROC",
                       "REC:TEXT = 'abc",
                       "REC:FEQ == 1",
                       "NOSUCH:NAME = 1",
                       "REC:FEQ = #",
                       "AND",
                       "UPPER REC:PROC",
                       "(REC:FEQ = 1))",
                       "REC:FEQ = 1 REC:FEQ",
                       "REC:FEQ + 1 = 2"};
  // A refused filter must also set the current error and a driver message that names a column. The
  // view then will not open, and Next reports it as not open.
  for (const char* filter : bad) {
    View view(*file_, kKeyLabel, &names_);
    EXPECT_EQ(view.SetFilter(filter), kBadFilter) << filter;
    EXPECT_EQ(ErrorCode(), kBadFilter);
    EXPECT_EQ(ErrorText(), "Invalid filter expression");
    EXPECT_NE(DriverError().find("column"), std::string::npos) << filter << ": " << DriverError();
    EXPECT_EQ(view.Open(), kBadFilter) << "a view with a bad filter does not open";
    EXPECT_EQ(view.Next(), kFileNotOpen);
  }
  // Nesting too deep for the stack is refused, whatever builds it; 100 levels still parse.
  for (const std::string& deep : {std::string(100000, '(') + "1", std::string(100000, '-') + "1",
                                  [] {
                                    // 50000 chained NOTs nest as deeply as the parentheses or
                                    // minus signs do.
                                    std::string text;
                                    for (int i = 0; i < 50000; ++i) text += "NOT ";
                                    return text + "1";
                                  }(),
                                  [] {
                                    // 30000 nested UPPER( calls, each one unclosed.
                                    std::string text;
                                    for (int i = 0; i < 30000; ++i) text += "UPPER(";
                                    return text + "REC:PROC";
                                  }()}) {
    View view(*file_, kKeyLabel, &names_);
    EXPECT_EQ(view.SetFilter(deep), kBadFilter) << deep.substr(0, 20);
  }
  // 99 open and 99 close parentheses around one comparison must still parse.
  View nested(*file_, kKeyLabel, &names_);
  EXPECT_EQ(nested.SetFilter(std::string(99, '(') + "REC:FEQ = 1" + std::string(99, ')')), kOk)
      << DriverError();

  View view(*file_, kKeyLabel, &names_);
  // The driver message must quote the name it could not find.
  EXPECT_EQ(view.SetFilter("NOSUCH = 1"), kBadFilter);
  EXPECT_NE(DriverError().find("unknown name 'NOSUCH'"), std::string::npos) << DriverError();
  // Once LOC:Marker is unbound, the same filter text no longer resolves.
  names_.Unbind("LOC:Marker");
  EXPECT_EQ(view.SetFilter("REC:MARKER = LOC:Marker"), kBadFilter) << "unbound names are unknown";
  // After a refused filter, a good filter set through the property reads back unchanged and lets
  // the view open.
  EXPECT_EQ(view.SetProperty(kPropViewFilter, "REC:MARKER = 'x'"), kOk);
  EXPECT_EQ(view.GetProperty(kPropViewFilter), "REC:MARKER = 'x'");
  EXPECT_EQ(view.Open(), kOk);
}

TEST_F(ViewsTest, PagesOfOneVariantInLabelOrderWithPositions) {
  std::vector<TestRecord> records;
  std::uint32_t uid = 1;
  // Two procs times two markers times 40 labels gives 160 records, with uids counting up from 1.
  for (const char* proc : {"Main", "Other"}) {
    for (const char* marker : {"FLAT", "COLORS"}) {
      // Labels are added from L40 down, so the view, not the order of insertion, must sort them.
      // Odd i keeps the proc as written and even i upper-cases it. An i divisible by 3 lower-cases
      // the marker. Padding i < 10 with a zero, as in "L09", makes text order match numeric order.
      for (int i = 40; i >= 1; --i) {
        // Stored in mixed letter case: the key and UPPER() ignore it.
        records.push_back({uid++, i % 2 ? proc : UpperText(proc),
                           i % 3 ? std::string(marker) : Lower(marker),
                           "L" + std::string(i < 10 ? "0" : "") + std::to_string(i), i, ""});
      }
    }
  }
  Add(records);
  View view(*file_, kKeyLabel, &names_);
  // The bound values are "main" and "flat", so only the 40 Main/FLAT rows qualify.
  ASSERT_EQ(view.SetFilter("UPPER(REC:PROC) = UPPER(LOC:Proc) AND "
                           "UPPER(REC:MARKER) = UPPER(LOC:Marker)"),
            kOk);
  ASSERT_EQ(view.SetReadAhead(10), kOk);
  ASSERT_EQ(view.Open(), kOk);
  std::vector<std::string> labels;
  std::string position_of_l10;
  ASSERT_EQ(view.Set(), kOk);
  while (view.Next() == kOk) {
    labels.push_back(Clipped(*file_, kLabel));
    if (labels.back() == "L10") position_of_l10 = view.Position();
  }
  ASSERT_EQ(labels.size(), 40u);
  EXPECT_EQ(labels.front(), "L01");
  EXPECT_EQ(labels.back(), "L40");
  ASSERT_FALSE(position_of_l10.empty());
  // A position is non-empty text of at most 1024 bytes.
  EXPECT_LE(position_of_l10.size(), 1024u);

  // Reset to a row's position, then read on in either direction from it.
  ASSERT_EQ(view.Reset(position_of_l10), kOk);
  ASSERT_EQ(view.Next(), kOk);
  EXPECT_EQ(Clipped(*file_, kLabel), "L10");
  EXPECT_EQ(view.Position(), position_of_l10) << "the same record gives the same position";
  ASSERT_EQ(view.Next(), kOk);
  EXPECT_EQ(Clipped(*file_, kLabel), "L11");
  ASSERT_EQ(view.Reset(position_of_l10), kOk);
  ASSERT_EQ(view.Previous(), kOk);
  EXPECT_EQ(Clipped(*file_, kLabel), "L10");
  ASSERT_EQ(view.Previous(), kOk);
  EXPECT_EQ(Clipped(*file_, kLabel), "L09");
  // Reget reads the row at the position directly, with no Next or Previous.
  ASSERT_EQ(view.Reget(position_of_l10), kOk);
  EXPECT_EQ(Clipped(*file_, kLabel), "L10");
  // A position taken from the UID key is not found in a view on the label key.
  EXPECT_EQ(view.Reset(file_->Position(kKeyUid)), kRecordNotFound) << "another key's position";

  // The view starts where the file was positioned in its key; Set() goes to its start.
  Store(*file_, {0, "MAIN", "FLAT", "L15", 0, ""});
  // Positions the file on the label key at MAIN/FLAT/L15. The view opened next starts from there,
  // so its first Next gives L15.
  ASSERT_EQ(file_->SetToValue(kKeyLabel), kOk);
  ASSERT_EQ(view.Open(), kOk);
  ASSERT_EQ(view.Next(), kOk);
  EXPECT_EQ(Clipped(*file_, kLabel), "L15");
  ASSERT_EQ(view.Set(), kOk);
  ASSERT_EQ(view.Previous(), kOk);
  EXPECT_EQ(Clipped(*file_, kLabel), "L40");

  // Values bound to the filter are taken when the view opens.
  SetVariable(marker_, "colors");
  ASSERT_EQ(view.Open(), kOk);
  ASSERT_EQ(view.Set(), kOk);
  int colors = 0;
  while (view.Next() == kOk) {
    EXPECT_EQ(UpperText(Clipped(*file_, kMarker)), "COLORS");
    ++colors;
  }
  EXPECT_EQ(colors, 40);
}

TEST_F(ViewsTest, AViewReadMakesTheFilesCurrentRecord) {
  Add({{1, "Main", "FLAT", "a", 0, "first"}, {2, "Main", "FLAT", "b", 0, "second"}});
  View view(*file_, kKeyLabel, &names_);
  ASSERT_EQ(view.SetReadAhead(5), kOk);
  ASSERT_EQ(view.Open(), kOk);
  ASSERT_EQ(view.Next(), kOk);  // Reads both ahead.

  // A change made through the file is what the view reads next.
  Store(*file_, {2, "", "", "", 0, ""});
  // Changes record 2 through the file itself, after the view has already fetched it.
  ASSERT_EQ(file_->Get(kKeyUid), kOk);
  WriteText(file_->RecordBlock(), file_->declaration().fields[kText], "changed");
  ASSERT_EQ(file_->Put(), kOk);
  // The view must return the changed text, not the copy it read ahead.
  ASSERT_EQ(view.Next(), kOk);
  EXPECT_EQ(Clipped(*file_, kText), "changed");

  // The record read through the view is the file's current record; a watch
  // armed through the view sees another station's change.
  const std::string position = view.Position();
  ASSERT_EQ(view.Watch(), kOk);
  // Reget makes record 2 the file's current record, under the watch armed just before.
  ASSERT_EQ(view.Reget(position), kOk);
  // A second, shared open of the same declaration stands in for another station that writes record
  // 2.
  File other(Declaration());
  ASSERT_EQ(other.Open(kModeShared), kOk);
  Store(other, {2, "", "", "", 0, ""});
  ASSERT_EQ(other.Get(kKeyUid), kOk);
  ASSERT_EQ(other.Put(), kOk);
  // The file's own Put on the watched record must now fail with kRecordChanged.
  EXPECT_EQ(file_->Put(), kRecordChanged);

  ASSERT_EQ(view.Close(), kOk);
  EXPECT_EQ(view.Next(), kFileNotOpen);
  ASSERT_EQ(view.Open(), kOk);
  // Closing the file under an open view makes the view's reads fail as not open.
  file_->Close();
  EXPECT_EQ(view.Next(), kFileNotOpen) << "the view's file is closed";
}

}  // namespace
}  // namespace rt::keyfile::testing
