// A cpp-httplib server on 127.0.0.1 and a free port, running on its own thread for one test.
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace brindle::web::testing {

class LocalHttpServer {
  public:
    LocalHttpServer() = default;
    ~LocalHttpServer() { stop(); }

    httplib::Server& server() { return server_; }

    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace brindle::web::testing
