// The server's request log: one line per answered request (time, client address, method, path
// without the query, status, a short note), handed to ServerConfig::requestLog. Every field comes from the
// client in some way, so each is cut to a bounded length and its control bytes and backslashes
// are written as \xNN escapes: no request can forge or split a log line.
#pragma once

#include <string>
#include <string_view>

namespace brindle::content_server {

// `text` with bytes below 0x20, 0x7f and '\' escaped, cut after `limit` input bytes ("..." marks a cut).
std::string escapedForLog(std::string_view text, std::size_t limit = 200);

std::string requestLine(std::string_view remote, std::string_view method, std::string_view path, int status,
                        std::string_view note);

// The default destination: standard error, one whole line at a time.
void writeRequestLineToStderr(std::string_view line);

}  // namespace brindle::content_server
