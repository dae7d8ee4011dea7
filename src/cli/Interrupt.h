#pragma once

#include <csignal>

namespace korvane {

// Set by Ctrl+C while an InterruptStops is alive: long commands end at their next safe point.
inline volatile std::sig_atomic_t interrupted = 0;

// Ctrl+C taken as a stop request for as long as it lives, instead of ending the program.
class InterruptStops {
 public:
  InterruptStops() : previous_(std::signal(SIGINT, [](int) { interrupted = 1; })) {
    interrupted = 0;
  }
  ~InterruptStops() { std::signal(SIGINT, previous_); }
  InterruptStops(const InterruptStops&) = delete;
  InterruptStops& operator=(const InterruptStops&) = delete;

 private:
  void (*previous_)(int);
};

}  // namespace korvane
