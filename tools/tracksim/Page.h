#pragma once

#include <string>

namespace korvane::tracksim {

// A response of the simulated site.
struct Page {
  int status = 404;
  std::string contentType;
  std::string body;  // Windows-1252 bytes
};

}  // namespace korvane::tracksim
