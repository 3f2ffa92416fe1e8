// The settings database in the data folder is outside input: any bytes in its place must give a
// store of well-formed values (32-bit integers, text) or an error, and no crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/log.hpp"
#include "desktop/bindings/settings/sqlite_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("brindle-settings-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        brindle::setLogSink(nullptr);  // the skipped rows' lines would drown the fuzzer's
        return d;
    }();
    const std::string path = (dir / "settings.db").string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (auto store = brindle::SqliteSettings::open(path)) {
        for (const auto& [key, value] : store.value()->entries()) (void)store.value()->hasKey(key);
        // A store that opened takes writes (or logs why not).
        store.value()->setInt("fuzz", 1);
    }
    return 0;
}
