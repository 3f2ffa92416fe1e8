// Load run of brindle-content-server: starts the server on loopback over a folder of generated
// files, then runs many concurrent clients that each ask for a signed link and download the file
// behind it, checking every body's SHA-256. Meanwhile `--idle N` connections are held open without
// sending a byte, spread over the source addresses 127.0.0.2, 127.0.0.3, ... (`--idle-per-address`
// each, so that they look like many clients) and reopened whenever the server drops one. Prints
// throughput, latency percentiles and the failed and corrupt counts. Not run by CTest.
//
//   content_server_load_run [--clients 200] [--duration 30] [--server-threads 64] [--idle 0]
//                           [--idle-per-address 100] [--url http://127.0.0.1:PORT]
// bench/content_server/split_run.sh runs it against a server process on cores of its own.
// With --url the run targets a server already running there (which must accept the built-in
// development key) instead of starting one over generated files; it then asks for the generated
// files' paths, so that server's root must hold the same files: run once without --url first and
// point the other server at the folder printed as "content root" (kept with --keep-content).
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/command_line/command_line.hpp"
#include "content_server/content_server.hpp"
#include "desktop/backends/bundle/sha256.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kKey = "_Rb3mQw7TzLx2VnHc9PdKs4YgFj6WuNae";

struct Options {
    int clients = 200;
    int seconds = 30;
    int serverThreads = 64;
    int idle = 0;
    int idlePerAddress = 100;
    std::string url;  // an external server, else one is started here
    bool keepContent = false;
    std::string contentRoot;  // where to write the files (default: a fresh temporary folder)
};

struct ContentFile {
    std::string path;
    std::string sha256;
};

struct Tally {
    std::vector<double> signMs;
    std::vector<double> downloadMs;
    long failed = 0;
    long corrupt = 0;
    std::map<int, long> errors;  // transport failures by cpp-httplib error code
};

brindle::cli::CommandLine commandLine(Options& o) {
    using brindle::cli::integerIn;
    using brindle::cli::value;
    return {
        .program = "content_server_load_run",
        .usage = {"[options]"},
        .about =
            "Many clients ask brindle-content-server for signed links and download the files behind\n"
            "them, with idle connections held open meanwhile; prints throughput and latencies.",
        .options =
            {
                value("--clients", "N", "concurrent clients (default 200)", integerIn(1, 100000, o.clients)),
                value("--duration", "SECS", "how long the clients run (default 30)",
                      integerIn(1, 86400, o.seconds)),
                value("--server-threads", "N", "the in-process server's threads (default 64)",
                      integerIn(1, 1024, o.serverThreads)),
                value("--idle", "N", "idle connections held open (default 0)", integerIn(0, 1000000, o.idle)),
                value("--idle-per-address", "N", "idle connections from one source address (default 100)",
                      integerIn(1, 100000, o.idlePerAddress)),
                value("--url", "URL", "a server already running there, instead of one started here",
                      [&o](const std::string& v) -> brindle::Status<> {
                          if (!brindle::cli::isHttpUrl(v, false))
                              return brindle::Error{"takes http://HOST[:PORT]"};
                          o.url = v;
                          return {};
                      }),
                value("--content-root", "DIR",
                      "where the files are written (default: a fresh temporary folder)",
                      brindle::cli::into(o.contentRoot)),
                brindle::cli::flag("--keep-content", "keep the written files after the run", o.keepContent),
            },
    };
}

// Files of the sizes the app fetches: small stories up to a voice pack of about a megabyte.
std::vector<ContentFile> makeContent(const fs::path& root) {
    std::mt19937 random(7);
    std::vector<ContentFile> files;
    const std::pair<const char*, std::size_t> plan[] = {{"story/1_fox", 16 << 10},
                                                        {"story/2_hen", 64 << 10},
                                                        {"vo/english_vo", 256 << 10},
                                                        {"vo/arabic_vo", 1 << 20}};
    for (const auto& [path, size] : plan) {
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        files.push_back({path, brindle::bundle::sha256Hex(bytes)});
    }
    return files;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Thousands of sockets on both ends of loopback need more descriptors than the usual soft limit.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// A connection from 127.0.0.<2 + index / perAddress> that never sends anything; -1 when refused.
int openIdle(int port, int index, int perAddress) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + static_cast<std::uint32_t>(index / perAddress));
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct IdleTally {
    int opened = 0;     // connected at the start
    long reopened = 0;  // connections the server dropped (idle deadline, limits) and were reopened
};

