// How every JSON input of the program is parsed (scene files, prefabs, scenario scripts, language
// files, manifests, download answers): a document from outside may be hostile, so it is refused
// above a size limit chosen for its kind and above a nesting depth checked while it is parsed
// (a deeper document never becomes a value that would overflow the stack when it is copied,
// compared or printed). Errors name the input and quote a short, escaped excerpt of the text
// around the fault, never the whole value.
//
//   Result<nlohmann::json> doc = parseJson(text, {.maxBytes = 4 << 20}, "menu.scene.json");
//   if (!doc) return doc.status();
//
// jsonExcerpt() is the one way an error message shows a parsed value: bounded in length and in
// depth. wholeNumber() reads an integer as 64 bits, for the caller to check against the range of
// its target (a narrowing get<int>() would let 4294967297 pass as 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace brindle {

struct JsonLimits {
    size_t maxBytes = size_t{1} << 20;
    int maxDepth = 64;  // arrays and objects open at once
};

namespace json_detail {

// Printable ASCII as itself, anything else as an escape: an excerpt is safe in a log line.
inline void appendEscaped(std::string& out, std::string_view text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += ch;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
}

// Where the nesting first goes deeper than `maxDepth`, brackets inside strings aside.
inline size_t offsetOfDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// The DOM builder of the library, refusing to open an array or object past the depth limit;
// a false answer stops the parser where it is.
template <class Json>
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

  public:
    DepthLimitedBuilder(Json& document, int maxDepth) : Base(document, false), maxDepth_(maxDepth) {}

    bool start_object(std::size_t size) { return open() && Base::start_object(size); }
    bool start_array(std::size_t size) { return open() && Base::start_array(size); }
    bool end_object() { return close() && Base::end_object(); }
    bool end_array() { return close() && Base::end_array(); }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& error) {
        errorPosition_ = position;
        // The library's message ends with the token it read last, which may be the whole input.
        std::string message = error.what();
        message = message.substr(0, message.find("; last read"));
        if (auto column = message.find("column "); column != std::string::npos)
            if (auto colon = message.find(": ", column); colon != std::string::npos)
                message = message.substr(colon + 2);
        errorMessage_ = message.substr(0, 120);
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    size_t errorPosition() const { return errorPosition_; }
    const std::string& errorMessage() const { return errorMessage_; }

  private:
    bool open() {
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }
    bool close() {
        --depth_;
        return true;
    }

    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
    size_t errorPosition_ = 0;
    std::string errorMessage_;
};

inline void appendExcerpt(std::string& out, const nlohmann::json& value, size_t maxChars, int depth) {
    if (out.size() >= maxChars) return;
    if (value.is_array() || value.is_object()) {
        bool object = value.is_object();
        out += object ? '{' : '[';
        if (depth >= 8 && !value.empty()) {
            out += "...";
        } else {
            bool first = true;
            for (auto it = value.begin(); it != value.end() && out.size() < maxChars; ++it) {
                if (!first) out += ',';
                first = false;
                if (object) {
                    out += '"';
                    appendEscaped(out, std::string_view(it.key()).substr(0, maxChars));
                    out += "\":";
                }
                appendExcerpt(out, it.value(), maxChars, depth + 1);
            }
        }
        out += object ? '}' : ']';
    } else if (value.is_string()) {
        out += '"';
        appendEscaped(out, std::string_view(value.get_ref<const std::string&>()).substr(0, maxChars));
        out += '"';
    } else {
        out += value.dump();  // a scalar: a few characters
    }
}

}  // namespace json_detail

// At most `maxChars` characters of the text around `offset`, escaped.
inline std::string textExcerpt(std::string_view text, size_t offset, size_t maxChars = 80) {
    size_t start = offset > maxChars / 2 ? offset - maxChars / 2 : 0;
    std::string out;
    json_detail::appendEscaped(out, text.substr(std::min(start, text.size()), maxChars));
    return out;
}

// A value as compact JSON text (as dump() writes it) of at most about `maxChars` characters, with
// "..." where it was cut.
inline std::string jsonExcerpt(const nlohmann::json& value, size_t maxChars = 80) {
    std::string out;
    json_detail::appendExcerpt(out, value, maxChars, 0);
    if (out.size() > maxChars) out = out.substr(0, maxChars) + "...";
    return out;
}

// A whole number in the range of int64_t, or none (not an integer, or an unsigned one above it).
inline std::optional<int64_t> wholeNumber(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (j.is_number_integer()) return j.get<int64_t>();
    return std::nullopt;
}

// The document in `text`, or an error naming `what`: too large, nested too deep, or not JSON.
// Json is nlohmann::json or nlohmann::ordered_json.
template <class Json = nlohmann::json>
Result<Json> parseJson(std::string_view text, const JsonLimits& limits, std::string_view what) {
    const std::string name(what);
    if (text.size() > limits.maxBytes)
        return Error{name + ": " + std::to_string(text.size()) + " bytes, more than the limit of " +
                     std::to_string(limits.maxBytes)};
    Json document;
    json_detail::DepthLimitedBuilder<Json> builder(document, limits.maxDepth);
    if (Json::sax_parse(text, &builder)) return document;
    size_t offset = 0;
    std::string reason;
    if (builder.tooDeep()) {
        offset = json_detail::offsetOfDepth(text, limits.maxDepth);
        reason = "nests deeper than " + std::to_string(limits.maxDepth) + " levels";
    } else {
        offset = builder.errorPosition() > 0 ? builder.errorPosition() - 1 : 0;
        reason = builder.errorMessage();
    }
    return Error{name + ": not JSON at byte " + std::to_string(offset) + ": " + reason + ", near '" +
                 textExcerpt(text, offset) + "'"};
}

}  // namespace brindle
