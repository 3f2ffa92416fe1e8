// GetTokenURL: the client of the signed-URL service. For each downloadable file (a language
// pack "vo/<language>_vo", a story "story/<name>") it asks the service for a short-lived download
// URL and tells the handlers on GetURLRunning (get_url_event.hpp).
//
// Calling order of every caller: add the handler to GetURLRunning, then OnLoadToken(name, folder);
// the handler, when called, removes itself first and then uses the URL ("" when none was got).
//
// A request (LoadToken) POSTs the form app, version, device, filepath, key to API_Link with a
// limit of `timeLimit`; after a connection error (time-outs included) it sends the form once
// more, and that is the only retry. Any answer that is not a connection error is read as JSON:
// a "code" of 200 gives data[0].url, everything else the empty text. Overlapping requests each
// announce their own URL to the handlers that were waiting when they started.
#pragma once

#include <chrono>
#include <string>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/web.hpp"
#include "remote/get_url_event.hpp"

namespace brindle {

class GetTokenURL : public Component {
  public:
    static constexpr const char* kApp = "BrindleAR";
    static constexpr const char* kVersion = "V3";
    static constexpr const char* kDevice = "Android";

    // The current instance, set when it is created; reads null once its scene is gone.
    static inline Ref<GetTokenURL> getTokenURL;
    static inline GetURLEvent GetURLRunning;

    std::string API_Link;  // scene-configured; the application's service address replaces it
    std::string logDevice;
    std::string urlText;
    // The limit of each attempt (tests shorten it).
    std::chrono::milliseconds timeLimit = std::chrono::seconds(10);

    // Starts LoadToken as a routine of the client.
    void OnLoadToken(std::string nameFile, std::string path);
    Routine LoadToken(std::string nameFile, std::string path);

    static void describe(ClassBuilder<GetTokenURL>& c);

  protected:
    void awake() override;
};

}  // namespace brindle
