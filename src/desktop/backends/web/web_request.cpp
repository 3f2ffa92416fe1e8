/*
 * Maps each connection problem to a short fixed phrase. The returned views point at string
 * literals, so they stay valid for the whole run of the program.
 */
#include "web_request.hpp"

namespace brindle::web {

std::string_view connectionProblemName(ConnectionProblem problem) {
    switch (problem) {
        case ConnectionProblem::None:
            return "none";
        case ConnectionProblem::CouldNotResolve:
            return "could not resolve host";
        case ConnectionProblem::CouldNotConnect:
            return "could not connect";
        case ConnectionProblem::TimedOut:
            return "time limit reached";
        case ConnectionProblem::TlsFailure:
            return "TLS failure";
        case ConnectionProblem::ConnectionLost:
            return "connection lost";
        case ConnectionProblem::TooManyRedirects:
            return "too many redirects";
        case ConnectionProblem::InvalidUrl:
            return "invalid URL";
        case ConnectionProblem::FileNotFound:
            return "file not found";
        case ConnectionProblem::Aborted:
            return "aborted";
    }
    // Reached only by a value outside the enumerators. Without a `default` case, compilers can
    // warn when a new enumerator has no name here.
    return "unknown";
}

}  // namespace brindle::web
