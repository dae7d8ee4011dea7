// The run parameters: the window's defaults, the iteration estimate and its question, the
// loop values of each factor, and the boxes refused before a run.
#include <gtest/gtest.h>

#include "core/backtest/BacktestParameters.h"
#include "core/backtest/BacktestTexts.h"

namespace korvane::testing {
namespace {

// From and To are inclusive, so last - 1000 to last covers 1001 races; the factor boxes keep the
// form's own defaults.
BacktestForm defaults(std::int64_t last = 1500) {
  BacktestForm form;
  form.from = std::to_string(last - 1000);
  form.to = std::to_string(last);
  form.sweep = true;
  return form;
}

TEST(BacktestParameters, TheDefaultsAnnounceFortyIterationsAcrossTheLast1001Races) {
  const BacktestForm form = defaults();
  const auto p = ReadBacktestParameters(form, HandicapSettings{});
  ASSERT_TRUE(p) << p.error();
  // 40 = 5 Speed values (20 to 40 by 5) × 2 × 2 × 2 × 1 Trouble value.
  EXPECT_EQ(IterationEstimate(form), 40);
  EXPECT_EQ(p->combinations(), 40);
  EXPECT_EQ(IterationQuestion(form, *p),
            "There will be 40 iterations across 1001 races.  Continue?");
  EXPECT_EQ(p->weights[0], (std::vector<double>{20, 25, 30, 35, 40}));
  EXPECT_EQ(p->weights[4], (std::vector<double>{5}));
  // 40 iterations × 1001 races = 40040.
  EXPECT_EQ(PlannedRaces(40, *p), 40040);
}

TEST(BacktestParameters, CombinationsRunInTheLoopOrderWithTroubleInnermost) {
  BacktestForm form = defaults();
  form.factors[4] = {"1", "2", "1"};
  const auto p = ReadBacktestParameters(form, HandicapSettings{});
  ASSERT_TRUE(p);
  ASSERT_EQ(p->combinations(), 80);
  // combination(i) reads i with Trouble changing fastest: index 2 is Trouble 0, Class 1, and index
  // 16 = 2 × 2 × 2 × 2 is the first to move Speed.
  EXPECT_EQ(p->combination(0), (FactorWeights{20, 5, 5, 5, 1}));
  EXPECT_EQ(p->combination(1), (FactorWeights{20, 5, 5, 5, 2}));
  EXPECT_EQ(p->combination(2), (FactorWeights{20, 5, 5, 10, 1}));
  EXPECT_EQ(p->combination(16), (FactorWeights{25, 5, 5, 5, 1}));
  EXPECT_EQ(p->combination(79), (FactorWeights{40, 10, 10, 10, 2}));
}

// A single pass takes its weights from the settings' ...5 fields, so SpeedWeight6 and the
// unreadable Step box must have no effect.
TEST(BacktestParameters, ASinglePassUsesTheShortRaceWeightsAndReadsNoFactorBox) {
  BacktestForm form = defaults();
  form.sweep = false;
  form.factors[0].step = "not read";
  HandicapSettings settings;
  settings.SpeedWeight5 = 12;
  settings.TroubleWeight5 = 2;
  settings.SpeedWeight6 = 99;
  const auto p = ReadBacktestParameters(form, settings);
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(IterationEstimate(form), 1);
  EXPECT_EQ(IterationQuestion(form, *p),
            "There will be 1 iterations across 1001 races.  Continue?");
  EXPECT_EQ(p->combinations(), 1);
  EXPECT_EQ(p->combination(0), (FactorWeights{12, 5, 5, 5, 2}));
}

// The loop counts 10, 5, 0 (3 values, so 5 × 3 × 2 × 2 = 60), but the estimate counts this factor
// once, giving 5 × 1 × 2 × 2 = 20.
TEST(BacktestParameters, ANegativeStepFromAMinimumAboveTheMaximumCountsDownButIsAnnouncedAsOne) {
  BacktestForm form = defaults();
  form.factors[1] = {"10", "0", "-5"};
  const auto p = ReadBacktestParameters(form, HandicapSettings{});
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->weights[1], (std::vector<double>{10, 5, 0}));
  EXPECT_EQ(IterationEstimate(form), 20);
  EXPECT_EQ(p->combinations(), 60);
}

// Eleven values from 0 to 1 by 0.1 come from repeated addition, while 0 to 9 by 2 stops at 8 with
// 5 values.
TEST(BacktestParameters, StepsAddUpByRepeatedAdditionAndTheEstimateRoundsHalvesToEven) {
  BacktestForm form = defaults();
  form.factors = {
      {{"0", "1", "0.1"}, {"0", "9", "2"}, {"5", "5", "1"}, {"5", "5", "1"}, {"5", "5", "1"}}};
  const auto p = ReadBacktestParameters(form, HandicapSettings{});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->weights[0].size(), 11u);
  EXPECT_EQ(p->weights[1], (std::vector<double>{0, 2, 4, 6, 8}));
  // 11 x 5.5 = 60.5, to even: 60.
  EXPECT_EQ(IterationEstimate(form), 60);
}

