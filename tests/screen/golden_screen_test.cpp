/*
 * Fills nearly every field of the sample form, paints it once and compares the picture with the
 * golden file, then reads single places directly. Values go in through setField as stored text or
 * setUnits as whole numbers, so the painted text passes through the field forms too.
 */
#include "golden_screen.hpp"
#include "screen_fixture.hpp"

namespace kv::screen {
namespace {

using namespace sample;

TEST_F(ScreenFixture, EveryFormFrameAndRolePaintedInItsPlace) {
  form.setField(kTitle, "KOR/VALD TEST");
  form.setField(kName, "JOHN SMITH");
  form.setUnits(kTerm, 360);
  form.setUnits(kRate, 7125);
  form.setUnits(kNoteRate, 7125);
  form.setUnits(kAmount, 15000000);
  form.setField(kIndexDate, "011599");
  form.setField(kAdjustable, "X");
  form.setField(kFunction, "R");
  form.setUnits(kPaymentChange, 13);
  form.setUnits(kLongMoney, 123456789);
  form.setUnits(kVersion, 100);
  form.setUnits(kSigned13, -12345);
  form.setUnits(kSigned15, 123456789);
  form.setUnits(kPeriod, 21);
  form.setUnits(kStep, 3);
  form.setMessage("PROGRAM MESSAGE");
  // No key is typed: the form only has to paint.
  form.displayMode = DisplayMode::PaintOnly;
  showForm("");
  EXPECT_TRUE(matchesGoldenScreen(vt, "TESTFORM"));

  // Spot checks that do not depend on the golden file being right.
  EXPECT_EQ(vt.textAt(9, 20, 13), "$  150,000.00");
  EXPECT_EQ(vt.textAt(8, 20, 7), "07.125%");
  EXPECT_EQ(vt.textAt(17, 20, 13), "      123.45-");
  EXPECT_EQ(vt.textAt(3, 2, 1), "\u2554");
  EXPECT_EQ(vt.textAt(15, 4, 1), "\u250C");
  EXPECT_EQ(vt.textAt(11, 60, 1), "\u2553");
  EXPECT_EQ(vt.colourAt(2, 30), Colour::Heading);
  EXPECT_EQ(vt.colourAt(5, 5), Colour::Text);
  EXPECT_EQ(vt.colourAt(5, 20), Colour::Field);
  // Row 18, column 20 is a field drawn in the Text role, so this checks that the role comes from
  // the field's own definition.
  EXPECT_EQ(vt.colourAt(18, 20), Colour::Text);
  EXPECT_EQ(vt.colourAt(21, 40), Colour::Area);
  EXPECT_EQ(vt.colourAt(25, 1), Colour::Message);
}

}  // namespace
}  // namespace kv::screen
