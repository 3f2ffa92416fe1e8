// Files and the application's data folders.
//
//   persistent      writable data that lives across runs (kept colourings, downloads, settings)
//   streamingAssets read-only content shipped with the application
//   temporaryCache  files that may be lost at any time
//   dataPath        the folder that holds StreamingAssets/ (the "application data path")
// Paths are plain strings with "/" separators, as the system's components build them.
// Writes go to a temporary file that is renamed over the target, so a crash never leaves a
// half-written file behind.
//
// What is installed: the files slot of the current engine's Services,
// `Engine::current().services().files()` (the application's folders from its options); a fresh
// engine has one with every folder empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

struct DataFolders {
    std::string persistent;
    std::string streamingAssets;
    std::string temporaryCache;
    std::string dataPath;
};

struct FileEntry {
    std::string path;          // full path
    std::string name;          // file name with extension
    int64_t creationTime = 0;  // seconds since the epoch (birth time where the file system keeps it)
};

class FileSystem {
  public:
    explicit FileSystem(DataFolders folders) : folders_(std::move(folders)) {}

    const DataFolders& folders() const { return folders_; }
    void setFolders(DataFolders folders) { folders_ = std::move(folders); }

    static bool exists(std::string_view path);
    static bool fileExists(std::string_view path);
    static bool directoryExists(std::string_view path);
    static bool createDirectory(std::string_view path);  // with parents; true if it exists after
    static bool deleteDirectory(std::string_view path);  // recursive; true if gone after
    static bool deleteFile(std::string_view path);       // true if gone after
    // Files (not folders) directly in `dir` whose names match `pattern` ("*" and "?" wildcards),
    // sorted by name.
    static std::vector<FileEntry> listFiles(std::string_view dir, std::string_view pattern = "*");
    static std::optional<std::string> readText(std::string_view path);
    static std::optional<std::vector<uint8_t>> readBytes(std::string_view path, size_t maxBytes = 512u << 20);
    static bool writeText(std::string_view path, std::string_view text);
    static bool writeBytes(std::string_view path, const void* data, size_t size);
    static bool writeBytes(std::string_view path, const std::vector<uint8_t>& bytes) {
        return writeBytes(path, bytes.data(), bytes.size());
    }
    static bool wildcardMatch(std::string_view pattern, std::string_view name);

    // The current engine's file system.
    static FileSystem& current();

  private:
    DataFolders folders_;
};

}  // namespace brindle