// name becomes the instance's test name through the generator at the end of
// INSTANTIATE_TEST_SUITE_P.
struct Refusal {
  const char* name;
  std::size_t factor;  // 5: the race range (From, To when given), 6: the custom pattern
  FactorBoxes boxes;
  const char* message;
};

class RefusedBeforeTheRun : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedBeforeTheRun, WithAMessageNamingTheBox) {
  const Refusal& r = GetParam();
  BacktestForm form = defaults();
  // Factors below kSweepFactors fill that factor's boxes; kSweepFactors sets From, and To only
  // when the maximum is non-empty; anything above sets the custom pattern.
  if (r.factor < kSweepFactors) {
    form.factors[r.factor] = r.boxes;
  } else if (r.factor == kSweepFactors) {
    form.from = r.boxes.minimum;
    if (!r.boxes.maximum.empty()) form.to = r.boxes.maximum;
  } else {
    form.customPattern = r.boxes.minimum;
  }
  const auto p = ReadBacktestParameters(form, HandicapSettings{});
  ASSERT_FALSE(p);
  EXPECT_EQ(p.error(), r.message);
}

// At 1e17 a step of 1 is below double precision, so repeated addition never moves and the
// million-value limit is what refuses it.
const Refusal kRefusals[] = {
    {"StepZero",
     0,
     {"20", "40", "0"},
     "The Speed Step is 0: the Speed weight would never get from its Minimum to its Maximum.  "
     "Enter a Step other than 0."},
    {"StepAwayFromAHigherMaximum",
     2,
     {"0", "10", "-1"},
     "The Close Step of -1 leads away from the Close Maximum of 10, starting from 0: the weight "
     "would never reach it.  Use a positive Step when the Minimum is below the Maximum, and a "
     "negative one when it is above."},
    {"StepAwayFromALowerMaximum",
     3,
     {"10", "0", "5"},
     "The Class Step of 5 leads away from the Class Maximum of 0, starting from 10: the weight "
     "would never reach it.  Use a positive Step when the Minimum is below the Maximum, and a "
     "negative one when it is above."},
    {"MinimumNotANumber",
     1,
     {"five", "10", "5"},
     "The Break Minimum box does not hold a number: \"five\"."},
    {"MaximumEmpty", 4, {"5", "", "5"}, "The Trouble Maximum box does not hold a number: \"\"."},
    {"StepTooSmallToMove",
     0,
     {"1e17", "1e17", "1"},
     "The Speed Step of 1 gives the Speed weight more than a million values.  Enter a larger "
     "Step."},
    {"RaceIDNotWhole",
     5,
     {"12.5", "", ""},
     "The RaceID From box does not hold a whole number: \"12.5\"."},
    {"FromAboveTo",
     5,
     {"3052", "2052", ""},
     "The RaceID From of 3052 is above the RaceID To of 2052: there is no race to replay.  Enter "
     "a From no higher than the To."},
    {"UnknownCustomPattern",
     6,
     {"12/34", "", ""},
     "\"12/34\" is not one of the custom bet patterns, so the Custom column could not be "
     "scored.  Choose a pattern from the list."},
    {"CustomPatternEmpty",
     6,
     {"", "", ""},
     "\"\" is not one of the custom bet patterns, so the Custom column could not be scored.  "
     "Choose a pattern from the list."},
};

