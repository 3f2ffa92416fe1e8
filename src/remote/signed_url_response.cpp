/*
 * Turns the service's answer text into a record, or into just the download URL. Both entry points
 * parse through parseAnswer, which yields a null value for unusable text. The lookups below it
 * treat a null value as having no members, so the defaults survive without error handling at each
 * step.
 */
#include "remote/signed_url_response.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "base/json/json_parse.hpp"

namespace brindle {

namespace {

using nlohmann::json;

json parseAnswer(std::string_view text) {
    // An answer is one flat object; anything deeper is not one.
    Result<json> document = parseJson(text, {.maxBytes = kMaxAnswerBytes, .maxDepth = 8}, "the answer");
    return document && document.value().is_object() ? std::move(document).value() : json();
}

// Accepts a value of any JSON type, so callers can pass array elements and nested values without
// checking them first.
const json* member(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void read(const json& object, const char* name, std::string& out) {
    if (const json* v = member(object, name); v && v->is_string()) out = v->get<std::string>();
}

void read(const json& object, const char* name, bool& out) {
    if (const json* v = member(object, name); v && v->is_boolean()) out = v->get<bool>();
}

// Serves the integer fields; strings and bools go to the plain overloads, which win over a
// template on an equal match.
template <class Int>
void read(const json& object, const char* name, Int& out) {
    const json* v = member(object, name);
    if (!v) return;
    // The parser keeps non-negative integers as unsigned and negative ones as signed, so each
    // branch compares within its own kind. A value out of range leaves `out` alone: a "code" of
    // 3000000000 does not fit 32 bits and stays 0.
    if (v->is_number_integer() && v->is_number_unsigned()) {
        if (v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            out = static_cast<Int>(v->get<std::uint64_t>());
    } else if (v->is_number_integer()) {
        const auto value = v->get<std::int64_t>();
        if (value >= std::numeric_limits<Int>::min() && value <= std::numeric_limits<Int>::max())
            out = static_cast<Int>(value);
    }
}

MetaOwner ownerFrom(const json& j) {
    MetaOwner owner;
    read(j, "DisplayName", owner.DisplayName);
    read(j, "ID", owner.ID);
    return owner;
}

MetaData metaDataFrom(const json& j) {
    MetaData meta;
    read(j, "Key", meta.Key);
    read(j, "LastModified", meta.LastModified);
    read(j, "ETag", meta.ETag);
    read(j, "Size", meta.Size);
    read(j, "StorageClass", meta.StorageClass);
    if (const json* owner = member(j, "Owner")) meta.Owner = ownerFrom(*owner);
    return meta;
}

Data dataFrom(const json& j) {
    Data data;
    read(j, "url", data.url);
    if (const json* meta = member(j, "metadata")) data.metadata = metaDataFrom(*meta);
    return data;
}

}  // namespace

Response responseFromJson(std::string_view text) {
    const json document = parseAnswer(text);
    Response response;
    read(document, "code", response.code);
    read(document, "success", response.success);
    read(document, "message", response.message);
    // An element that is not an object still adds a default entry, so positions match those in the
    // answer.
    if (const json* data = member(document, "data"); data && data->is_array())
        for (const json& element : *data) response.data.push_back(dataFrom(element));
    return response;
}

std::string signedUrlFromAnswer(std::string_view text) {
    const json document = parseAnswer(text);
    const json* code = member(document, "code");
    // Compared as a double, so 200.0 passes here, though the integer read above would ignore it.
    if (!code || !code->is_number() || code->get<double>() != 200.0) return {};
    const json* data = member(document, "data");
    if (!data || !data->is_array() || data->empty()) return {};
    std::string url;
    // Only the first element counts; if it has no text "url", the result stays empty.
    read(data->front(), "url", url);
    return url;
}

}  // namespace brindle
