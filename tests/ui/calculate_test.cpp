/*
 * Runs the calculate command over plain in-memory fields and checks which texts it writes, in what
 * order, and how far it gets before a failure. Each test sets inputs and a body, calls Calculate
 * through Run or MessageOf, then compares the recorded writes or the fields' texts. The command
 * also works through two globals, CurrentBody and DecimalPointChar, which the fixture resets
 * around each test so that no case depends on the one before.
 */
#include "ui/calculate.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/initial_earth.h"
#include "support/plain_fields.h"
#include "support/shown.h"

namespace {

using enum TField;

using Writes = TFieldWrites;

// The initial press: the body, then the eleven results in the order of the
// command.
const Writes kInitialWrites = {
    {Edit3, initial_earth::Radius},
    {Edit4, initial_earth::Mu},
    {Edit18, initial_earth::Propellant},
    {Edit16, initial_earth::DVTotal},
    {Edit15, initial_earth::DVPlane},
    {Edit7, initial_earth::V1},
    {Edit8, initial_earth::V2},
    {Edit9, initial_earth::DVSum},
    {Edit5, initial_earth::DV1},
    {Edit6, initial_earth::DV2},
    {Edit10, initial_earth::TransferTime},
    {Edit11, initial_earth::TransferHours},
    {Edit12, initial_earth::TransferDays},
};

// Takes the list by value, so kInitialWrites itself keeps its points.
Writes WithSeparator(Writes writes, char separator) {
  for (auto& [field, text] : writes) text = initial_earth::WithSeparator(text, separator);
  return writes;
}

class CalculateTest : public ::testing::Test {
 protected:
  // The chosen body outlives a run, so without this reset a test could start with the body of an
  // earlier one.
  void SetUp() override { CurrentBody = TCurrentBody{}; }
  void TearDown() override { DecimalPointChar = '.'; }

  // Runs the command and names the failure that reached the caller.
  std::string Run() {
    return FailureOf([&] { Calculate(fields); });
  }

  // Texts as they were before the last run, for the fields that must keep them.
  void ExpectUnchanged(const std::map<TField, std::string>& before, std::initializer_list<TField> kept) {
    for (TField field : kept) EXPECT_EQ(fields.Text(field), before.at(field)) << "Edit" << static_cast<int>(field);
  }
  std::map<TField, std::string> Snapshot() const {
    std::map<TField, std::string> texts;
    for (int i = 1; i <= kFieldCount; ++i) texts[static_cast<TField>(i)] = fields.Text(static_cast<TField>(i));
    return texts;
  }
  void MarkOutputs(const std::string& mark) {
    for (TField field : kOutputs) fields.Set(field, mark);
  }

