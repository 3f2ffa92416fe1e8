/*
 * Loads whole files into memory and replaces files through a temporary one. Both readers share one
 * template that checks the size limit before it allocates, and the byte-vector writer forwards to
 * the string_view one. File system failures come back as errors that name the path.
 */
#include "content_gen/file_io.hpp"

#include <atomic>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

namespace brindle::content {
namespace fs = std::filesystem;

namespace {

template <typename Container>
Result<Container> readWhole(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return Error{"cannot read " + path.string() + ": " + ec.message()};
    // Tested before the buffer exists, so an oversized file costs no memory; a file of exactly
    // maxBytes still passes.
    if (size > maxBytes) {
        return Error{path.string() + " is " + std::to_string(size) + " bytes, more than the limit of " +
                     std::to_string(maxBytes)};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot open " + path.string()};
    // Sized in full up front because read fills it in place. An empty file gives an empty
    // container, not an error.
    Container bytes(static_cast<std::size_t>(size), typename Container::value_type{});
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!in) return Error{"short read of " + path.string()};
    return bytes;
}

// The atomic counter is shared by all threads, so two calls in this process differ even for the
// same target.
std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    std::ostringstream out;
    out << ".tmp-" << std::hash<std::thread::id>{}(std::this_thread::get_id()) << "-" << counter++;
    return out.str();
}

}  // namespace

Result<std::string> readTextFile(const fs::path& path, std::uintmax_t maxBytes) {
    return readWhole<std::string>(path, maxBytes);
}

Result<std::vector<std::uint8_t>> readBinaryFile(const fs::path& path, std::uintmax_t maxBytes) {
    return readWhole<std::vector<std::uint8_t>>(path, maxBytes);
}

Status<> writeFileAtomically(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) return Error{"cannot create folder for " + path.string() + ": " + ec.message()};
    // Appending to the full path keeps the temporary in the target's folder, as a rename cannot
    // cross file systems.
    const fs::path temporary = path.string() + uniqueSuffix();
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return Error{"cannot create " + temporary.string()};
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so a late write failure shows in the check below and not
        // after the rename. The end of this scope closes the stream before the rename.
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            return Error{"cannot write " + temporary.string()};
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        // A second code keeps the rename's own error intact for the message.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Error{"cannot move " + temporary.string() + " to " + path.string() + ": " + ec.message()};
    }
    return {};
}

Status<> writeFileAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    return writeFileAtomically(path,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace brindle::content
