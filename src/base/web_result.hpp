// How a web request ended, as the HTTP client reports it and the engine's web service passes it
// on to the routines that await it.
#pragma once

#include <string_view>

namespace brindle {

enum class WebResultKind {
    Success,              // an answer with a status below 400
    ConnectionError,      // nothing usable arrived: no network, unreachable host, time limit reached
    ProtocolError,        // the server answered with a status of 400 or more (the body is kept)
    DataProcessingError,  // an answer arrived but could not be taken (over the cap, not a picture)
};

inline std::string_view webResultKindName(WebResultKind kind) {
    switch (kind) {
        case WebResultKind::Success:
            return "success";
        case WebResultKind::ConnectionError:
            return "connection error";
        case WebResultKind::ProtocolError:
            return "protocol error";
        case WebResultKind::DataProcessingError:
            return "data processing error";
    }
    return "unknown";
}

}  // namespace brindle
