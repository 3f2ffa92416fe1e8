/*
 * Serves signing forms and signed file downloads over libmicrohttpd. start() binds the socket,
 * completes config_, builds the State that the daemon's threads share and then starts the daemon.
 * Each request enters handle() several times: first with the headers, then once per piece of body,
 * and finally to be answered by sign() or serve(). Answers go through reply(), which queues the
 * response and logs the line. An Exchange carries the request's data between those calls and is
 * freed by the completion callback.
 */
#include "content_server/content_server.hpp"

#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

#include "content_server/content_root.hpp"
#include "content_server/form_body.hpp"
#include "content_server/http_range.hpp"
#include "content_server/request_log.hpp"
#include "content_server/signing_service.hpp"
#include "content_server/url_signer.hpp"

namespace brindle::content_server {
namespace {

constexpr std::string_view kStorePrefix = "/store/";
// Per-connection buffer for the request line, the headers and read-ahead: a request whose
// headers do not fit is refused by the HTTP layer.
constexpr std::size_t kConnectionMemoryBytes = 32 * 1024;

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What one request has gathered between the calls the HTTP layer makes for it.
struct Exchange {
    std::uint64_t received = 0;  // body bytes, of any request
    std::string form;            // the body of a signing request
};

// Gives the numeric address for the log, or "-" when it cannot be found. NI_NUMERICHOST avoids a
// reverse DNS lookup, which would hold up the thread and its other connections.
std::string clientAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info == nullptr || info->client_addr == nullptr) return "-";
    const sockaddr* address = info->client_addr;
    const socklen_t length = address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    char host[NI_MAXHOST];
    if (::getnameinfo(address, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return "-";
    return host;
}

// A missing value and an empty one both come back as an empty view. The view points into memory
// the HTTP layer keeps for the request, so it must not be stored beyond it.
std::string_view argument(MHD_Connection* connection, MHD_ValueKind kind, const char* name) {
    const char* value = MHD_lookup_connection_value(connection, kind, name);
    return value != nullptr ? std::string_view(value) : std::string_view{};
}

bool hasArgument(MHD_Connection* connection, const char* name) {
    return MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, name) != nullptr;
}

// The text is copied because callers pass temporaries that are gone before the response is sent.
// The result may be null; reply() handles that, but a caller adding headers must check first.
MHD_Response* textResponse(const std::string& text, const char* type) {
    MHD_Response* response =
        MHD_create_response_from_buffer(text.size(), const_cast<char*>(text.data()), MHD_RESPMEM_MUST_COPY);
    if (response != nullptr) MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
    return response;
}

// A listening socket bound before the HTTP layer starts, so that the port (for port 0) and with
// it the link base are known before the first request can arrive.
Result<int> listenOn(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0)
        return Error{"cannot resolve the listening address " + host};
    // Only the first resolved address is used, so a host name with several addresses is served on
    // one of them.
    const int socket = ::socket(addresses->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    // SO_REUSEADDR lets a restarted server bind while connections of the previous run linger in
    // TIME_WAIT. The && chain stops at the first failing call.
    const bool listening =
        socket >= 0 && ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
        ::bind(socket, addresses->ai_addr, addresses->ai_addrlen) == 0 && ::listen(socket, SOMAXCONN) == 0;
    ::freeaddrinfo(addresses);
    if (!listening) {
        const std::string reason = std::strerror(errno);
        if (socket >= 0) ::close(socket);
        return Error{"cannot listen on " + host + ":" + std::to_string(port) + ": " + reason};
    }
    return socket;
}

// Asks the kernel for the port, since a configured port of 0 lets the system choose one. The
// address holds it in network byte order, hence ntohs.
int boundPort(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port)
                                         : ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

}  // namespace

// What the request threads work on while the server runs. It is handed to the daemon as a raw
// pointer, so it must stay alive until the daemon has stopped.
struct ContentServer::State {
    State(const ServerConfig& settings)
        : config(settings), root(settings.contentRoot), signer(settings.signingSecret) {}

