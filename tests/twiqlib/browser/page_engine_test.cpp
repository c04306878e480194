// The thumb table, the thumb value and the incremental locator on real variants.
#include <string>
#include <vector>

#include "tests/twiqlib/browser/browse_fixture.h"

namespace twiq::testing {
namespace {

namespace event = rt::event;

class PageEngineTest : public BrowseFixture {
 protected:
  void AddLabels(const std::vector<std::string>& labels) {
    for (const std::string& label : labels) {
      Add(RecordFor(kBrowsedProcedure, kBrowsedMarker, label, 1, 1));
    }
  }
  std::string SelectedLabel() const {
    return state_->page.At(state_->ps.current_row).control_label.str();
  }
  bool ScrollBar() const { return window_->Get(kBrowseListFeq, rt::prop::kVScroll).AsInt() != 0; }
};

TEST_F(PageEngineTest, ThumbTableSpansTheFirstAndLastLabelAndTheThumbFollowsTheSelection) {
  AddLabels({"?STRING1", "?LIST1", "?BUTTON1", "?CHECK1"});
  OpenBrowser(2);
  FirstRefresh();
  EXPECT_EQ(s().ps.first_label.str(), "?BUTTON1");
  EXPECT_EQ(s().ps.last_label.str(), "?STRING1");
  EXPECT_EQ(s().ps.thumb_table.front().str(), "?BUTT");
  EXPECT_EQ(s().ps.thumb_table.back().str(), "?STRI");
  EXPECT_TRUE(ScrollBar());
  EXPECT_LT(s().ps.thumb_value, 10);

  HandleScroll(s(), event::kScrollBottom);
  Drain();
  ASSERT_EQ(SelectedLabel(), "?STRING1");
  EXPECT_EQ(s().ps.thumb_value, 100) << "no entry is at or above ?STRING1";

  // A thumb position in between starts the page at the first label not below its entry.
  window_->Set(kBrowseListFeq, rt::prop::kThumbPosition, 60);
  const std::string entry = s().ps.thumb_table[59].str();
  ASSERT_GT(entry, "?LIST1");
  ASSERT_LT(entry, "?STRING1");
  HandleThumb(s());
  Drain();
  EXPECT_EQ(SelectedLabel(), "?STRING1") << entry;

  // The ends are posted as scroll-to-top and scroll-to-bottom.
  for (const auto& [position, expected] :
       std::vector<std::pair<int, std::string>>{{1, "?BUTTON1"}, {100, "?STRING1"}}) {
    window_->Set(kBrowseListFeq, rt::prop::kThumbPosition, position);
    HandleThumb(s());
    ASSERT_FALSE(posted_.empty());
    EXPECT_EQ(posted_.front().first, position == 1 ? event::kScrollTop : event::kScrollBottom);
    Drain();
    EXPECT_EQ(SelectedLabel(), expected);
  }
}

TEST_F(PageEngineTest, OneRecordSpansTheLabelPaddedWithSpacesToThePaddedWithTheLastLetter) {
  AddLabels({"?ENTRY1"});
  OpenBrowser(1);
  FirstRefresh();
  EXPECT_EQ(s().ps.thumb_table.front().View().substr(0, 11), "?ENTRY1    ");
  EXPECT_EQ(s().ps.thumb_table.back().str(), "?ENTRY1ZZZZ");
}

TEST_F(PageEngineTest, AVariantThatFitsHasNoScrollBarAndKeepsTheLastRowAtTheEnd) {
  AddLabels({"?A1", "?B1", "?C1"});
  OpenBrowser(5);
  FirstRefresh();
  EXPECT_FALSE(ScrollBar());
  HandleScroll(s(), event::kScrollBottom);
  HandleScroll(s(), event::kScrollDown);
  HandleScroll(s(), event::kPageDown);
  Drain();
  EXPECT_EQ(PageLabels(), (std::vector<std::string>{"?A1", "?B1", "?C1"}));
  EXPECT_EQ(SelectedLabel(), "?C1");
}

TEST_F(PageEngineTest, TypedCharactersStepThroughTheLabelsThatBeginWithThem) {
  AddLabels({"?A1", "?B1", "Alpha", "Bravo", "beta2", "Charlie", "WINDOW", "Zone"});
  OpenBrowser(2);
  FirstRefresh();
  HandleScroll(s(), event::kScrollBottom);
  HandleScroll(s(), event::kScrollUp);
  Drain();
  ASSERT_EQ(SelectedLabel(), "WINDOW");
  struct Step {
    char typed;
    std::string selected;
  };
  for (const Step& step : std::vector<Step>{
           {'?', "?A1"},  // the first label that begins with "?"
           {'?', "?B1"},  // then the next one
           {' ', "?B1"},  // a space does nothing
           {'W', "WINDOW"},
           {'b', "beta2"},  // letter case does not count
           {'B', "Bravo"},
           {'b', "beta2"},  // past the last label with "B" it starts again at the first
           {'x', "Zone"},   // no label with "X": the first label after it
           {'z', "Zone"},   // the last label: nothing follows, the selection stays
           {'~', "Zone"},   // nothing at or after "~": the last page
       }) {
    LocateByChar(s(), step.typed);
    Drain();
    EXPECT_EQ(SelectedLabel(), step.selected) << "typed " << step.typed;
    EXPECT_EQ(SelectedRow(), s().ps.current_row);
  }
}

}  // namespace
}  // namespace twiq::testing

namespace twiq {
namespace {

TEST(BrowseTypeNameTest, NamesTheListedCodesAndLeavesTheOthersEmpty) {
  const std::pair<int32_t, std::string_view> cases[] = {
      {0, ""},          {1, "STRING"}, {8, "ENTRY"}, {21, "RADIO"}, {33, "LIST"},
      {34, "COMBO"},    {37, ""},      {38, ""},     {39, ""},      {40, "RTF TEXT control"},
      {128, "TOOLBAR"}, {-1, ""},      {999, ""}};
  for (const auto& [type, name] : cases) EXPECT_EQ(BrowseTypeName(type), name) << type;
}

}  // namespace
}  // namespace twiq
