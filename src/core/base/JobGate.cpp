/*
 * Lets only one named job run at a time and carries its status and progress reports to the window
 * thread. JobGate::start gives out a Job that shares a State with the gate. The Job's destructor
 * calls finish, which frees the gate for the next job. Reports made on the window thread go
 * straight to the UserPort, after any queued ones. Reports from worker threads are queued under
 * the mutex and delivered by the window thread, either in runOnWorkers' wait loop or through
 * deliverReports. requestStop sets an atomic flag that workers read through stopRequested.
 */
#include "core/base/JobGate.h"

#include <chrono>
#include <exception>

#include "core/base/UserPort.h"

namespace korvane {

namespace {

// How long the window thread waits for a worker's report before it lets events run again.
constexpr std::chrono::milliseconds kEventInterval{20};

}  // namespace

struct Job::State {
  // A report queued by a worker for the window thread.
  struct Report {
    bool isStatus = false;
    std::string text;
    int value = 0;
    int maximum = 0;
  };

  std::string name;
  UserPort* port = nullptr;
  // This is recorded at start, and each report is compared against it to choose between direct
  // delivery and the queue.
  std::thread::id windowThread;
  std::atomic<bool> stop{false};
  std::function<bool()> stopHandler;
  // This is copied from the gate at start, so a later setReportWaker does not reach a running job.
  std::shared_ptr<std::function<void()>> waker;

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Report> reports;  // under mutex
  int workersRunning = 0;       // under mutex

  void queue(Report report) {
    {
      std::lock_guard lock(mutex);
      // Only the latest position of the bar matters.
      if (!report.isStatus && !reports.empty() && !reports.back().isStatus)
        reports.back() = std::move(report);
      else
        reports.push_back(std::move(report));
    }
    // Waiters are woken so the window thread can deliver early. The waker is called outside the
    // lock.
    changed.notify_all();
    if (waker && *waker) (*waker)();
  }

  void deliver() {
    std::vector<Report> due;
    {
      std::lock_guard lock(mutex);
      // Swapping under the lock and delivering outside it lets workers keep queueing while the
      // port runs, and the report order is kept.
      due.swap(reports);
    }
    for (const Report& r : due) {
      if (r.isStatus)
        port->status(r.text);
      else
        port->progress(r.value, r.maximum);
    }
  }
};

Job::Job(JobGate& gate, std::shared_ptr<State> state) : gate_(&gate), state_(std::move(state)) {}

// The moved-from Job has no state, so its destructor does nothing.
Job::Job(Job&& other) noexcept : gate_(other.gate_), state_(std::move(other.state_)) {}

Job::~Job() {
  if (!state_) return;
  if (onWindowThread()) state_->deliver();
  gate_->finish(state_);
}

const std::string& Job::name() const {
  return state_->name;
}

bool Job::onWindowThread() const {
  return std::this_thread::get_id() == state_->windowThread;
}

void Job::status(std::string_view text) {
  // Delivering first makes older queued reports show before this one.
  if (onWindowThread()) {
    state_->deliver();
    state_->port->status(text);
  } else {
    state_->queue({true, std::string(text), 0, 0});
  }
}

void Job::progress(int value, int maximum) {
  if (onWindowThread()) {
    state_->deliver();
    state_->port->progress(value, maximum);
  } else {
    state_->queue({false, {}, value, maximum});
  }
}

void Job::showReady() {
  status("Ready...");
  progress(-1, -1);
}

bool Job::stopRequested() const {
  return state_->stop.load();
}

UserPort& Job::port() const {
  return *state_->port;
}

void Job::setStopHandler(std::function<bool()> handler) {
  state_->stopHandler = std::move(handler);
}

void Job::runOnWorkers(int workers, const std::function<void(int worker)>& work) {
  State& s = *state_;
  std::exception_ptr failure;
  std::mutex failureMutex;
  const auto keep = [&](std::exception_ptr e) {
    std::lock_guard lock(failureMutex);
    if (!failure) failure = std::move(e);
  };

  std::vector<std::thread> threads;
  {
    std::lock_guard lock(s.mutex);
    // The count is raised before any thread starts, so a fast worker cannot bring it to zero
    // early.
    s.workersRunning += workers;
  }
  for (int i = 0; i < workers; ++i) {
    try {
      // The threads use s, work and keep by reference, and all of them are joined before this
      // function returns.
      threads.emplace_back([&s, &work, &keep, i] {
        try {
          work(i);
        } catch (...) {
          keep(std::current_exception());
        }
        {
          std::lock_guard lock(s.mutex);
          --s.workersRunning;
        }
        s.changed.notify_all();
      });
    } catch (...) {
      // A thread that could not start: the others still end before the failure is told.
      keep(std::current_exception());
      std::lock_guard lock(s.mutex);
      // For example, with 4 workers where the thread with index 2 fails to start, 2 threads are
      // running and 4 - 2 = 2 is subtracted.
      s.workersRunning -= workers - i;
      break;
    }
  }

  while (true) {
    bool done = false;
    {
      std::unique_lock lock(s.mutex);
      // The wait lasts at most 20 ms and ends early when the last worker ends or a report arrives.
      // Events are then pumped so the window keeps responding.
      s.changed.wait_for(lock, kEventInterval,
                         [&s] { return s.workersRunning == 0 || !s.reports.empty(); });
      done = s.workersRunning == 0;
    }
    s.deliver();
    if (done) break;
    s.port->pumpEvents();
  }
  for (std::thread& t : threads) t.join();
  // This delivers reports queued in the workers' last moments.
  s.deliver();
  if (failure) std::rethrow_exception(failure);
}

std::optional<Job> JobGate::start(std::string name, UserPort& port) {
  // A second start while a job is running gets nullopt.
  if (running_) return std::nullopt;
  auto state = std::make_shared<Job::State>();
  state->name = std::move(name);
  state->port = &port;
  state->windowThread = std::this_thread::get_id();
  state->waker = waker_;
  running_ = state;
  return Job(*this, std::move(state));
}

std::string JobGate::running() const {
  return running_ ? running_->name : std::string();
}

bool JobGate::requestStop() {
  // Held here: the handler may let events run, during which the job can end.
  const std::shared_ptr<Job::State> state = running_;
  if (!state) return false;
  // Without a handler, the stop is always granted.
  const bool stop = state->stopHandler ? state->stopHandler() : true;
  if (stop) state->stop = true;
  return stop;
}

void JobGate::setReportWaker(std::function<void()> wake) {
  waker_ = std::make_shared<std::function<void()>>(std::move(wake));
}

void JobGate::deliverReports() {
  if (running_) running_->deliver();
}

void JobGate::finish(const std::shared_ptr<Job::State>& state) {
  // The gate is cleared only when this job is still the current one.
  if (running_ == state) running_.reset();
  if (ended_) ended_();
}

}  // namespace korvane
