#include "remote/get_token_url.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "remote/signed_url_response.hpp"
#include "remote/signed_url_settings.hpp"

namespace brindle {

namespace {

// Holds the request's claim on the waiting handlers; a routine stopped before it could answer
// (its object deactivated) hands them to the next request instead of leaving them unanswered.
class AnswerClaim {
  public:
    explicit AnswerClaim(GetURLEvent& event) : event_(event), request_(event.beginRequest()) {}
    ~AnswerClaim() {
        if (!announced_) event_.abandon(request_);
    }
    AnswerClaim(const AnswerClaim&) = delete;
    AnswerClaim& operator=(const AnswerClaim&) = delete;

    void announce(const std::string& url) {
        announced_ = true;
        event_.announce(request_, url);
    }

  private:
    GetURLEvent& event_;
    std::uint64_t request_;
    bool announced_ = false;
};

}  // namespace

void GetTokenURL::describe(ClassBuilder<GetTokenURL>& c) {
    c.field("API_Link", &GetTokenURL::API_Link)
        .field("logDevice", &GetTokenURL::logDevice)
        .field("urlText", &GetTokenURL::urlText);
}

void GetTokenURL::awake() {
    getTokenURL = this;
    if (!signedUrlServiceAddress().empty()) API_Link = signedUrlServiceAddress();
}

void GetTokenURL::OnLoadToken(std::string nameFile, std::string path) {
    startRoutine(LoadToken(std::move(nameFile), std::move(path)));
}

Routine GetTokenURL::LoadToken(std::string nameFile, std::string path) {
    urlText.clear();
    logDevice = kDevice;
    const WebForm form{{"app", kApp},
                       {"version", kVersion},
                       {"device", logDevice},
                       {"filepath", path + nameFile},
                       {"key", signedUrlAccessKey()}};
    // Copies: a caller may run this routine on its own component, and the client can be gone
    // by the time the answer is in.
    const std::string address = API_Link;
    const std::chrono::milliseconds limit = timeLimit;
    const Ref<GetTokenURL> self(this);
    logInfo("API " + address);
    AnswerClaim claim(GetURLRunning);

    WebResponse answer = co_await WebService::current().post(address, form, limit);
    if (answer.result == WebResultKind::ConnectionError)
        answer = co_await WebService::current().post(address, form, limit);

    std::string url;
    if (answer.result != WebResultKind::ConnectionError) url = signedUrlFromAnswer(answer.text());
    if (GetTokenURL* client = self.get()) client->urlText = url;
    claim.announce(url);
}

}  // namespace brindle
