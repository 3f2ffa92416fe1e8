/*
 * Runs requests on one worker thread per client and passes the answers back through a
 * mutex-guarded queue. `submit` and `cancel` only record what is wanted and wake the worker; its
 * loop takes those lists, starts or aborts transfers, drives libcurl and calls `deliver` for each
 * finished one. `poll` then collects the answers. An id keeps its progress entry from `submit`
 * until `poll` takes its answer, and the other methods use that entry to tell whether the id is
 * known.
 */
#include "web_client.hpp"

#include <curl/curl.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "curl_transfer.hpp"
#include "local_url.hpp"

namespace brindle::web {
namespace {

// libcurl's global setup must precede other libcurl use, and several clients may be created, so
// the first one does it for the whole process.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebResponse abortedResponse(const std::string& url) {
    return WebResponse{
        WebResultKind::ConnectionError, ConnectionProblem::Aborted, 0, {}, url + ": request aborted"};
}

}  // namespace

// Shared state lives under `mutex`; the multi handle and the transfers belong to the thread.
struct WebClient::Worker {
    explicit Worker(WebClientSettings s) : settings(std::move(s)) {
        initialiseCurlOnce();
        multi = curl_multi_init();
        // Started in the constructor body, when `multi` is set and the members declared after
        // `thread`, such as the mutex, are already constructed. `run` uses them at once.
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            // The lock is released before the join, because the worker needs the same mutex to see
            // `stopping`. The wakeup spares the join from waiting out the poll timeout, and the
            // multi handle is freed only once the thread has ended.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void run() {
        std::map<RequestId, std::unique_ptr<CurlTransfer>> active;
        while (true) {
            std::deque<std::pair<RequestId, WebRequest>> started;
            std::vector<RequestId> cancelled;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Swapping empties the shared lists quickly and lets the work below run unlocked.
                // `start` and `deliver` lock the mutex themselves, so holding it here would
                // deadlock.
                started.swap(pending);
                cancelled.swap(cancels);
            }
            // Starts come before cancels, so a request submitted and cancelled between two passes
            // is already in `active` when its cancel is looked up.
            for (auto& [id, request] : started) start(id, request, active);
            for (const RequestId id : cancelled) {
                const auto it = active.find(id);
                // The id was already answered, for example by a local read or a finished transfer.
                // That answer stands, and no second one is sent.
                if (it == active.end()) continue;
                curl_multi_remove_handle(multi, it->second->handle());
                deliver(id, abortedResponse(it->second->url()));
                active.erase(it);
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                CurlTransfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                // The result is copied first because libcurl's message does not survive removal of
                // its handle.
                const CURLcode code = message->data.result;
                curl_multi_remove_handle(multi, message->easy_handle);
                deliver(transfer->id(), transfer->finish(code));
                active.erase(transfer->id());
            }
            // Sleeps until there is socket activity, a wakeup or one second has passed. A wakeup
            // sent before this call is remembered and makes it return at once, so a request queued
            // after the swap above is not left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Detaches the handles before `active` goes out of scope and destroys their transfers.
        for (auto& [id, transfer] : active) curl_multi_remove_handle(multi, transfer->handle());
    }

    void start(RequestId id, const WebRequest& request,
               std::map<RequestId, std::unique_ptr<CurlTransfer>>& active) {
        if (isLocalUrl(request.url)) {
            // The file is read in full on this thread, so running transfers do not advance
            // meanwhile.
            deliver(id, request.allowLocalFiles
                            ? readLocalUrl(request.url, settings.maxDownloadBytes)
                            : WebResponse{WebResultKind::ConnectionError,
                                          ConnectionProblem::InvalidUrl,
                                          0,
                                          {},
                                          request.url + ": local URLs are not allowed for this request"});
            return;
        }
        std::shared_ptr<ProgressCounters> counters;
        {
            std::lock_guard lock(mutex);
            // The entry exists, because `submit` adds it under the same lock as the request and
            // `poll` erases it only after an answer. Sharing the counters lets them be updated
            // without the mutex.
            counters = progress[id];
        }
        auto transfer = std::make_unique<CurlTransfer>(id, request, settings, std::move(counters));
        if (transfer->setupFailure()) {
            deliver(id, *transfer->setupFailure());
            return;
        }
        curl_multi_add_handle(multi, transfer->handle());
        active.emplace(id, std::move(transfer));
    }

    // Must be called without the mutex held. The progress entry is marked finished but kept, so
    // `progress` reports completion until `poll` removes it.
    void deliver(RequestId id, WebResponse response) {
        std::lock_guard lock(mutex);
        if (const auto it = progress.find(id); it != progress.end()) {
            it->second->received.store(response.body.size());
            it->second->finished.store(true);
        }
        finished.emplace_back(id, std::move(response));
    }

    const WebClientSettings settings;
    CURLM* multi = nullptr;
    std::thread thread;

    mutable std::mutex mutex;
    bool stopping = false;
    RequestId nextId = 1;
    std::deque<std::pair<RequestId, WebRequest>> pending;
    std::vector<RequestId> cancels;
    std::map<RequestId, std::shared_ptr<ProgressCounters>> progress;
    std::vector<std::pair<RequestId, WebResponse>> finished;
};

WebClient::WebClient(WebClientSettings settings) : worker_(std::make_unique<Worker>(std::move(settings))) {}

// Defined here because destroying the unique_ptr needs the complete Worker type, which the header
// only declares.
WebClient::~WebClient() = default;

RequestId WebClient::submit(WebRequest request) {
    RequestId id = 0;
    {
        std::lock_guard lock(worker_->mutex);
        id = worker_->nextId++;
        worker_->progress.emplace(id, std::make_shared<ProgressCounters>());
        worker_->pending.emplace_back(id, std::move(request));
    }
    curl_multi_wakeup(worker_->multi);
    return id;
}

std::optional<WebProgress> WebClient::progress(RequestId id) const {
    std::lock_guard lock(worker_->mutex);
    const auto it = worker_->progress.find(id);
    if (it == worker_->progress.end()) return std::nullopt;
    // Each counter is read atomically but separately, so the three values may come from slightly
    // different moments.
    return WebProgress{it->second->received.load(), it->second->expected.load(), it->second->finished.load()};
}

void WebClient::cancel(RequestId id) {
    {
        std::lock_guard lock(worker_->mutex);
        if (!worker_->progress.contains(id)) return;
        worker_->cancels.push_back(id);
    }
    curl_multi_wakeup(worker_->multi);
}

std::vector<std::pair<RequestId, WebResponse>> WebClient::poll() {
    std::vector<std::pair<RequestId, WebResponse>> answers;
    std::lock_guard lock(worker_->mutex);
    answers.swap(worker_->finished);
    for (const auto& [id, response] : answers) worker_->progress.erase(id);
    return answers;
}

}  // namespace brindle::web
