// Load run of brindle-content-server: starts the server on loopback over a folder of generated
// files, then runs many concurrent clients that each ask for a signed link and download the file
// behind it, checking every body's SHA-256. Prints throughput, latency percentiles and the
// failed and corrupt counts. Not run by CTest.
//
//   content_server_load_run [--clients 200] [--duration 30] [--server-threads 64]
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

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

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::max(1, std::atoi(argv[i + 1]));
        if (name == "--clients") options.clients = value;
        if (name == "--duration") options.seconds = value;
        if (name == "--server-threads") options.serverThreads = value;
    }
    return options;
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

void runClient(int port, const std::vector<ContentFile>& files, Clock::time_point end, unsigned seed,
               Tally& tally) {
    std::mt19937 random(seed);
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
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
        const auto body = client.Get(url.substr(target).c_str());
        tally.downloadMs.push_back(millisecondsSince(start));
        if (!body || body->status != 200) {
            if (!body) ++tally.errors[static_cast<int>(body.error())];
            ++tally.failed;
            continue;
        }
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body->body.data()),
                                                  body->body.size());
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
    const Options options = parseOptions(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("brindle_load_run_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::vector<ContentFile> files = makeContent(root);

    brindle::content_server::ServerConfig config;
    config.port = 0;
    config.contentRoot = root;
    config.threads = options.serverThreads;
    brindle::content_server::ContentServer server(config);
    if (brindle::Status<> started = server.start(); !started) {
        std::fprintf(stderr, "cannot start the server: %s\n", started.error().message.c_str());
        return 1;
    }
    std::fprintf(stderr, "load run: %d clients for %d s against %s (%d server threads)\n", options.clients,
                 options.seconds, server.baseUrl().c_str(), options.serverThreads);
    // The per-request log would dominate the run; it goes to a file beside the content.
    const std::string logPath = (root / "requests.log").string();
    std::fflush(stderr);
    FILE* const savedStderr = std::freopen(logPath.c_str(), "w", stderr);

    std::vector<Tally> tallies(static_cast<std::size_t>(options.clients));
    const auto started = Clock::now();
    const auto end = started + std::chrono::seconds(options.seconds);
    {
        std::vector<std::jthread> clients;
        for (int i = 0; i < options.clients; ++i)
            clients.emplace_back(runClient, server.port(), std::cref(files), end,
                                 static_cast<unsigned>(i + 1),
                                 std::ref(tallies[static_cast<std::size_t>(i)]));
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    server.stop();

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
    if (savedStderr != nullptr) std::fclose(savedStderr);
    fs::remove_all(root);
    return total.failed == 0 && total.corrupt == 0 ? 0 : 1;
}
