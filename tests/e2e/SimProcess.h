/*
 * Starts the simulator as a child by fork and exec, with its stdout sent into a pipe. The
 * constructor reads one line from the pipe and keeps the URL as host(). The destructor sends
 * SIGTERM and waits for the child. Copying is deleted so that only one object signals and reaps
 * the child.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace korvane::testing {

// The simulated track site as its own process on a free loopback port, stopped at the end.
class SimProcess {
 public:
  SimProcess(const std::string& today, int seed = 1) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      // The child's stdout now feeds the pipe, so its first printed line reaches the parent.
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string exe = std::string(KORVANE_BIN_DIR) + "/korvane-tracksim";
      const std::string seedText = std::to_string(seed);
      execl(exe.c_str(), exe.c_str(), "--port", "0", "--today", today.c_str(), "--seed",
            seedText.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[512] = {0};
    // Only the first line is read, at most 511 characters, and the pipe is closed afterwards.
    if (!in || !std::fgets(line, sizeof line, in))
      throw std::runtime_error("simulator did not start");
    std::fclose(in);
    const std::string text = line;
    const auto at = text.find("http://");
    const auto end = text.find(' ', at);
    host_ = text.substr(at, end - at);
  }
  ~SimProcess() {
    // pid_ is positive only in the parent after a successful fork.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // "http://127.0.0.1:PORT"
  const std::string& host() const { return host_; }

 private:
  pid_t pid_ = -1;
  std::string host_;
};

}  // namespace korvane::testing
