#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Date.h"
#include "TrackSim.h"

namespace httplib {
class Server;
}

namespace korvane::tracksim {

// The simulated site over HTTP: every track's paths on one port. Without a fixed "today" each
// request takes the machine's date.
class SiteServer {
 public:
  SiteServer(const TrackSim& sim, std::optional<Date> today);
  ~SiteServer();
  SiteServer(const SiteServer&) = delete;
  SiteServer& operator=(const SiteServer&) = delete;

  // Binds the address; port 0 takes any free port. False when the address cannot be bound.
  bool bind(const std::string& host, int port);
  int port() const { return port_; }
  // Serves until stop(); blocking.
  void run();
  // Serves on a thread of its own.
  void start();
  void stop();

 private:
  const TrackSim& sim_;
  std::optional<Date> today_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace korvane::tracksim
