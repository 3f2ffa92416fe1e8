#include "content_server/content_server.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <thread>

#include "content_server/content_root.hpp"
#include "content_server/signing_service.hpp"
#include "content_server/url_signer.hpp"

namespace brindle::content_server {
namespace {

constexpr std::size_t kStreamChunkBytes = 64 * 1024;
constexpr const char* kStorePrefix = "/store/";

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void logLine(const httplib::Request& request, const httplib::Response& response) {
    static std::mutex mutex;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    // The path is printed only up to a limit and with control bytes replaced, so that a hostile
    // request cannot forge log lines.
    std::string path = request.path.substr(0, 200);
    for (char& c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    const std::string note = response.get_header_value("X-Brindle-Note");
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s %s %s %s %d %s\n", stamp, request.remote_addr.c_str(), request.method.c_str(),
                 path.c_str(), response.status, note.c_str());
}

void sendJson(httplib::Response& response, const SignAnswer& answer) {
    response.status = answer.status;
    response.set_header("X-Brindle-Note", answer.note);
    response.set_content(answer.json, "application/json");
}

void refuse(httplib::Response& response, int status, const char* note) {
    response.status = status;
    response.set_header("X-Brindle-Note", note);
    response.set_content(std::string(note) + "\n", "text/plain");
}

}  // namespace

struct ContentServer::State {
    State(const ServerConfig& config) : root(config.contentRoot), signer(config.signingSecret) {}

    ContentRoot root;
    UrlSigner signer;
    int listenSocket = -1;
    std::unique_ptr<SigningService> signing;
    httplib::Server http;
    std::thread thread;
};

ContentServer::ContentServer(ServerConfig config) : config_(std::move(config)) {}

ContentServer::~ContentServer() {
    stop();
}

std::string ContentServer::baseUrl() const {
    if (!config_.publicUrl.empty()) return config_.publicUrl;
    return "http://" + config_.host + ":" + std::to_string(port_);
}

Status<> ContentServer::start() {
    std::error_code ioError;
    if (!std::filesystem::is_directory(config_.contentRoot, ioError)) {
        return Error{"content root " + config_.contentRoot.string() + " is not a folder"};
    }
    if (config_.signingSecret.empty()) config_.signingSecret = randomSecret();
    state_ = std::make_unique<State>(config_);
    State& state = *state_;

    const int threads = config_.threads;
    state.http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    state.http.set_payload_max_length(config_.maxFormBytes);
    state.http.set_logger(logLine);
    // cpp-httplib listens with a backlog of 5, so a burst of new connections from many clients
    // would see dropped SYNs and one-second retransmit stalls. The socket is kept here (with the
    // address reuse cpp-httplib would set) so that its backlog can be raised once it is bound.
    state.http.set_socket_options([&state](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        state.listenSocket = socket;
    });

    port_ = config_.port == 0 ? state.http.bind_to_any_port(config_.host)
                              : (state.http.bind_to_port(config_.host, config_.port) ? config_.port : -1);
    if (port_ <= 0) {
        state_.reset();
        return Error{"cannot listen on " + config_.host + ":" + std::to_string(config_.port)};
    }
    if (state.listenSocket >= 0) ::listen(state.listenSocket, SOMAXCONN);
    state.signing = std::make_unique<SigningService>(config_, state.root, state.signer, baseUrl());

    state.http.Post(config_.signPath, [&state](const httplib::Request& request, httplib::Response& response) {
        sendJson(response, state.signing->answer(request.params, unixNow()));
    });
    state.http.Get(R"(/store/.+)", [&state](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.path.substr(std::string_view(kStorePrefix).size());
        const LinkCheck check = state.signer.check(path, request.get_param_value("expires"),
                                                   request.get_param_value("signature"), unixNow());
        if (check == LinkCheck::BadSignature) return refuse(response, 403, "bad signature");
        if (check == LinkCheck::Expired) return refuse(response, 403, "link expired");
        const Resolution found = state.root.resolve(path);
        if (found.status != Resolution::Status::Found) return refuse(response, 404, "not found");
        std::error_code error;
        const auto size = std::filesystem::file_size(found.file, error);
        auto file = std::make_shared<std::ifstream>(found.file, std::ios::binary);
        if (error || !*file) return refuse(response, 500, "unreadable");
        response.set_header("X-Brindle-Note", "served");
        response.set_content_provider(
            static_cast<size_t>(size), "application/octet-stream",
            [file](size_t offset, size_t length, httplib::DataSink& sink) {
                char buffer[kStreamChunkBytes];
                file->seekg(static_cast<std::streamoff>(offset));
                const auto wanted = static_cast<std::streamsize>(std::min(length, kStreamChunkBytes));
                file->read(buffer, wanted);
                const std::streamsize got = file->gcount();
                return got > 0 && sink.write(buffer, static_cast<size_t>(got));
            });
    });

    state.thread = std::thread([&state] { state.http.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!state.http.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!state.http.is_running()) {
        Error failure{"the listener on " + baseUrl() + " did not start"};
        stop();
        return failure;
    }
    return {};
}

void ContentServer::stop() {
    if (!state_) return;
    state_->http.stop();
    if (state_->thread.joinable()) state_->thread.join();
    state_.reset();
}

}  // namespace brindle::content_server
