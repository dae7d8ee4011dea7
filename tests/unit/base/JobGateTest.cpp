/*
 * Checks JobGate, which lets one named job run at a time and hands out a handle whose destruction
 * ends the job. The tests cover refusing a second start, moving the handle, asking the running job
 * to stop through an optional stop handler, and running work on several worker threads while
 * reports reach the port on the window thread. They also cover queuing reports from an unrelated
 * thread until deliverReports, and ReadyWhenDone resetting the status when a step throws.
 */
#include "core/base/JobGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "support/FakeUserPort.h"

namespace korvane::testing {
namespace {

// A person whose window thread is the test's: every status, progress and event pump must come
// on it, and a pump can run what a click would.
class WindowThreadPort : public FakeUserPort {
 public:
  // Captured when the port is built, so the port must be constructed on the thread that stands for
  // the window.
  std::thread::id windowThread = std::this_thread::get_id();
  // Atomic because several workers may call check at once. A call from the wrong thread is counted
  // instead of failing on that thread, and the tests expect zero at the end.
  std::atomic<int> offThread{0};
  std::function<void()> onPump;

  void status(std::string_view text) override {
    check();
    FakeUserPort::status(text);
  }
  void progress(int value, int maximum) override {
    check();
    FakeUserPort::progress(value, maximum);
  }
  void pumpEvents() override {
    check();
    FakeUserPort::pumpEvents();
    // Runs after the base pump and stands for a click handled during that pump.
    if (onPump) onPump();
  }

