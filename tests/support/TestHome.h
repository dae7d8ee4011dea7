#pragma once

#include "core/app/PrepareHome.h"
#include "core/base/AppPaths.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {

// An application home of its own in a scratch folder, prepared from the built install
// (templates, settings, help) and removed afterwards.
class TestHome {
 public:
  TestHome() : paths_(folder_.path()) { prepareHome(paths_, KORVANE_BIN_DIR); }
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  const AppPaths& paths() const { return paths_; }

 private:
  ScratchFolder folder_;
  AppPaths paths_;
};

}  // namespace korvane::testing
