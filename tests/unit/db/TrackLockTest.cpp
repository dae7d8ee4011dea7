/*
 * Tests a per-track lock file. A second taker is refused and told the holder's program and
 * process, and a timed wait succeeds once the holder lets go. A holder killed by the system leaves
 * the lock free. The fixture's take helper always names the holder as the command-line program, so
 * a refusal in this process can be checked against its own process ID.
 */
#include "core/db/TrackLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

using namespace std::chrono_literals;

class TrackLockTest : public ::testing::Test {
 protected:
  // With the default zero wait, a refused attempt returns at once with the holder filled in
  // instead of the lock.
  TrackLock::Attempt take(std::chrono::milliseconds wait = {}) {
    return TrackLock::take(file_, "korvane-cli results fill", wait);
  }

  ScratchFolder folder_;
  std::filesystem::path file_ = folder_ / "Korvane Track 0.lock";
};

TEST_F(TrackLockTest, ASecondHolderIsRefusedAndToldWhoHasTheTrack) {
  auto first = take();
  ASSERT_TRUE(first.lock);
  const auto second = take();
  EXPECT_FALSE(second.lock);
  EXPECT_EQ(second.holder.text(),
            "korvane-cli results fill (process " + std::to_string(::getpid()) + ")");

  first.lock.reset();
  EXPECT_TRUE(take().lock) << "free again once the holder lets go";
}

TEST_F(TrackLockTest, AWaitGetsTheTrackWhenTheHolderLetsGo) {
  auto first = take();
  ASSERT_TRUE(first.lock);
  // Releases from another thread after 300 ms, so the 10 s wait below has to block first and then
  // succeed well inside its limit.
  std::thread release([&] {
    std::this_thread::sleep_for(300ms);
    first.lock.reset();
  });
  int toldWaiting = 0;
  const auto waited =
      TrackLock::take(file_, "Korvane", 10s, [&](const LockHolder&) { ++toldWaiting; });
  release.join();
  EXPECT_TRUE(waited.lock);
  // The waiting callback is told once for the whole wait, not on each retry.
  EXPECT_EQ(toldWaiting, 1);
}

TEST_F(TrackLockTest, AKilledHolderLeavesNoLock) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The child takes the lock, writes y or n on the pipe and then pauses, so only the kill ends it.
  // The parent reads that byte before testing, so it never checks before the child's take has run.
  const pid_t holder = fork();
  if (holder == 0) {
    auto attempt = take();
    const char said = attempt.lock ? 'y' : 'n';
    [[maybe_unused]] const auto n = write(ready[1], &said, 1);
    pause();
    _exit(0);
  }
  char said = 0;
  ASSERT_EQ(read(ready[0], &said, 1), 1);
  ASSERT_EQ(said, 'y');
  const auto whileHeld = take();
  EXPECT_FALSE(whileHeld.lock);
  // The recorded holder is the child, because the lock was taken after the fork.
  EXPECT_EQ(whileHeld.holder.processId, holder);

  // SIGKILL gives the child no chance to release anything, and waitpid makes sure it has exited
  // before the retry.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(take().lock) << "the system ended the lock with its process";
  close(ready[0]);
  close(ready[1]);
}

TEST_F(TrackLockTest, AnUnknownHolderIsAnotherProgram) {
  EXPECT_EQ(LockHolder{}.text(), "another program");
  // Holder file as read back: the program name on the first line, the process ID on the second.
  folder_.write("Korvane Track 0.lock", "Korvane\n4242\n");
  const LockHolder read = TrackLock::readHolder(file_);
  EXPECT_EQ(read.program, "Korvane");
  EXPECT_EQ(read.processId, 4242);
}

}  // namespace
}  // namespace korvane::testing
