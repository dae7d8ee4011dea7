#pragma once

namespace korvane {

// The hourglass pointer for the life of a scope (or until released), however the scope ends.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  // Back to the normal pointer now, before a message box for instance.
  void release();

 private:
  bool active_ = true;
};

}  // namespace korvane
