// The answer event of the signed-URL client: `GetURLAction` handlers, bound to a receiver and
// one of its operations, called with the URL a request obtained.
//
//   GetTokenURL::GetURLRunning.add({*this, &StoryTelling::FinishFoundURl});
//   GetTokenURL::getTokenURL->OnLoadToken(name, "story/");
//   void StoryTelling::FinishFoundURl(std::string url) {
//       GetTokenURL::GetURLRunning.remove({*this, &StoryTelling::FinishFoundURl});
//       ...
//   }
//
// Each caller registers its handler and then starts its request, so a handler belongs to the
// first request started after it was added: when two requests overlap, each handler is told the
// URL of its own request, not whichever answer came first. A handler still registered after its
// own answer is told every later answer, until it is removed. Handlers are called in the order
// of registration; one whose receiver (a component) has been destroyed is dropped, not called.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/object.hpp"

namespace brindle {

class GetURLAction {
  public:
    template <class C, class A>
    GetURLAction(C& receiver, void (C::*operation)(A))
        : receiver_(&receiver),
          call_([&receiver, operation](const std::string& url) { (receiver.*operation)(url); }),
          operation_(std::make_shared<const decltype(operation)>(operation)),
          sameOperation_(&equalOperations<decltype(operation)>) {
        if constexpr (std::is_base_of_v<Object, C>)
            alive_ = [ref = Ref<C>(receiver)] { return ref.get() != nullptr; };
    }

    void operator()(const std::string& url) const { call_(url); }
    // Bound to the same receiver and the same operation.
    bool sameAs(const GetURLAction& other) const {
        return receiver_ == other.receiver_ && sameOperation_ == other.sameOperation_ &&
               sameOperation_(operation_.get(), other.operation_.get());
    }
    bool receiverAlive() const { return !alive_ || alive_(); }

  private:
    template <class M>
    static bool equalOperations(const void* a, const void* b) {
        return *static_cast<const M*>(a) == *static_cast<const M*>(b);
    }

    const void* receiver_;
    std::function<void(const std::string&)> call_;
    std::function<bool()> alive_;
    std::shared_ptr<const void> operation_;
    bool (*sameOperation_)(const void*, const void*);
};

class GetURLEvent {
  public:
    void add(GetURLAction action);
    // Removes the latest registration bound to the same receiver and operation.
    void remove(const GetURLAction& action);
    std::size_t count() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    // For the client. A request claims the handlers that wait for one; it announces its URL to
    // them once, or gives them back to the next request when it is abandoned.
    std::uint64_t beginRequest();
    void announce(std::uint64_t request, const std::string& url);
    void abandon(std::uint64_t request);

  private:
    struct Entry {
        GetURLAction action;
        std::uint64_t request = 0;  // 0: waiting for the next request
    };
    bool answered(std::uint64_t request) const { return request != 0 && !open_.contains(request); }
    void dropDeadReceivers();

    std::vector<Entry> entries_;
    std::set<std::uint64_t> open_;
    std::uint64_t lastRequest_ = 0;
};

}  // namespace brindle
