// Procedure names and markers match whatever the case of their Latin-1 letters, on the whole
// path of a window's opening: the key look-up positions on them and the scan stops on them
// with the same rule, so an accented variant applies exactly as an unaccented one does.
#include <gtest/gtest.h>

#include "runtime/window/property_codes.h"
#include "twiqlib/engine/set_window_controls.h"
#include "window_test_fixture.h"

namespace twiq {
namespace {

namespace prop = rt::prop;

class Latin1NamesTest : public testing::ControlWindowTest {};

TEST_F(Latin1NamesTest, AppliesTheVariantWhateverTheCaseOfItsAccentedLetters) {
  // Procedure "Bérn" and marker "FLÂT" stored in Latin-1; the host asks for "BÉRN" and "flât".
  rt::Window& design = Open();
  WinRecord accented = Customised(design, "?PROMPT1", 1, "FL\xc2T");
  accented.procedure_name = "B\xe9rn";
  accented.control_text = "Accented";
  Add(accented);
  WinRecord other = Customised(design, "?STRING1", 2, "FL\xc2TTER");
  other.procedure_name = "B\xe9rn";
  other.control_text = "Another marker";
  Add(other);

  rt::Window& w = Open();
  Customise(w, "fl\xe2t", "B\xc9RN");
  EXPECT_EQ(w.Get(w.FieldByLabel("?PROMPT1"), prop::kText).AsText(), "Accented");
  EXPECT_NE(w.Get(w.FieldByLabel("?STRING1"), prop::kText).AsText(), "Another marker");
}

}  // namespace
}  // namespace twiq
