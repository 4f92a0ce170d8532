/*
 * Checks how a set of ticked bodies becomes the current body and the figures shown for it.
 * SelectBody writes its choice to the global CurrentBody, and RadiusKm and MuKm3Shown then give
 * that body's values in kilometres. The tests share this global, so the fixture resets it and runs
 * DeriveMu before each one.
 */
#include "calc/bodies.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "support/shown.h"

namespace {

TBodyChecks Checked(std::initializer_list<TBodyId> bodies) {
  TBodyChecks checks{};
  for (TBodyId id : bodies) checks[id] = true;
  return checks;
}

class BodiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Selecting nothing keeps the previous body, so without this reset one test's choice would
    // leak into the next.
    CurrentBody = TCurrentBody{};
    DeriveMu();
  }
};

// The parameter is in m³/s² and its shown figure in km³/s², a factor of 10^9: the Moon's
// 4903920000000 shows as 4903.92.
struct BodyRow {
  TBodyId id;
  const char* caption;
  double mu;
  const char* shownRadius;
  const char* shownMu;
};

const BodyRow kBodies[] = {
    {biEarth, "Земля", 398560000000000.0, "6371", "398560"},
    {biMars, "Марс", 42824000000000.0, "3390", "42824"},
    {biVenus, "Венера", 324826000000000.0, "6052", "324826"},
    {biMercury, "Меркурий", 22030000000000.0, "2440", "22030"},
    {biJupiter, "Юпитер", 126674592000000000.0, "69911", "126674592"},
    {biSaturn, "Сатурн", 37927651000000000.0, "58232", "37927651"},
    {biUranus, "Уран", 5793364000000000.0, "25362", "5793364"},
    {biNeptune, "Нептун", 6834129000000000.0, "24622", "6834129"},
    {biPluto, "Плутон", 825000000000.0, "1195", "825"},
    {biMoon, "Луна", 4903920000000.0, "1737.4", "4903.92"},
};

TEST_F(BodiesTest, EachBodyGivesItsExactParameterAndShownFigures) {
  for (const BodyRow& row : kBodies) {
    SCOPED_TRACE(row.caption);
    EXPECT_STREQ(BodyTable[row.id].ButtonCaption, row.caption);
    // Named: GCC 14 takes a reference returned from a call with a temporary
    // argument for one into that temporary (-Wdangling-reference).
    const TBodyChecks checks = Checked({row.id});
    const TCurrentBody& body = SelectBody(checks);
    EXPECT_EQ(body.Mu, row.mu);
    EXPECT_EQ(body.Radius, BodyTable[row.id].Radius);
    EXPECT_EQ(Shown(RadiusKm()), row.shownRadius);
    EXPECT_EQ(Shown(MuKm3Shown()), row.shownMu);
  }
}

TEST_F(BodiesTest, TheLastCheckedBodyInSelectionOrderWins) {
  // Checked only sets flags, so the order within a list is lost: Moon beats Mars although it is
  // listed first.
  const struct {
    std::initializer_list<TBodyId> checked;
    TBodyId winner;
  } cases[] = {
      {{biEarth, biMoon}, biMoon},
      {{biMoon, biMars}, biMoon},
      {{biJupiter, biMercury}, biJupiter},
      {{biUranus, biSaturn}, biUranus},
  };
  for (const auto& c : cases) {
    SelectBody(Checked(c.checked));
    EXPECT_EQ(CurrentBody.Radius, BodyTable[c.winner].Radius) << BodyTable[c.winner].ButtonCaption;
    EXPECT_EQ(CurrentBody.Mu, BodyTable[c.winner].Mu) << BodyTable[c.winner].ButtonCaption;
  }
}

TEST_F(BodiesTest, NoCheckedBodyKeepsThePreviousOne) {
  SelectBody(Checked({}));
  EXPECT_EQ(CurrentBody.Radius, 0.0);
  EXPECT_EQ(CurrentBody.Mu, 0.0);
  EXPECT_EQ(Shown(RadiusKm()), "0");
  EXPECT_EQ(Shown(MuKm3Shown()), "0");

  SelectBody(Checked({biMars}));
  SelectBody(Checked({}));
  EXPECT_EQ(CurrentBody.Radius, 3390000.0);
  EXPECT_EQ(CurrentBody.Mu, 42824000000000.0);
}

TEST_F(BodiesTest, DerivingAgainNeverCompoundsTheScaling) {
  // SetUp has derived once already; a scaling applied in place would multiply the parameter again
  // on each of these calls.
  for (int i = 0; i < 5; ++i) DeriveMu();
  SelectBody(Checked({biMoon}));
  EXPECT_EQ(CurrentBody.Mu, 4903920000000.0);
  EXPECT_EQ(Shown(MuKm3Shown()), "4903.92");
}

}  // namespace
