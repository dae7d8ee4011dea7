#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "core/app/PrepareHome.h"
#include "core/base/AppPaths.h"

namespace korvane::testing {

// An application home of its own in a temporary folder, prepared from the built install
// (templates, settings, help) and removed afterwards.
class TestHome {
 public:
  TestHome() : paths_(makeFolder()) { prepareHome(paths_, KORVANE_BIN_DIR); }
  ~TestHome() {
    std::error_code ignored;
    std::filesystem::remove_all(paths_.home(), ignored);
  }
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  const AppPaths& paths() const { return paths_; }

 private:
  static std::filesystem::path makeFolder() {
    static std::atomic<int> counter{0};
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("korvane-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }

  AppPaths paths_;
};

}  // namespace korvane::testing
