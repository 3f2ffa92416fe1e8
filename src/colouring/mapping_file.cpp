#include "colouring/mapping_file.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brindle {

namespace {
using ordered = nlohmann::ordered_json;

constexpr const char* kMembers[] = {"uvPints", "renderingViewMatrix", "renderingProjectMatrix"};

std::string elementName(int row, int col) { return "e" + std::to_string(row) + std::to_string(col); }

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

bool readMatrix(const nlohmann::json& j, Mat4& m, const char* member, std::string& error) {
    if (!j.is_object()) {
        error = std::string("'") + member + "' is not an object";
        return false;
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            auto it = j.find(elementName(r, c));
            if (it == j.end() || !it->is_number()) {
                error = std::string("'") + member + "' lacks the number " + elementName(r, c);
                return false;
            }
            m.at(r, c) = static_cast<float>(it->get<double>());
        }
    return true;
}

Mat4& field(SavedTextureMeta& meta, int i) {
    return i == 0 ? meta.uvPints : i == 1 ? meta.renderingViewMatrix : meta.renderingProjectMatrix;
}
}  // namespace

std::string writeMappingFile(const SavedTextureMeta& meta) {
    ordered doc = ordered::object();
    SavedTextureMeta copy = meta;
    for (int i = 0; i < 3; ++i) doc[kMembers[i]] = writeMatrix(field(copy, i));
    return doc.dump();
}

std::optional<SavedTextureMeta> readMappingFile(const std::string& text, std::string& error) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "mapping file is not a JSON object";
        return std::nullopt;
    }
    SavedTextureMeta meta;
    for (int i = 0; i < 3; ++i) {
        auto it = doc.find(kMembers[i]);
        if (it == doc.end()) {
            error = std::string("mapping file lacks '") + kMembers[i] + "'";
            return std::nullopt;
        }
        if (!readMatrix(*it, field(meta, i), kMembers[i], error)) return std::nullopt;
    }
    return meta;
}

}  // namespace brindle
