/*
 * Reads generated PNG headers and OBJ meshes back from disk and checks meshes for use with a
 * texture. A problem comes back as an error naming the file or the caller's context, never as a
 * partial mesh. readObj works in two passes: it first gathers the vertex lists and the raw face
 * indices, then resolves the indices once the lists are complete, so a face may stand before the
 * vertices it uses.
 */
#include "content_gen/output_checks.hpp"

#include <cstring>
#include <sstream>
#include <string>

#include "content_gen/file_io.hpp"

namespace brindle::content {

Result<std::pair<int, int>> readPngSize(const std::filesystem::path& path) {
    auto bytes = readBinaryFile(path);
    if (!bytes.ok()) return bytes.error();
    const auto& b = bytes.value();
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first because the reads that follow go up to byte 23: the signature, the
    // chunk type at 12, the width at 16 and the height at 20. Nothing after those bytes is looked
    // at.
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 ||
        std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
        return Error{path.string() + " is not a PNG file"};
    }
    auto be32 = [&](std::size_t at) {
        // Big-endian, whatever the machine: the bytes 00 00 09 B0 give 9 * 256 + 176 = 2480.
        return static_cast<int>((std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
                                (std::uint32_t{b[at + 2]} << 8) | b[at + 3]);
    };
    return std::pair<int, int>{be32(16), be32(20)};
}

namespace {

// True only for exactly three whole numbers: "3/5/7" passes, while "3//7", "3/5" and "3/5/7/9" do
// not. The range of the numbers is left to readObj.
bool parseCorner(const std::string& token, std::array<long, 3>& index) {
    std::size_t at = 0;
    for (int part = 0; part < 3; ++part) {
        const std::size_t slash = token.find('/', at);
        const std::string field =
            token.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (field.empty()) return false;
        try {
            std::size_t used = 0;
            index[static_cast<std::size_t>(part)] = std::stol(field, &used);
            // stol stops quietly at the first character it cannot use, so "7x" would otherwise
            // pass as 7.
            if (used != field.size()) return false;
        } catch (const std::exception&) {
            // stol throws when the field does not start with a number or the number does not fit a
            // long.
            return false;
        }
        if (slash == std::string::npos) return part == 2;
        at = slash + 1;
    }
    // A slash after the third field leads here, which means there are too many fields.
    return false;
}

}  // namespace

Result<Mesh> readObj(const std::filesystem::path& path) {
    auto text = readTextFile(path, 64u << 20);
    if (!text.ok()) return text.error();
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::array<std::array<long, 3>, 3>> faces;
    std::istringstream lines(text.value());
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        std::string kind;
        // A blank line leaves this empty and, like comments and material lines, matches none of
        // the kinds below and is skipped.
        fields >> kind;
        const std::string where = path.string() + ":" + std::to_string(lineNumber);
        if (kind == "v" || kind == "vn") {
            Vec3 v{};
            if (!(fields >> v[0] >> v[1] >> v[2])) return Error{where + ": bad " + kind};
            (kind == "v" ? positions : normals).push_back(v);
        } else if (kind == "vt") {
            Vec2 t{};
            if (!(fields >> t[0] >> t[1])) return Error{where + ": bad vt"};
            uvs.push_back(t);
        } else if (kind == "f") {
            std::array<std::array<long, 3>, 3> face{};
            std::string token;
            for (auto& corner : face) {
                if (!(fields >> token) || !parseCorner(token, corner)) return Error{where + ": bad face"};
            }
            // A fourth corner is an error; ignoring it would silently lose half of a quad.
            if (fields >> token) return Error{where + ": only triangles are expected"};
            faces.push_back(face);
        }
    }
    Mesh mesh;
    for (const auto& face : faces) {
        std::array<std::uint32_t, 3> triangle{};
        for (std::size_t k = 0; k < 3; ++k) {
            const auto& c = face[k];
            const auto inRange = [](long i, std::size_t n) {
                // OBJ indices count from 1: with 4 entries, 1 to 4 pass and 0 and 5 fail. Testing
                // i >= 1 first keeps a negative index from becoming a huge unsigned one.
                return i >= 1 && static_cast<std::size_t>(i) <= n;
            };
            if (!inRange(c[0], positions.size()) || !inRange(c[1], uvs.size()) ||
                !inRange(c[2], normals.size())) {
                return Error{path.string() + ": a face refers past the vertex lists"};
            }
            // A corner is stored as position, texture, normal, but addVertex takes the normal
            // second, hence c[2] before c[1].
            triangle[k] = mesh.addVertex(positions[static_cast<std::size_t>(c[0] - 1)],
                                         normals[static_cast<std::size_t>(c[2] - 1)],
                                         uvs[static_cast<std::size_t>(c[1] - 1)]);
        }
        mesh.triangles.push_back(triangle);
    }
    return mesh;
}

Status<> checkMeshTextureCoordinates(const Mesh& mesh, const std::string& context) {
    if (mesh.triangles.empty()) return Error{context + ": no triangles"};
    for (const auto& uv : mesh.uvs) {
        // The ends count as inside, so exactly 0 and exactly 1 pass; the first coordinate outside
        // ends the check and is the one reported.
        if (uv[0] < 0 || uv[0] > 1 || uv[1] < 0 || uv[1] > 1) {
            return Error{context + ": texture coordinate (" + std::to_string(uv[0]) + ", " +
                         std::to_string(uv[1]) + ") is outside 0..1"};
        }
    }
    return {};
}

}  // namespace brindle::content