  // The order matters: it is the command's order of writing, so index i is written exactly when
  // more than i writes took place.
  static constexpr std::array kOutputs = {Edit3, Edit4, Edit18, Edit16, Edit15, Edit7, Edit8,
                                          Edit9, Edit5, Edit6,  Edit10, Edit11, Edit12};
  RecordingFields fields;
};

TEST_F(CalculateTest, InitialTextsOnEarthWriteThirteenFieldsInOrder) {
  for (char separator : {'.', ','}) {
    DecimalPointChar = separator;
    fields = RecordingFields();
    EXPECT_EQ(Run(), "none");
    EXPECT_EQ(fields.writes, WithSeparator(kInitialWrites, separator)) << separator;
    // The angles and exhaust velocity are read before the body is written, the heights after it,
    // which is why a bad Edit17 leaves 0 writes and a bad Edit1 leaves 2.
    EXPECT_EQ(fields.Reads(), (std::vector<TField>{Edit13, Edit14, Edit17, Edit1, Edit2}));
  }
}

TEST_F(CalculateTest, TwoRunsOverTheSameFieldsWriteTheSameTexts) {
  fields.Check(biMoon);
  Run();
  const Writes first = fields.writes;
  fields.writes.clear();
  Run();
  EXPECT_EQ(fields.writes, first);
  EXPECT_EQ(first[0], std::pair(Edit3, std::string("1737.4")));
  EXPECT_EQ(first[1], std::pair(Edit4, std::string("4903.92")));
}

TEST_F(CalculateTest, OutputFieldsAreNeverReadAndAreReplacedWhenTheirStepComes) {
  // A valid number as the mark: an output taken for an input would change the results quietly, and
  // the comparison below would show it.
  MarkOutputs("12345");
  EXPECT_EQ(Run(), "none");
  EXPECT_EQ(fields.writes, kInitialWrites);
}

// With speed sum 59.9453 and exhaust velocity -0.001 the exponent is about 59945, too large even
// for extended precision. With -0.1 it is about 599, which extended holds but a four-decimal
// 64-bit count does not, so only the showing fails.
TEST_F(CalculateTest, FailuresLeaveExactlyTheFieldsNotYetWritten) {
  const struct {
    const char* name;
    std::vector<std::pair<TField, std::string>> inputs;
    const char* failure;
    std::size_t writesBeforeFailure;
  } cases[] = {
      {"bad I1", {{Edit13, "abc"}}, "EConvertError", 0},
      {"bad I2", {{Edit14, "5 2"}}, "EConvertError", 0},
      {"bad exhaust velocity", {{Edit17, ""}}, "EConvertError", 0},
      {"empty H1", {{Edit1, ""}}, "EConvertError", 2},
      {"bad H2", {{Edit2, "2x"}}, "EConvertError", 2},
      {"exhaust velocity 0", {{Edit17, "0"}}, "EZeroDivide", 2},
      {"radius exactly 0", {{Edit1, "-6371"}}, "EZeroDivide", 2},
      {"negative radius", {{Edit1, "-7000"}}, "EInvalidOp", 2},
      {"0 / 0 at the propellant", {{Edit17, "0"}, {Edit2, "100"}}, "EInvalidOp", 2},
      {"exponential overflow", {{Edit17, "-0.001"}}, "EOverflow", 2},
      {"propellant share not showable", {{Edit17, "-0.1"}}, "EInvalidOp", 2},
      {"transfer time not showable", {{Edit1, "400000000000"}, {Edit2, "400000000000"}}, "EInvalidOp", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fields = RecordingFields();
    MarkOutputs("old");
    for (const auto& [field, text] : c.inputs) fields.Set(field, text);
    const auto before = Snapshot();
    EXPECT_EQ(Run(), c.failure);
    // Stops the case on a wrong count, since the loop below relies on it: with 2 writes Edit3 and
    // Edit4 must differ from "old", and Edit18 onward must still hold it.
    ASSERT_EQ(fields.writes.size(), c.writesBeforeFailure);
    for (std::size_t i = 0; i < kOutputs.size(); ++i) {
      const bool written = i < c.writesBeforeFailure;
      EXPECT_EQ(fields.Text(kOutputs[i]) != before.at(kOutputs[i]), written) << "Edit" << static_cast<int>(kOutputs[i]);
    }
  }
}

TEST_F(CalculateTest, TheFirstBadInputReadWins) {
  fields.Set(Edit1, "x1");
  fields.Set(Edit13, "x13");
  fields.Set(Edit17, "x17");
  EXPECT_EQ(MessageOf([&] { Calculate(fields); }), "'x13' is not a valid floating point value");
  fields.Set(Edit13, "52");
  // The message quotes the text with its spaces, untrimmed.
  fields.Set(Edit14, " 12x ");
  EXPECT_EQ(MessageOf([&] { Calculate(fields); }), "' 12x ' is not a valid floating point value");
}

TEST_F(CalculateTest, ABadFirstInputLeavesThePreviousBodyShown) {
  Run();
  fields.Check(biJupiter);
  fields.Set(Edit13, "abc");
  EXPECT_EQ(Run(), "EConvertError");
  EXPECT_EQ(fields.Text(Edit3), "6371");
  EXPECT_EQ(fields.Text(Edit4), "398560");
  // The global holds metres while Edit3 shows kilometres; Jupiter was not taken up because Edit13
  // failed first.
  EXPECT_EQ(CurrentBody.Radius, 6371000.0);
}

TEST_F(CalculateTest, TheBodyOutlivesACommandWithNoButtonChecked) {
  fields.Check(biMars);
  Run();
  const Writes onMars = fields.writes;
  fields.CheckNone();
  fields.writes.clear();
  Run();
  EXPECT_EQ(fields.writes, onMars);
  EXPECT_EQ(onMars[0].second, "3390");
}

TEST_F(CalculateTest, AfterEveryFailureKindTheNextRunIsLikeAFreshStart) {
  const char* badExhaustVelocities[] = {"0", "-0.001", "-0.1", "abc"};
  for (const char* bad : badExhaustVelocities) {
    fields = RecordingFields();
    fields.Set(Edit17, bad);
    EXPECT_NE(Run(), "none") << bad;
    fields.Set(Edit17, "3300");
    // Drops the body's two writes that a failed calculation leaves recorded, so only the good run
    // is compared.
    fields.writes.clear();
    EXPECT_EQ(Run(), "none");
    EXPECT_EQ(fields.writes, kInitialWrites) << bad;
  }
}

}  // namespace
