/*
 * Tests ThumbScale, which PrepareThumbScale fills from a low label, a high label, a width of 80, a
 * set of character classes and a letters-only flag, and from which ThumbValue then draws
 * successive values. Table prepares one scale and reads 100 values from it, each cut to 80
 * characters, so the tests can check the first, last and middle entries and their order. The cases
 * pin down the shared prefix, the four characters after it on each side, folding to upper case,
 * and the alphabet each class combination gives.
 */
#include "twiqlib/browser/thumb_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace twiq {
namespace {

// Every call reads the same scale, yet the tests expect entry 0 at the low label and entry 99 at
// the high one, so each ThumbValue call must move the scale one step along.
std::vector<std::string> Table(std::string_view low, std::string_view high, int classes = 1) {
  ThumbScale scale;
  PrepareThumbScale(scale, low, high, 80, classes, false);
  std::vector<std::string> out;
  for (int i = 0; i < 100; ++i) out.push_back(ThumbValue(scale).substr(0, 80));
  return out;
}

TEST(ThumbScaleTest, SpreadsFromTheLowToTheHighFourAfterTheCommonPrefix) {
  ThumbScale scale;
  PrepareThumbScale(scale, "?BUTTON1", "?STRING1", 80, kThumbUpperCase, false);
  EXPECT_EQ(scale.alphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(scale.prefix, "?");
  EXPECT_EQ(scale.low_four, "BUTT");
  EXPECT_EQ(scale.high_four, "STRI");
  const std::vector<std::string> table = Table("?BUTTON1", "?STRING1");
  EXPECT_EQ(table.front(), "?BUTT");
  EXPECT_EQ(table.back(), "?STRI");
  // Sorted entries show the values rise steadily between the two ends and never step back.
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
  for (const std::string& entry : table) {
    ASSERT_EQ(entry.size(), 5u) << entry;
    EXPECT_EQ(entry[0], '?');
  }
  // The middle of B..S in base 27 lies around J/K.
  EXPECT_GE(table[49], "?J");
  EXPECT_LE(table[49], "?L");
}

TEST(ThumbScaleTest, OneLabelRunsFromTheLabelWithSpacesToTheLabelWithTheLastLetter) {
  // Equal labels leave nothing after the prefix to spread over, so the range runs from the whole
  // label padded with four spaces up to the label followed by four Zs.
  const std::vector<std::string> table = Table("?ENTRY1", "?ENTRY1");
  EXPECT_EQ(table.front(), "?ENTRY1    ");
  EXPECT_EQ(table.back(), "?ENTRY1ZZZZ");
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
}

TEST(ThumbScaleTest, LowerCaseLabelsAreFoldedAndTheAlphabetFollowsTheClasses) {
  ThumbScale scale;
  PrepareThumbScale(scale, "?button", "?string", 80, kThumbUpperCase, false);
  EXPECT_EQ(scale.low_four, "BUTT");
  EXPECT_EQ(scale.high_four, "STRI");

  struct Case {
    int classes;
    bool letters_only;
    std::string alphabet;
  };
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string lower = "abcdefghijklmnopqrstuvwxyz";
  for (const Case& c :
       {Case{kThumbDigits, false, "0123456789"}, Case{kThumbDigits | kThumbUpperCase, true, upper},
        Case{kThumbUpperCase | kThumbLowerCase, false, upper + lower},
        Case{kThumbPunctuation, false, " !\"#$%&'()*+,-./:;=?@[\\]^_`|~\xA3"}}) {
    // One scale is prepared again for every case, and each expected alphabet is the whole result,
    // so preparing replaces the old alphabet rather than adding to it; with letters_only set, the
    // digit class drops out and only upper case remains.
    PrepareThumbScale(scale, "A", "B", 80, c.classes, c.letters_only);
    EXPECT_EQ(scale.alphabet, c.alphabet) << c.classes;
  }
}

TEST(ThumbScaleTest, LabelsThatDifferOutsideTheAlphabetGiveValuesOfFourCharacters) {
  // "1" and "2" are no letters: the high four counts less than the low four. The values stay
  // four characters of the alphabet or spaces after the prefix.
  for (const std::string& entry : Table("?A1XYZ", "?A2B")) {
    ASSERT_EQ(entry.size(), 6u) << entry;
    EXPECT_EQ(entry.substr(0, 2), "?A");
  }
}

}  // namespace
}  // namespace twiq
