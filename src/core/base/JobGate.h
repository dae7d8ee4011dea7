#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace korvane {

class UserPort;
class JobGate;

// One long job on a track's database: a results download, the catch-up, the refresh, the fill
// of a new database, an entries download with its card, a tip sheet, a backtest, a tote capture.
// JobGate::start gives it; it runs until this handle goes (move-only).
//
// Threads. The job belongs to the thread that started it: the window thread. There its
// status(), progress() and stopRequested() act at once, and port() gives the person (boxes,
// questions, pumpEvents). Work handed to worker threads (runOnWorkers) may call status(),
// progress() and stopRequested() too: their reports are queued and reach the port on the
// window thread, in order, when it delivers them (runOnWorkers does so while it waits, and
// JobGate::deliverReports on the front end's call). Worker threads never call port().
class Job {
 public:
  Job(Job&& other) noexcept;
  Job& operator=(Job&&) = delete;
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  // Ends the job: reports still queued are delivered, the gate takes a new job, and the
  // gate's listener hears of it.
  ~Job();

  const std::string& name() const;

  // Status panel 1 of the window doing the work. Any thread.
  void status(std::string_view text);
  // The progress bar: value out of maximum; maximum < 0 hides it. Any thread.
  void progress(int value, int maximum);
  // "Ready..." and no progress bar: how a window looks when its work is over.
  void showReady();
  // True once a stop was asked for (JobGate::requestStop): the job ends at its next safe
  // point (between the days of a fill, between the races of a backtest). Any thread.
  bool stopRequested() const;

  // The person, for boxes and questions. Window thread only.
  UserPort& port() const;

  // Runs work(0) .. work(workers - 1) on that many threads and returns when all have ended.
  // Meanwhile the window thread lets events run and hands the workers' reports to the port, so
  // the windows stay alive and a stop can be asked for. The first exception a worker throws is
  // thrown again here, after every worker has ended. Each worker that reads the database opens
  // its own connection (Session::readOnlyConnection): a connection belongs to one thread.
  void runOnWorkers(int workers, const std::function<void(int worker)>& work);
  void runOnWorker(const std::function<void()>& work) {
    runOnWorkers(1, [&work](int) { work(); });
  }

  // What happens when a stop is asked for while this job runs, in place of simply raising the
  // flag: the handler runs on the window thread and may ask the person; it returns whether
  // the job is to stop.
  void setStopHandler(std::function<bool()> handler);

 private:
  friend class JobGate;
  struct State;
  Job(JobGate& gate, std::shared_ptr<State> state);
  bool onWindowThread() const;

  JobGate* gate_;
  std::shared_ptr<State> state_;
};

// Puts the job's window back to rest ("Ready...", no progress bar) however a step ends.
class ReadyWhenDone {
 public:
  explicit ReadyWhenDone(Job& job) : job_(job) {}
  ~ReadyWhenDone() { job_.showReady(); }
  ReadyWhenDone(const ReadyWhenDone&) = delete;
  ReadyWhenDone& operator=(const ReadyWhenDone&) = delete;

 private:
  Job& job_;
};

// One long job at a time on a track's database: the one place that refuses a second. The
// session owns one (Session::jobs); the windows, the command line and the core's own long work
// start every job here, and the windows read busy() to refuse their commands meanwhile.
//
// Typical use, on the window thread:
//
//   auto job = session.jobs.start("Backtest", *session.port);
//   if (!job) return;                       // another job runs: refused, nothing done
//   job->status("Backtesting...");
//   job->runOnWorkers(4, [&](int w) {       // each worker: its own read-only connection
//     for (...) { if (job->stopRequested()) return; ...; job->progress(done, total); }
//   });
//                                           // the job ends when `job` goes
//
// Work on a timer (the tote board) starts its job at each tick and lets a refused tick pass.
// The gate lives in the base layer because the downloads, the backtest and the tote capture
// of the layers above all start their jobs here.
//
// Every member is for the window thread, except requestStop() and deliverReports() as noted.
class JobGate {
 public:
  JobGate() = default;
  JobGate(const JobGate&) = delete;
  JobGate& operator=(const JobGate&) = delete;
  // Jobs must have ended first.
  ~JobGate() = default;

  // Starts a job reporting to port; nullopt (refused, nothing started) while another job runs.
  std::optional<Job> start(std::string name, UserPort& port);

  bool busy() const { return running_ != nullptr; }
  // The running job's name; empty when none runs.
  std::string running() const;

  // Asks the running job to end at its next safe point. A job with a stop handler decides
  // through it. Returns whether a stop was asked of a running job.
  bool requestStop();

  // Runs on the window thread after each job has ended: the windows take commands again, an
  // exit that waited goes on.
  void setJobEndedListener(std::function<void()> listener) { ended_ = std::move(listener); }

  // Called on a worker's thread each time it queues a report, so that the front end has the
  // window thread deliver it soon (the windows: a call queued to the event loop that runs
  // deliverReports). Without it, reports wait for runOnWorkers or the job's end.
  void setReportWaker(std::function<void()> wake);
  // Hands the running job's queued reports to its port. Window thread; nothing when no job runs.
  void deliverReports();

 private:
  friend class Job;
  void finish(const std::shared_ptr<Job::State>& state);

  std::shared_ptr<Job::State> running_;
  std::shared_ptr<std::function<void()>> waker_;
  std::function<void()> ended_;
};

// The names the program's jobs start under.
inline constexpr const char* kResultsDownloadJob = "Download results";
inline constexpr const char* kCatchUpJob = "Catch up results";
inline constexpr const char* kRefreshJob = "Refresh database";
inline constexpr const char* kCreationJob = "Create database";
inline constexpr const char* kEntriesDownloadJob = "Download entries";
inline constexpr const char* kTipSheetJob = "Tip sheet";
inline constexpr const char* kBacktestJob = "Backtest";
inline constexpr const char* kToteUpdateJob = "Read the tote";

}  // namespace korvane