INSTANTIATE_TEST_SUITE_P(Boxes, RefusedBeforeTheRun, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// From 1 to 1000 with 30% held out gives 700 sweep races (1 to 700) and 300 held out from 701.
TEST(BacktestParameters, OutOfSampleKeepsTheLaterShareOfTheRangeForScoring) {
  BacktestForm form = defaults(1000);
  form.from = "1";
  form.outOfSample = true;
  form.outOfSamplePercent = "30";
  const auto p = ReadBacktestParameters(form, HandicapSettings{});
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->holdoutFrom, 701);
  EXPECT_EQ(p->sweepRaces(), 700);
  EXPECT_EQ(p->holdoutRaces(), 300);
  EXPECT_EQ(IterationQuestion(form, *p),
            "There will be 40 iterations across 700 races, and the best sets will be scored on "
            "the 300 races after them.  Continue?");
  // 40 × 700 = 28000 sweep races plus the 300 held-out races counted once.
  EXPECT_EQ(PlannedRaces(40, *p), 28300);
  form.outOfSamplePercent = "100";
  // 100% would leave no sweep races, so it is refused.
  EXPECT_FALSE(ReadBacktestParameters(form, HandicapSettings{}));
}

// 125 of 1000 shows 12.50% and rounds to 13 on the bar; 3000 of an estimated 1000 shows 300% but
// caps the bar at 100; a zero estimate gives 0.
TEST(BacktestTexts, ProgressStaysWithinTheBarWhateverTheEstimate) {
  EXPECT_EQ(PercentCompleteText(125, 1000), "12.50% COMPLETE");
  EXPECT_EQ(ProgressBarValue(125, 1000), 13);
  EXPECT_EQ(ProgressBarValue(3000, 1000), 100);
  EXPECT_EQ(PercentCompleteText(3000, 1000), "300.00% COMPLETE");
  EXPECT_EQ(ProgressBarValue(0, 0), 0);
}

// The percentage caps at 100 and a zero estimate gives 0%; a lastRace of 0 leaves the RaceID out.
TEST(BacktestTexts, AStoppedRunSaysWhereItStopped) {
  const struct {
    std::int64_t processed;
    double planned;
    std::int64_t lastRace;
    const char* text;
  } cases[] = {
      {291, 1000, 2345, "Stopped at 29.10%, RaceID 2345"},
      {0, 1000, 0, "Stopped at 0.00%"},
      {3000, 1000, 9, "Stopped at 100.00%, RaceID 9"},  // an estimate too low
      {5, 0, 9, "Stopped at 0.00%, RaceID 9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StoppedText(c.processed, c.planned, c.lastRace), c.text) << c.processed;
}

// 100 races replayed in 6 seconds out of 1000 planned give 1000 × 6 / 100 = 60 seconds; 65 seconds
// is 1:05 and 3725 is 1:02:05.
TEST(BacktestTexts, TheFinishEstimateIsTheStartPlusPlannedTimesElapsedOverReplayed) {
  const auto start = std::chrono::system_clock::from_time_t(1'000'000);
  const auto finish = FinishEstimate(start, 1000, 100, 6);
  EXPECT_EQ(finish - start, std::chrono::seconds(60));
  const std::string text = FinishEstimateText(finish);
  EXPECT_TRUE(text.starts_with("Est. Time to Complete:\n")) << text;
  EXPECT_TRUE(text.ends_with(" AM") || text.ends_with(" PM")) << text;
  EXPECT_EQ(DurationText(65), "1:05");
  EXPECT_EQ(DurationText(3725), "1:02:05");
}

}  // namespace
}  // namespace korvane::testing