    MHD_Result handle(MHD_Connection* connection, const char* url, const char* method, const char* upload,
                      std::size_t* uploadSize, void** context);
    MHD_Result sign(MHD_Connection* connection, const char* method, std::string_view path,
                    Exchange& exchange);
    MHD_Result serve(MHD_Connection* connection, const char* method, std::string_view path);
    MHD_Result reply(MHD_Connection* connection, const char* method, std::string_view path, int status,
                     MHD_Response* response, std::string_view note);
    MHD_Result refuse(MHD_Connection* connection, const char* method, std::string_view path, int status,
                      const char* note);

    // Refers to ContentServer::config_, so that object must outlive the State and should not
    // change while requests are running.
    const ServerConfig& config;
    ContentRoot root;
    UrlSigner signer;
    // Created by start() after the State itself, because it is given root and signer.
    std::unique_ptr<SigningService> signing;
    MHD_Daemon* daemon = nullptr;
};

// Returns MHD_YES to go on with the request and MHD_NO to have the connection closed. *context is
// null on the first call and holds the Exchange on later ones.
MHD_Result ContentServer::State::handle(MHD_Connection* connection, const char* url, const char* method,
                                        const char* upload, std::size_t* uploadSize, void** context) {
    const std::string_view path(url);
    const bool isSign = path == config.signPath;
    if (*context == nullptr) {
        // The first call, with the headers only. A signing request that must be refused is refused
        // before its body is read (the connection then closes); everything else is answered on a
        // later call, once the request is complete, which keeps the connection open for the next.
        if (isSign && std::strcmp(method, MHD_HTTP_METHOD_POST) == 0) {
            // The key and the app belong in the form body: proxies and access logs keep query strings.
            if (hasArgument(connection, "key") || hasArgument(connection, "app"))
                return refuse(connection, method, path, 400, "credentials in the query");
            // Without a Content-Length the view is empty, from_chars leaves declared at 0 and the
            // request passes; the running count in received then enforces the limit. A number too
            // large for 64 bits is refused as too large.
            const std::string_view length =
                argument(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            std::uint64_t declared = 0;
            const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), declared);
            if (error == std::errc::result_out_of_range || declared > config.maxFormBytes)
                return refuse(connection, method, path, 413, "form too large");
        }
        *context = new Exchange;
        return MHD_YES;
    }
    Exchange& exchange = *static_cast<Exchange*>(*context);
    if (*uploadSize > 0) {
        // A body longer than announced, or sent in chunks without a length, is cut off here; only
        // the signing form is kept.
        exchange.received += *uploadSize;
        // The connection is dropped here without a response or a log line, since reply() is not
        // involved. A body of exactly maxFormBytes still passes.
        if (exchange.received > config.maxFormBytes) return MHD_NO;
        if (isSign) exchange.form.append(upload, *uploadSize);
        *uploadSize = 0;
        // Zeroing *uploadSize reported the whole piece as consumed; otherwise the HTTP layer would
        // offer it again.
        return MHD_YES;
    }
    // HEAD takes the same path as GET and gets the same headers; the HTTP layer leaves out the
    // body.
    const bool isGet =
        std::strcmp(method, MHD_HTTP_METHOD_GET) == 0 || std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
    if (isSign) {
        if (std::strcmp(method, MHD_HTTP_METHOD_POST) != 0)
            return refuse(connection, method, path, 405, "method not allowed");
        return sign(connection, method, path, exchange);
    }
    // The path is judged before the method, so a POST to an unknown path gets 404 and a POST under
    // /store/ gets 405.
    if (!path.starts_with(kStorePrefix)) return refuse(connection, method, path, 404, "not found");
    if (!isGet) return refuse(connection, method, path, 405, "method not allowed");
    return serve(connection, method, path);
}

