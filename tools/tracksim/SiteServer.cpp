#include "SiteServer.h"

#include <httplib.h>

#include <chrono>

namespace korvane::tracksim {

SiteServer::SiteServer(const TrackSim& sim, std::optional<Date> today)
    : sim_(sim), today_(today), server_(std::make_unique<httplib::Server>()) {
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    const Page page = sim_.page(request.path, today_ ? *today_ : Date::today());
    response.status = page.status;
    response.set_content(page.body, page.contentType.c_str());
  });
}

SiteServer::~SiteServer() {
  stop();
}

bool SiteServer::bind(const std::string& host, int port) {
  if (port == 0) {
    port_ = server_->bind_to_any_port(host.c_str());
    return port_ > 0;
  }
  if (!server_->bind_to_port(host.c_str(), port)) return false;
  port_ = port;
  return true;
}

void SiteServer::run() {
  server_->listen_after_bind();
}

void SiteServer::start() {
  // The socket already listens after bind(), so clients may connect at once.
  thread_ = std::thread([this] { run(); });
}

void SiteServer::stop() {
  if (thread_.joinable()) {
    // A stop that comes before the accept loop has started would be lost.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace korvane::tracksim