 private:
  void check() {
    if (std::this_thread::get_id() != windowThread) ++offThread;
  }
};

TEST(JobGate, OneJobAtATimeRefusedInOnePlace) {
  JobGate gate;
  FakeUserPort port;
  int ended = 0;
  gate.setJobEndedListener([&] { ++ended; });
  EXPECT_FALSE(gate.busy());
  {
    // An empty result means the start was refused. The job ends when its handle is destroyed, not
    // when the optional that held it is reset.
    auto first = gate.start(kResultsDownloadJob, port);
    ASSERT_TRUE(first);
    EXPECT_TRUE(gate.busy());
    EXPECT_EQ(gate.running(), kResultsDownloadJob);
    EXPECT_FALSE(gate.start(kTipSheetJob, port)) << "refused while the download runs";
    auto moved = std::move(*first);
    // After the move, resetting first neither frees the gate nor calls the listener; only the
    // moved-to handle ends the job, at the closing brace.
    first.reset();
    EXPECT_TRUE(gate.busy()) << "a moved job runs on";
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(moved.name(), kResultsDownloadJob);
  }
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(gate.busy());
  EXPECT_EQ(gate.running(), "");
  // The tip sheet handle is a temporary destroyed at the end of this statement, so the listener
  // runs a second time.
  EXPECT_TRUE(gate.start(kTipSheetJob, port)) << "free again";
  EXPECT_EQ(ended, 2);
}

TEST(JobGate, AStopIsAskedOfTheRunningJobAndItsHandlerDecides) {
  JobGate gate;
  FakeUserPort port;
  EXPECT_FALSE(gate.requestStop()) << "nothing runs";
  {
    auto job = gate.start(kCatchUpJob, port);
    EXPECT_FALSE(job->stopRequested());
    EXPECT_TRUE(gate.requestStop());
    EXPECT_TRUE(job->stopRequested());
  }
  // The catch-up handle has ended, and the new job must start with no stop pending.
  auto backtest = gate.start(kBacktestJob, port);
  ASSERT_TRUE(backtest) << "a new job starts without the old stop";
  EXPECT_FALSE(backtest->stopRequested());
  bool agree = false;
  int asked = 0;
  // The handler is asked on each requestStop, and its answer decides whether stopRequested turns
  // true. The first request is refused while agree is false, the second succeeds, and asked ends
  // at 2.
  backtest->setStopHandler([&] {
    ++asked;
    return agree;
  });
  EXPECT_FALSE(gate.requestStop());
  EXPECT_FALSE(backtest->stopRequested());
  agree = true;
  EXPECT_TRUE(gate.requestStop());
  EXPECT_TRUE(backtest->stopRequested());
  EXPECT_EQ(asked, 2);
}

TEST(JobGate, WorkersReportThroughTheWindowThreadAndSeeAStop) {
  JobGate gate;
  WindowThreadPort port;
  auto job = gate.start(kBacktestJob, port);
  job->status("Backtesting...");
  std::atomic<int> racesDone{0};
  // A click on the window while the workers run: the person asks for the stop.
  port.onPump = [&] {
    // A stop is asked once 50 races are done, which only happens if runOnWorkers pumps events on
    // this thread while the workers run; the pumpCount check confirms that it does.
    if (racesDone >= 50) gate.requestStop();
  };
  // Three workers share racesDone. Worker 0 sends a status from its own thread, and it must still
  // reach the port on the window thread as statuses[1].
  job->runOnWorkers(3, [&](int worker) {
    if (worker == 0) job->status("Sweeping the weights");
    for (int race = 0; race < 1000000; ++race) {
      if (job->stopRequested()) return;
      job->progress(++racesDone, 1000000);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  EXPECT_EQ(port.offThread, 0) << "every report reached the port on the window thread";
  ASSERT_GE(port.statuses.size(), 2u);
  EXPECT_EQ(port.statuses[0], "Backtesting...");
  EXPECT_EQ(port.statuses[1], "Sweeping the weights");
  EXPECT_GT(port.pumpCount, 0) << "events ran while the workers did";
  EXPECT_LT(racesDone, 1000000) << "the stop ended the workers early";
  ASSERT_FALSE(port.progressCalls.empty());
  // Only the maximum of the last progress call is checked, since its value depends on timing.
  EXPECT_EQ(port.progressCalls.back().second, 1000000);
}

TEST(JobGate, AWorkersFailureComesBackAfterEveryWorkerEnded) {
  JobGate gate;
  FakeUserPort port;
  auto job = gate.start(kBacktestJob, port);
  std::atomic<int> finished{0};
  EXPECT_THROW(job->runOnWorkers(4,
                                 [&](int worker) {
                                   // Worker 2 throws at once while the others sleep 30 ms.
                                   // finished being 3 shows the failure is rethrown only after the
                                   // other three have ended.
                                   if (worker == 2) throw std::runtime_error("race 17 unreadable");
                                   std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                   ++finished;
                                 }),
               std::runtime_error);
  EXPECT_EQ(finished, 3);
  EXPECT_TRUE(gate.busy()) << "the job itself ends with its handle";
}

TEST(JobGate, ReportsOfAThreadOfItsOwnWaitForTheWindowThread) {
  JobGate gate;
  WindowThreadPort port;
  std::atomic<int> wakes{0};
  std::thread::id wokenOn;
  // The waker runs on the reporting thread once for each report, three times here, and never on
  // the window thread.
  gate.setReportWaker([&] {
    wokenOn = std::this_thread::get_id();
    ++wakes;
  });
  auto job = gate.start(kBacktestJob, port);
  std::thread worker([&] {
    job->status("Race 1 of 2");
    job->progress(1, 2);
    job->progress(2, 2);
  });
  worker.join();
  EXPECT_TRUE(port.statuses.empty()) << "nothing reaches the port off the window thread";
  EXPECT_EQ(wakes, 3);
  EXPECT_NE(wokenOn, port.windowThread);
  // Called on the window thread, deliverReports hands over the queued status and only the last
  // progress call.
  gate.deliverReports();
  EXPECT_EQ(port.statuses, std::vector<std::string>{"Race 1 of 2"});
  // Only the bar's latest place is kept.
  EXPECT_EQ(port.progressCalls, (std::vector<std::pair<int, int>>{{2, 2}}));
  EXPECT_EQ(port.offThread, 0);
}

TEST(JobGate, ReadyWhenDoneRestsTheWindowHoweverAStepEnds) {
  JobGate gate;
  FakeUserPort port;
  auto job = gate.start(kTipSheetJob, port);
  try {
    // The destructor of rest runs during unwinding, after the status, and adds "Ready..." and a
    // progress call of -1, -1.
    ReadyWhenDone rest(*job);
    job->status("Writing Picks to Picks.txt File...");
    throw std::runtime_error("disk full");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(port.statuses,
            (std::vector<std::string>{"Writing Picks to Picks.txt File...", "Ready..."}));
  EXPECT_EQ(port.progressCalls, (std::vector<std::pair<int, int>>{{-1, -1}}));
}

}  // namespace
}  // namespace korvane::testing