MHD_Result ContentServer::State::sign(MHD_Connection* connection, const char* method, std::string_view path,
                                      Exchange& exchange) {
    // An empty body is a valid form without fields, so it reaches the signing service instead of
    // being refused here.
    const std::optional<Form> form = parseForm(exchange.form);
    if (!form) return refuse(connection, method, path, 400, "malformed form");
    const SignAnswer answer = signing->answer(*form, unixNow());
    return reply(connection, method, path, answer.status, textResponse(answer.json, "application/json"),
                 answer.note);
}

MHD_Result ContentServer::State::serve(MHD_Connection* connection, const char* method,
                                       std::string_view path) {
    // "/store/a/b.ogg" becomes "a/b.ogg", the form that both the signature check and the content
    // root take.
    const std::string_view relative = path.substr(kStorePrefix.size());
    // The link is checked before the file system is touched, so a request without a valid link
    // cannot find out which files exist.
    const LinkCheck check = signer.check(relative, argument(connection, MHD_GET_ARGUMENT_KIND, "expires"),
                                         argument(connection, MHD_GET_ARGUMENT_KIND, "signature"), unixNow());
    if (check == LinkCheck::BadSignature) return refuse(connection, method, path, 403, "bad signature");
    if (check == LinkCheck::Expired) return refuse(connection, method, path, 403, "link expired");
    const Resolution found = root.resolve(relative);
    // Invalid names and missing files get the same 404.
    if (found.status != Resolution::Status::Found) return refuse(connection, method, path, 404, "not found");
    const int file = ::open(found.file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // The size is read from the open descriptor, so it belongs to the file being sent even if the
    // path is replaced meanwhile.
    if (file < 0 || ::fstat(file, &info) != 0) {
        if (file >= 0) ::close(file);
        return refuse(connection, method, path, 500, "unreadable");
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const ByteRange range = parseRange(argument(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_RANGE), size);
    // No response owns the descriptor yet, so it has to be closed by hand on this path.
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
        ::close(file);
        MHD_Response* response = textResponse("", "text/plain");
        if (response != nullptr)
            MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_RANGE,
                                    ("bytes */" + std::to_string(size)).c_str());
        return reply(connection, method, path, 416, response, "range not satisfiable");
    }
    const bool part = range.kind == ByteRange::Kind::Part;
    const std::uint64_t first = part ? range.first : 0;
    // range.last is inclusive: first 100 and last 199 make 100 bytes.
    const std::uint64_t length = part ? range.last - range.first + 1 : size;
    // The response owns the descriptor and sends the file from it in pieces (sendfile where it can).
    MHD_Response* response = MHD_create_response_from_fd_at_offset64(length, file, first);
    // Without a response nothing has taken over the descriptor, so it is still closed here.
    if (response == nullptr) {
        ::close(file);
        return refuse(connection, method, path, 500, "unreadable");
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/octet-stream");
    MHD_add_response_header(response, MHD_HTTP_HEADER_ACCEPT_RANGES, "bytes");
    // For bytes 100 to 199 of a 5000-byte file the header reads "bytes 100-199/5000".
    if (part) {
        const std::string contentRange = "bytes " + std::to_string(range.first) + "-" +
                                         std::to_string(range.last) + "/" + std::to_string(size);
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_RANGE, contentRange.c_str());
    }
    return reply(connection, method, path, part ? 206 : 200, response, part ? "served part" : "served");
}

// Takes over the response: callers must not use or destroy it afterwards. A null response closes
// the connection and leaves no log line.
MHD_Result ContentServer::State::reply(MHD_Connection* connection, const char* method, std::string_view path,
                                       int status, MHD_Response* response, std::string_view note) {
    if (response == nullptr) return MHD_NO;
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned int>(status), response);
    // A queued response keeps its own reference, so this gives up only the caller's. It is needed
    // after a failed queueing too, or the response and its file descriptor would leak.
    MHD_destroy_response(response);
    // Logged when the answer is queued, not when the transfer ends, so a download broken off
    // midway still shows its status.
    const std::string line = requestLine(clientAddress(connection), method, path, status, note);
    if (config.requestLog)
        config.requestLog(line);
    else
        writeRequestLineToStderr(line);
    return queued;
}

