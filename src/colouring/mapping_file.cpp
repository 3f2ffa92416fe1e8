/*
 * Turns the three matrices of a saved colouring into JSON text and back. Both directions walk
 * kMembers by index and reach the matching matrix through field(), so the table and field() have
 * to keep the same order. Reading stops at the first missing or mistyped part and returns an
 * error, so a caller gets either a complete record or none.
 */
#include "colouring/mapping_file.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/json/json_parse.hpp"

namespace brindle {

namespace {
using ordered = nlohmann::ordered_json;

constexpr const char* kMembers[] = {"uvPints", "renderingViewMatrix", "renderingProjectMatrix"};

// Row 1, column 2 gives "e12"; the name is unambiguous only while both indices are single digits.
std::string elementName(int row, int col) {
    return "e" + std::to_string(row) + std::to_string(col);
}

ordered writeMatrix(const Mat4& m) {
    ordered o = ordered::object();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float v = m.at(r, c);
            // JSON has no infinities or NaN; a broken matrix is written as zeros rather than
            // as a file that cannot be read back.
            o[elementName(r, c)] = std::isfinite(v) ? static_cast<double>(v) : 0.0;
        }
    return o;
}

Status<> readMatrix(const nlohmann::json& j, Mat4& m, const char* member) {
    if (!j.is_object()) return Error{std::string("'") + member + "' is not an object"};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            auto it = j.find(elementName(r, c));
            if (it == j.end() || !it->is_number())
                return Error{std::string("'") + member + "' lacks the number " + elementName(r, c)};
            // The writer widened a float to double, so narrowing it here gives back the same
            // float.
            m.at(r, c) = static_cast<float>(it->get<double>());
        }
    return {};
}

Mat4& field(SavedTextureMeta& meta, int i) {
    return i == 0 ? meta.uvPints : i == 1 ? meta.renderingViewMatrix : meta.renderingProjectMatrix;
}
}  // namespace

std::string writeMappingFile(const SavedTextureMeta& meta) {
    // The ordered type keeps insertion order; plain nlohmann::json sorts its keys and would put
    // "renderingProjectMatrix" first.
    ordered doc = ordered::object();
    // field() hands out a mutable reference, so the const input is copied first.
    SavedTextureMeta copy = meta;
    for (int i = 0; i < 3; ++i) doc[kMembers[i]] = writeMatrix(field(copy, i));
    return doc.dump();
}

Result<SavedTextureMeta> readMappingFile(const std::string& text) {
    // Three small matrices.
    Result<nlohmann::json> parsed = parseJson(text, {.maxBytes = 64u << 10, .maxDepth = 8}, "mapping file");
    if (!parsed) return parsed.error();
    const nlohmann::json& doc = parsed.value();
    if (!doc.is_object()) return Error{"mapping file is not a JSON object"};
    SavedTextureMeta meta;
    for (int i = 0; i < 3; ++i) {
        auto it = doc.find(kMembers[i]);
        if (it == doc.end()) return Error{std::string("mapping file lacks '") + kMembers[i] + "'"};
        if (Status<> read = readMatrix(*it, field(meta, i), kMembers[i]); !read) return read.error();
    }
    return meta;
}

}  // namespace brindle