// Holds `count` idle connections until `end`, reopening each one the server closes.
void holdIdle(int port, const Options& options, Clock::time_point end, IdleTally& tally) {
    std::vector<pollfd> sockets(static_cast<std::size_t>(options.idle));
    for (int i = 0; i < options.idle; ++i) {
        sockets[static_cast<std::size_t>(i)] = {openIdle(port, i, options.idlePerAddress), POLLIN, 0};
        if (sockets[static_cast<std::size_t>(i)].fd >= 0) ++tally.opened;
    }
    while (Clock::now() < end) {
        ::poll(sockets.data(), sockets.size(), 100);
        for (std::size_t i = 0; i < sockets.size(); ++i) {
            pollfd& socket = sockets[i];
            if (socket.fd >= 0 && socket.revents == 0) continue;
            if (socket.fd >= 0) {
                ::close(socket.fd);
                ++tally.reopened;
            }
            socket.fd = openIdle(port, static_cast<int>(i), options.idlePerAddress);
            socket.revents = 0;
        }
    }
    for (const pollfd& socket : sockets)
        if (socket.fd >= 0) ::close(socket.fd);
}

void runClient(const std::string& host, int port, const std::vector<ContentFile>& files,
               Clock::time_point end, unsigned seed, Tally& tally) {
    std::mt19937 random(seed);
    httplib::Client client(host, port);
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
    std::string received;
    received.reserve(2 << 20);  // the largest file fits
    while (Clock::now() < end) {
        const ContentFile& file = files[random() % files.size()];
        const httplib::Params form{{"app", "BrindleAR"},
                                   {"version", "V3"},
                                   {"device", "Android"},
                                   {"filepath", file.path},
                                   {"key", kKey}};
        auto start = Clock::now();
        const auto signing = client.Post("/api/v2/getFileSignedUrl", form);
        tally.signMs.push_back(millisecondsSince(start));
        if (!signing || signing->status != 200) {
            if (!signing) ++tally.errors[static_cast<int>(signing.error())];
            ++tally.failed;
            continue;
        }
        const auto answer = nlohmann::json::parse(signing->body, nullptr, false);
        const std::string url = answer.is_object() ? answer["data"][0].value("url", "") : "";
        const auto target = url.find("/store/");
        if (target == std::string::npos) {
            ++tally.failed;
            continue;
        }
        start = Clock::now();
        // Into a buffer the client keeps: growing a fresh megabyte string for every download made
        // the load generator, not the server, the busiest thing on the machine.
        received.clear();
        const auto body = client.Get(url.substr(target), [&received](const char* data, std::size_t length) {
            received.append(data, length);
            return true;
        });
        tally.downloadMs.push_back(millisecondsSince(start));
        if (!body || body->status != 200) {
            if (!body) ++tally.errors[static_cast<int>(body.error())];
            ++tally.failed;
            continue;
        }
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(received.data()),
                                                  received.size());
        if (brindle::bundle::sha256Hex(bytes) != file.sha256) ++tally.corrupt;
    }
}

double percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

