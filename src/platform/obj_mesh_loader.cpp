/*
 * Turns OBJ text into a Mesh in one pass, line by line. Statements fill source arrays for
 * positions, texture coordinates and normals, while faces combine entries of these into output
 * vertices and triangle indices. A face can therefore use only elements defined above it. The
 * first bad line ends the reading: helpers store a message in error_ and return false up to
 * read(), which returns it. A reader serves one text, since read() moves its arrays into the mesh.
 */
#include "platform/obj_mesh_loader.hpp"

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace brindle {

namespace {

// One face corner as 0-based indices into the source arrays; -1 means the corner names no such
// element. Corners equal in all three share one output vertex.
struct Corner {
    int position = -1;
    int uv = -1;
    int normal = -1;
    friend bool operator==(Corner, Corner) = default;
};

// Multiplying between the fields makes their order count, so corners with the same numbers in
// different places tend to hash apart. A missing -1 goes in as 0xFFFFFFFF.
struct CornerHash {
    size_t operator()(Corner c) const {
        auto h = static_cast<uint64_t>(static_cast<uint32_t>(c.position));
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(c.uv);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(c.normal);
        return static_cast<size_t>(h);
    }
};

class ObjReader {
  public:
    explicit ObjReader(const ObjLimits& limits) : limits_(limits) {}

    Result<std::shared_ptr<Mesh>> read(std::string_view text) {
        if (text.size() > limits_.maxBytes)
            return fail("the file is larger than " + std::to_string(limits_.maxBytes) + " bytes");
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // A last line without a newline ends at the end of the text; start then passes the
            // size and the loop stops.
            if (end == std::string_view::npos) end = text.size();
            ++line_;
            std::string_view l = text.substr(start, end - start);
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            if (!readLine(l)) return Error{error_};
            start = end + 1;
        }
        if (indices_.empty()) return fail("no faces");
        auto mesh = std::make_shared<Mesh>();
        // Positions go in first because setIndices checks against them. Its result needs no test
        // here: readFace adds whole triangles only, and every index comes from vertexFor.
        mesh->setPositions(std::move(outPositions_));
        // The output arrays get zero entries for corners without a texture coordinate or normal.
        // When the file defines none at all, the filler is dropped and the attribute stays absent.
        if (!uvs_.empty()) mesh->setUv(std::move(outUv_));
        if (!normals_.empty()) mesh->setNormals(std::move(outNormals_));
        mesh->setIndices(std::move(indices_));
        return mesh;
    }

  private:
    Error fail(std::string message) {
        error_ = message;
        return Error{std::move(message)};
    }
    bool lineError(const std::string& message) {
        error_ = "line " + std::to_string(line_) + ": " + message;
        return false;
    }

    // Cuts the next blank-separated token off the front of rest. An empty result means the line is
    // used up, which is what ends the callers' loops.
    static std::string_view nextToken(std::string_view& rest) {
        size_t b = rest.find_first_not_of(" \t");
        if (b == std::string_view::npos) {
            rest = {};
            return {};
        }
        size_t e = rest.find_first_of(" \t", b);
        std::string_view token = rest.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
        rest = e == std::string_view::npos ? std::string_view{} : rest.substr(e);
        return token;
    }

    // Accepts between required and allowed numbers and leaves the unfilled part of out as it was.
    // The whole token must parse, so "1.5x" is refused, and the finite check catches "inf" and
    // "nan", which from_chars accepts.
    bool readFloats(std::string_view rest, float* out, int required, int allowed) {
        int count = 0;
        for (std::string_view t = nextToken(rest); !t.empty(); t = nextToken(rest)) {
            if (count == allowed) return lineError("too many numbers");
            float v = 0;
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
                return lineError("'" + std::string(t) + "' is not a number");
            out[count++] = v;
        }
        if (count < required) return lineError("expected " + std::to_string(required) + " numbers");
        return true;
    }

    // An OBJ index (1-based, or negative from the end) to a 0-based one; -1 when bad.
    bool resolveIndex(std::string_view t, size_t count, const char* what, int& out) {
        int v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc() || p != t.data() + t.size() || v == 0)
            return lineError(std::string("bad ") + what + " index '" + std::string(t) + "'");
        // With 8 elements defined so far, 3 becomes 2 and -1 becomes 7, while 9 and -9 fall
        // outside the range. The 64-bit sum cannot overflow for large negative values.
        int64_t resolved = v > 0 ? int64_t{v} - 1 : static_cast<int64_t>(count) + v;
        if (resolved < 0 || resolved >= static_cast<int64_t>(count))
            return lineError(std::string(what) + " index " + std::to_string(v) + " is out of range (" +
                             std::to_string(count) + " defined)");
        out = static_cast<int>(resolved);
        return true;
    }

    // Takes "7", "7/2", "7//3" and "7/2/3". The position is required; an empty part after a slash
    // leaves its field at -1. In "7/2/3/4" the normal part is "3/4", which resolveIndex refuses
    // because parsing stops at the slash.
    bool readCorner(std::string_view t, Corner& c) {
        size_t s1 = t.find('/');
        std::string_view pos = t.substr(0, s1);
        if (!resolveIndex(pos, positions_.size(), "position", c.position)) return false;
        if (s1 == std::string_view::npos) return true;
        std::string_view rest = t.substr(s1 + 1);
        size_t s2 = rest.find('/');
        std::string_view uv = rest.substr(0, s2);
        if (!uv.empty() && !resolveIndex(uv, uvs_.size(), "texture coordinate", c.uv)) return false;
        if (s2 == std::string_view::npos) return true;
        std::string_view normal = rest.substr(s2 + 1);
        if (!normal.empty() && !resolveIndex(normal, normals_.size(), "normal", c.normal)) return false;
        return true;
    }

    // Gives the output vertex for a corner, adding one only when the combination is new. The
    // current output size is the index the new vertex will get. All three output arrays grow
    // together, so one index fits each of them.
    uint32_t vertexFor(Corner c) {
        auto [it, inserted] = vertices_.try_emplace(c, static_cast<uint32_t>(outPositions_.size()));
        if (inserted) {
            outPositions_.push_back(positions_[static_cast<size_t>(c.position)]);
            outUv_.push_back(c.uv >= 0 ? uvs_[static_cast<size_t>(c.uv)] : Vec2{});
            outNormals_.push_back(c.normal >= 0 ? normals_[static_cast<size_t>(c.normal)] : Vec3{});
        }
        return it->second;
    }

    bool readFace(std::string_view rest) {
        std::vector<uint32_t> polygon;
        for (std::string_view t = nextToken(rest); !t.empty(); t = nextToken(rest)) {
            if (polygon.size() == limits_.maxPolygonCorners)
                return lineError("a face of more than " + std::to_string(limits_.maxPolygonCorners) +
                                 " corners");
            Corner c;
            if (!readCorner(t, c)) return false;
            polygon.push_back(vertexFor(c));
        }
        // This must precede the size() - 2 below, which would wrap around for fewer than two
        // corners.
        if (polygon.size() < 3) return lineError("a face needs at least 3 corners");
        if (indices_.size() + (polygon.size() - 2) * 3 > limits_.maxElements)
            return lineError("more than " + std::to_string(limits_.maxElements) + " triangle corners");
        // Every triangle starts at the first corner: corners 0, 1, 2, 3 give (0, 1, 2) and (0, 2,
        // 3), so 4 corners add 6 indices. The winding order of the face is kept.
        for (size_t i = 1; i + 1 < polygon.size(); ++i) {
            indices_.push_back(polygon[0]);
            indices_.push_back(polygon[i]);
            indices_.push_back(polygon[i + 1]);
        }
        return true;
    }

    template <class V>
    bool checkRoom(const std::vector<V>& v, const char* what) {
        // Tested before the new element is added, so an array may reach maxElements exactly.
        if (v.size() >= limits_.maxElements)
            return lineError(std::string("more than ") + std::to_string(limits_.maxElements) + " " + what);
        return true;
    }

    bool readLine(std::string_view l) {
        std::string_view rest = l;
        std::string_view keyword = nextToken(rest);
        if (keyword.empty() || keyword.front() == '#') return true;
        float f[4] = {0, 0, 0, 1};
        if (keyword == "v") {
            // An optional w, and the vertex colours some exporters append, are ignored.
            if (!checkRoom(positions_, "positions") || !readFloatsLenient(rest, f, 3)) return false;
            positions_.push_back({f[0], f[1], f[2]});
        } else if (keyword == "vt") {
            if (!checkRoom(uvs_, "texture coordinates") || !readFloats(rest, f, 2, 3)) return false;
            uvs_.push_back({f[0], f[1]});
        } else if (keyword == "vn") {
            if (!checkRoom(normals_, "normals") || !readFloats(rest, f, 3, 3)) return false;
            normals_.push_back({f[0], f[1], f[2]});
        } else if (keyword == "f") {
            return readFace(rest);
        }
        return true;
    }

    // Up to 7 numbers are parsed and checked, but only the first required ones are copied. An
    // unreadable extra number, or an eighth, still fails the line.
    bool readFloatsLenient(std::string_view rest, float* out, int required) {
        float all[7];
        if (!readFloats(rest, all, required, 7)) return false;
        for (int i = 0; i < required; ++i) out[i] = all[i];
        return true;
    }

    // Held by reference, so the limits must outlive the reader; loadObjMesh uses it within a
    // single call.
    const ObjLimits& limits_;
    int line_ = 0;
    std::string error_;
    std::vector<Vec3> positions_;
    std::vector<Vec2> uvs_;
    std::vector<Vec3> normals_;
    std::unordered_map<Corner, uint32_t, CornerHash> vertices_;
    std::vector<Vec3> outPositions_;
    std::vector<Vec2> outUv_;
    std::vector<Vec3> outNormals_;
    std::vector<uint32_t> indices_;
};

}  // namespace

Result<std::shared_ptr<Mesh>> loadObjMesh(std::string_view text, const ObjLimits& limits) {
    return ObjReader(limits).read(text);
}

}  // namespace brindle
