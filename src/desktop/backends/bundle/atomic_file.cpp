/*
 * Writes the bytes to a uniquely named temporary file, syncs and closes it, then renames it onto
 * the target. Each failure after creation removes the temporary file and returns the system's
 * reason, leaving the target untouched.
 */
#include "atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace brindle::bundle {
namespace {

// The process id separates processes and the counter separates calls within one. Staying in the
// target's directory keeps the rename within one file system.
std::filesystem::path temporaryPathBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temporary;
}

Error systemError(const char* what, const std::filesystem::path& path) {
    return Error{std::string(what) + " " + path.string() + ": " + std::strerror(errno)};
}

}  // namespace

Status<> writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path temporary = temporaryPathBeside(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("cannot create", temporary);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal may interrupt the write before any byte is taken; a short write is handled by
        // advancing `written`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Built before the cleanup calls, which may overwrite `errno`.
            Error failure = systemError("cannot write", temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return failure;
        }
        written += static_cast<std::size_t>(n);
    }
    // Syncing before the rename keeps a crash from leaving the target's name on incomplete data.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        Error failure = systemError("cannot flush", temporary);
        ::unlink(temporary.c_str());
        return failure;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        Error failure = systemError("cannot rename onto", path);
        ::unlink(temporary.c_str());
        return failure;
    }
    return {};
}

}  // namespace brindle::bundle
