// The run parameters: the window's defaults, the iteration estimate and its question, the
// loop values of each factor, and the boxes refused before a run.
#include <gtest/gtest.h>

#include "core/backtest/BacktestParameters.h"
#include "core/backtest/BacktestTexts.h"

namespace korvane::testing {
namespace {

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
  EXPECT_EQ(IterationEstimate(form), 40);
  EXPECT_EQ(p->combinations(), 40);
  EXPECT_EQ(IterationQuestion(form, *p),
            "There will be 40 iterations across 1001 races.  Continue?");
  EXPECT_EQ(p->weights[0], (std::vector<double>{20, 25, 30, 35, 40}));
  EXPECT_EQ(p->weights[4], (std::vector<double>{5}));
  EXPECT_EQ(PlannedRaces(40, *p), 40040);
}

TEST(BacktestParameters, CombinationsRunInTheLoopOrderWithTroubleInnermost) {
  BacktestForm form = defaults();
  form.factors[4] = {"1", "2", "1"};
  const auto p = ReadBacktestParameters(form, HandicapSettings{});
  ASSERT_TRUE(p);
  ASSERT_EQ(p->combinations(), 80);
  EXPECT_EQ(p->combination(0), (FactorWeights{20, 5, 5, 5, 1}));
  EXPECT_EQ(p->combination(1), (FactorWeights{20, 5, 5, 5, 2}));
  EXPECT_EQ(p->combination(2), (FactorWeights{20, 5, 5, 10, 1}));
  EXPECT_EQ(p->combination(16), (FactorWeights{25, 5, 5, 5, 1}));
  EXPECT_EQ(p->combination(79), (FactorWeights{40, 10, 10, 10, 2}));
}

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

TEST(BacktestParameters, ANegativeStepFromAMinimumAboveTheMaximumCountsDownButIsAnnouncedAsOne) {
  BacktestForm form = defaults();
  form.factors[1] = {"10", "0", "-5"};
  const auto p = ReadBacktestParameters(form, HandicapSettings{});
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->weights[1], (std::vector<double>{10, 5, 0}));
  EXPECT_EQ(IterationEstimate(form), 20);
  EXPECT_EQ(p->combinations(), 60);
}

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

struct Refusal {
  const char* name;
  std::size_t factor;  // 5: the race range
  FactorBoxes boxes;
  const char* message;
};

class RefusedBeforeTheRun : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedBeforeTheRun, WithAMessageNamingTheBox) {
  const Refusal& r = GetParam();
  BacktestForm form = defaults();
  if (r.factor < kSweepFactors)
    form.factors[r.factor] = r.boxes;
  else
    form.from = r.boxes.minimum;
  const auto p = ReadBacktestParameters(form, HandicapSettings{});
  ASSERT_FALSE(p);
  EXPECT_EQ(p.error(), r.message);
}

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
};

INSTANTIATE_TEST_SUITE_P(Boxes, RefusedBeforeTheRun, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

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
  EXPECT_EQ(PlannedRaces(40, *p), 28300);
  form.outOfSamplePercent = "100";
  EXPECT_FALSE(ReadBacktestParameters(form, HandicapSettings{}));
}

TEST(BacktestTexts, ProgressStaysWithinTheBarWhateverTheEstimate) {
  EXPECT_EQ(PercentCompleteText(125, 1000), "12.50% COMPLETE");
  EXPECT_EQ(ProgressBarValue(125, 1000), 13);
  EXPECT_EQ(ProgressBarValue(3000, 1000), 100);
  EXPECT_EQ(PercentCompleteText(3000, 1000), "300.00% COMPLETE");
  EXPECT_EQ(ProgressBarValue(0, 0), 0);
}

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