// The note goes both to the client as the body and to the log, so it must hold nothing the client
// should not read.
MHD_Result ContentServer::State::refuse(MHD_Connection* connection, const char* method, std::string_view path,
                                        int status, const char* note) {
    return reply(connection, method, path, status, textResponse(std::string(note) + "\n", "text/plain"),
                 note);
}

ContentServer::ContentServer(ServerConfig config) : config_(std::move(config)) {}

// The daemon's threads reach config_ through the State, so they must end before the members are
// destroyed.
ContentServer::~ContentServer() {
    stop();
}

// Without a public URL the result depends on port_, which start() sets; before that it ends in
// ":0".
std::string ContentServer::baseUrl() const {
    if (!config_.publicUrl.empty()) return config_.publicUrl;
    return "http://" + config_.host + ":" + std::to_string(port_);
}

Status<> ContentServer::start() {
    // Compares the key itself with the default one, so passing the built-in key explicitly is
    // refused as well.
    if (config_.accessKey == ServerConfig{}.accessKey && !config_.allowDefaultKey) {
        return Error{"no access key is set: pass --key KEY or set " + std::string(kAccessKeyVariable) +
                     " (--allow-default-key runs with the built-in development key)"};
    }
    std::error_code ioError;
    if (!std::filesystem::is_directory(config_.contentRoot, ioError)) {
        return Error{"content root " + config_.contentRoot.string() + " is not a folder"};
    }
    Result<int> listening = listenOn(config_.host, config_.port);
    if (!listening) return listening.status();
    port_ = boundPort(listening.value());
    // Must come before the State, whose constructor builds the signer from this secret. A
    // generated secret stays in config_, so a later start() of the same object reuses it.
    if (config_.signingSecret.empty()) config_.signingSecret = randomSecret();
    state_ = std::make_unique<State>(config_);
    // baseUrl() needs port_, which is why the socket was bound first.
    state_->signing = std::make_unique<SigningService>(config_, state_->root, state_->signer, baseUrl());

    // Captures nothing, so it converts to the plain function pointer the C library expects; the
    // State arrives through self.
    const auto dispatch = [](void* self, MHD_Connection* connection, const char* url, const char* method,
                             const char*, const char* upload, std::size_t* uploadSize, void** context) {
        return static_cast<State*>(self)->handle(connection, url, method, upload, uploadSize, context);
    };
    // Runs for aborted requests too, so a form that was only partly received is freed as well.
    const auto finished = [](void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
        delete static_cast<Exchange*>(*context);
        *context = nullptr;
    };
    // MHD_start_daemon is variadic and would receive the lambda object itself; the typed variable
    // forces the conversion to a function pointer.
    MHD_RequestCompletedCallback onFinished = finished;
    MHD_AccessHandlerCallback onRequest = dispatch;
    // The port argument is 0 because the bound socket is passed as an option. Option values are
    // cast to the exact types the library reads, since a variadic call converts nothing to fit.
    state_->daemon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD, 0, nullptr, nullptr, onRequest, state_.get(), MHD_OPTION_LISTEN_SOCKET,
        listening.value(), MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned int>(config_.threads),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned int>(config_.maxConnections),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned int>(config_.maxConnectionsPerAddress),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned int>(config_.idleTimeout.count()),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemoryBytes, MHD_OPTION_NOTIFY_COMPLETED, onFinished,
        nullptr, MHD_OPTION_END);
    if (state_->daemon == nullptr) {
        ::close(listening.value());
        state_.reset();
        return Error{"the HTTP server on " + baseUrl() + " did not start"};
    }
    return {};
}

// The daemon stops before the State goes, because its threads still use it. A second call, or one
// without a successful start(), does nothing.
void ContentServer::stop() {
    if (!state_) return;
    if (state_->daemon != nullptr) MHD_stop_daemon(state_->daemon);
    state_.reset();
}

}  // namespace brindle::content_server
