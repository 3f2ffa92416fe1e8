/*
 * Decodes a URL-encoded form body into a multimap, which keeps repeated fields. parseForm() splits
 * at '&' and '=' before decoded() resolves the escapes, so an escaped separator stays part of its
 * field: "a=1%262" gives a the value "1&2".
 */
#include "content_server/form_body.hpp"

namespace brindle::content_server {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%') {
            // Both digits must be present: in "%4" the index i + 2 equals the size and the form is
            // rejected.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

std::optional<Form> parseForm(std::string_view body) {
    Form form;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        // Empty pairs, as in "a=1&&b=2", are skipped.
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        // Without '=' the whole pair is the name and the value is empty.
        auto name = decoded(pair.substr(0, equals));
        auto value = decoded(equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1));
        if (!name || !value) return std::nullopt;
        form.emplace(std::move(*name), std::move(*value));
    }
    return form;
}

}  // namespace brindle::content_server
