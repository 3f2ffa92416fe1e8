/*
 * Answers file queries and reads, writes, lists and deletes files through std::filesystem and
 * POSIX calls. Failures come back as a false, empty or missing result, some with a warning in the
 * log, since the file system calls use error codes. Text goes through the byte functions, so the
 * read limit and the replace-by-rename hold for both. Only current() needs an engine; the rest
 * work on the path they are given.
 */
#include "platform/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/log.hpp"
#include "platform/engine.hpp"

namespace fs = std::filesystem;

namespace brindle {

namespace {
fs::path toPath(std::string_view p) {
    return fs::path(std::string(p));
}

// The kernel sets the STATX_BTIME bit in the reply only if the file system keeps a birth time, so
// the bit is tested before the field is used. The modification time stands in otherwise, and 0
// means the file could not be examined.
int64_t creationTimeOf(const fs::path& p) {
#ifdef STATX_BTIME
    struct statx sx {};
    if (statx(AT_FDCWD, p.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
        if (sx.stx_mask & STATX_BTIME) return sx.stx_btime.tv_sec;
        return sx.stx_mtime.tv_sec;
    }
#endif
    struct stat st {};
    if (stat(p.c_str(), &st) == 0) return st.st_mtime;
    return 0;
}
}  // namespace

bool FileSystem::exists(std::string_view path) {
    std::error_code ec;
    return fs::exists(toPath(path), ec);
}

bool FileSystem::fileExists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(toPath(path), ec);
}

bool FileSystem::directoryExists(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(toPath(path), ec);
}

bool FileSystem::createDirectory(std::string_view path) {
    std::error_code ec;
    fs::create_directories(toPath(path), ec);
    if (ec) logWarning("cannot create folder '" + std::string(path) + "': " + ec.message());
    return directoryExists(path);
}

bool FileSystem::deleteDirectory(std::string_view path) {
    std::error_code ec;
    fs::remove_all(toPath(path), ec);
    if (ec) logWarning("cannot delete folder '" + std::string(path) + "': " + ec.message());
    return !exists(path);
}

bool FileSystem::deleteFile(std::string_view path) {
    std::error_code ec;
    // Nothing at the path counts as success; a folder is left alone and gives false.
    if (!fs::is_regular_file(toPath(path), ec)) return !exists(path);
    fs::remove(toPath(path), ec);
    if (ec) logWarning("cannot delete file '" + std::string(path) + "': " + ec.message());
    return !exists(path);
}

// Walks both strings once and, on a mismatch, returns to the last "*" and lets it take one more
// character. For "*.png" and "a.png", "." fails against "a", so the star takes "a" and ".png" then
// matches.
bool FileSystem::wildcardMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<FileEntry> FileSystem::listFiles(std::string_view dir, std::string_view pattern) {
    std::vector<FileEntry> out;
    std::error_code ec;
    // increment(ec) is used because ++ would throw. A folder that cannot be opened sets ec at once
    // and gives an empty list.
    for (fs::directory_iterator it(toPath(dir), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (!wildcardMatch(pattern, name)) continue;
        out.push_back({it->path().string(), name, creationTimeOf(it->path())});
    }
    std::sort(out.begin(), out.end(), [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return out;
}

std::optional<std::vector<uint8_t>> FileSystem::readBytes(std::string_view path, size_t maxBytes) {
    std::ifstream in(toPath(path), std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    auto size = static_cast<std::streamoff>(in.tellg());
    // A file of exactly maxBytes is still read. An empty file gives an empty vector, which callers
    // must tell apart from nullopt.
    if (size < 0 || static_cast<size_t>(size) > maxBytes) {
        logWarning("file '" + std::string(path) + "' is larger than the read limit");
        return std::nullopt;
    }
    in.seekg(0);
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
    return data;
}

std::optional<std::string> FileSystem::readText(std::string_view path) {
    auto bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileSystem::writeText(std::string_view path, std::string_view text) {
    return writeBytes(path, text.data(), text.size());
}

bool FileSystem::writeBytes(std::string_view path, const void* data, size_t size) {
    static std::atomic<unsigned> counter{0};
    fs::path target = toPath(path);
    fs::path temp = target;
    // Kept beside the target because a rename works only within one file system. The process id
    // and counter stop two writers from sharing a temporary file.
    temp += ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logWarning("cannot write '" + std::string(path) + "'");
        return false;
    }
    const auto* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    // write() may take fewer bytes than asked: if 4 of 10 are taken, the next turn offers the
    // remaining 6.
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w <= 0) {
            ok = false;
            break;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // incomplete content.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when writing has failed.
    ok = (::close(fd) == 0) && ok;
    std::error_code ec;
    if (ok) fs::rename(temp, target, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        logWarning("cannot write '" + std::string(path) + "'");
        return false;
    }
    return true;
}

FileSystem& FileSystem::current() {
    return Engine::current().services().files();
}

}  // namespace brindle
