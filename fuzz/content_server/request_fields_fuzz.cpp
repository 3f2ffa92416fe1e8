// The Range header, the form body and the logged fields come from any client: every input must
// give a range inside the file (or none), a form or a refusal, and a log field without control
// bytes, and no crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content_server/form_body.hpp"
#include "content_server/http_range.hpp"
#include "content_server/request_log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::uint64_t fileSize : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{20}, size}) {
        const brindle::content_server::ByteRange range = brindle::content_server::parseRange(text, fileSize);
        if (range.kind == brindle::content_server::ByteRange::Kind::Part &&
            !(range.first <= range.last && range.last < fileSize))
            std::abort();
    }
    (void)brindle::content_server::parseForm(text);
    for (const char c : brindle::content_server::escapedForLog(text))
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    return 0;
}