void printLatency(const char* what, std::vector<double> values) {
    std::printf("%-10s %8zu requests  p50 %7.2f ms  p95 %7.2f ms  p99 %7.2f ms\n", what, values.size(),
                percentile(values, 0.50), percentile(values, 0.95), percentile(values, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const brindle::cli::CommandLine line = commandLine(options);
    const brindle::cli::Parsed parsed =
        brindle::cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    if (!parsed.operands.empty())
        return brindle::cli::usageError(line, "unexpected argument '" + parsed.operands[0] + "'", std::cerr);
    raiseOpenFileLimit();
    const fs::path root =
        !options.contentRoot.empty()
            ? fs::path(options.contentRoot)
            : fs::temp_directory_path() / ("brindle_load_run_" + std::to_string(::getpid()));
    if (options.contentRoot.empty()) fs::remove_all(root);
    const std::vector<ContentFile> files = makeContent(root);

    brindle::content_server::ServerConfig config;
    config.port = 0;
    config.contentRoot = root;
    config.threads = options.serverThreads;
    config.allowDefaultKey = true;
    // The per-request log would dominate the run.
    config.requestLog = [](std::string_view) {};
    brindle::content_server::ContentServer server(config);
    std::string host = "127.0.0.1";
    int port = 0;
    if (options.url.empty()) {
        if (brindle::Status<> started = server.start(); !started) {
            std::fprintf(stderr, "cannot start the server: %s\n", started.error().message.c_str());
            return 1;
        }
        port = server.port();
    } else {
        std::string address = options.url.substr(
            options.url.find("://") == std::string::npos ? 0 : options.url.find("://") + 3);
        address = address.substr(0, address.find('/'));
        host = address.substr(0, address.rfind(':'));
        port =
            address.find(':') == std::string::npos ? 80 : std::atoi(address.c_str() + address.rfind(':') + 1);
    }
    std::fprintf(
        stderr, "load run: %d clients for %d s against %s:%d (%s), %d idle connections, content root %s\n",
        options.clients, options.seconds, host.c_str(), port,
        options.url.empty() ? ("in-process, " + std::to_string(options.serverThreads) + " threads").c_str()
                            : "external",
        options.idle, root.c_str());

    std::vector<Tally> tallies(static_cast<std::size_t>(options.clients));
    IdleTally idle;
    const auto idleEnd = Clock::now() + std::chrono::seconds(options.seconds) + std::chrono::seconds(2);
    std::jthread idleHolder;
    if (options.idle > 0) {
        idleHolder = std::jthread(holdIdle, port, std::cref(options), idleEnd, std::ref(idle));
        // The idle connections are all open before the clients start.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const auto started = Clock::now();
    const auto end = started + std::chrono::seconds(options.seconds);
    {
        std::vector<std::jthread> clients;
        for (int i = 0; i < options.clients; ++i)
            clients.emplace_back(runClient, std::cref(host), port, std::cref(files), end,
                                 static_cast<unsigned>(i + 1),
                                 std::ref(tallies[static_cast<std::size_t>(i)]));
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    if (idleHolder.joinable()) idleHolder.join();
    server.stop();
    if (options.idle > 0)
        std::printf("idle connections: %d of %d opened, %ld dropped by the server and reopened\n",
                    idle.opened, options.idle, idle.reopened);

    Tally total;
    for (Tally& tally : tallies) {
        total.signMs.insert(total.signMs.end(), tally.signMs.begin(), tally.signMs.end());
        total.downloadMs.insert(total.downloadMs.end(), tally.downloadMs.begin(), tally.downloadMs.end());
        total.failed += tally.failed;
        total.corrupt += tally.corrupt;
        for (const auto& [code, count] : tally.errors) total.errors[code] += count;
    }
    const std::size_t requests = total.signMs.size() + total.downloadMs.size();
    std::printf("elapsed %.1f s, %zu requests, %.0f requests/s\n", elapsed, requests,
                static_cast<double>(requests) / elapsed);
    printLatency("signing", total.signMs);
    printLatency("download", total.downloadMs);
    std::vector<double> all = total.signMs;
    all.insert(all.end(), total.downloadMs.begin(), total.downloadMs.end());
    printLatency("all", all);
    std::printf("failed %ld, corrupt %ld\n", total.failed, total.corrupt);
    for (const auto& [code, count] : total.errors)
        std::printf("  %ld transport failures: %s\n", count,
                    httplib::to_string(static_cast<httplib::Error>(code)).c_str());
    if (!options.keepContent) fs::remove_all(root);
    return total.failed == 0 && total.corrupt == 0 ? 0 : 1;
}
