#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <atomic>
#include <optional>
#include <thread>

#include "MainWindowTest.h"
#include "support/Controls.h"
#include "ui/PanelStatusBar.h"
#include "ui/frmResults.h"

namespace korvane::testing {
namespace {

// Long work on worker threads, as a backtest runs: what the workers report shows on the main
// window, set by the window thread only, and the window's commands wait for the job's end.
class JobsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startUpWith(0));
    window->show();
  }

  QString status() const { return control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text(); }
};

TEST_F(JobsTest, AWorkerThreadsReportsReachTheWindowThroughItsEventLoop) {
  auto job = session.jobs.start(kBacktestJob, port);
  ASSERT_TRUE(job);
  std::atomic<bool> setOffTheWindowThread{false};
  QObject::connect(control<QProgressBar>(*window, "ProgressBar1"), &QProgressBar::valueChanged,
                   window.get(), [&] {
                     if (QThread::currentThread() != window->thread()) setOffTheWindowThread = true;
                   });
  std::thread worker([&] {
    job->status("Backtesting race 12 of 40...");
    job->progress(12, 40);
  });
  worker.join();
  ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "Backtesting race 12 of 40..."; }, 5000));
  EXPECT_EQ(control<QProgressBar>(*window, "ProgressBar1")->value(), 12);
  EXPECT_EQ(control<QProgressBar>(*window, "ProgressBar1")->maximum(), 40);
  EXPECT_FALSE(setOffTheWindowThread);
}

TEST_F(JobsTest, WhileWorkersRunTheWindowLivesAndRefusesASecondJob) {
  auto job = session.jobs.start(kBacktestJob, port);
  std::atomic<int> races{0};
  const std::size_t fetchedBefore = site.asked.size();
  std::optional<std::size_t> fetchedDuringTheRun;
  QTimer::singleShot(0, window.get(), [&] {
    // "&Download" of the results window during the run: refused by the gate, nothing fetched.
    control<QPushButton>(window->results(), "cmdDownload")->click();
    fetchedDuringTheRun = site.asked.size();
  });
  job->runOnWorkers(2, [&](int) {
    while (!job->stopRequested() && races < 200) {
      job->status("Race " + std::to_string(++races));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  ASSERT_TRUE(fetchedDuringTheRun);
  EXPECT_EQ(*fetchedDuringTheRun, fetchedBefore);
  EXPECT_TRUE(status().startsWith("Race "));
  job.reset();
  EXPECT_FALSE(session.jobs.busy());
}

}  // namespace
}  // namespace korvane::testing
