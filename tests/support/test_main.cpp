// The main of every test executable: each process gets a temporary folder of its own (through
// TEST_TMPDIR, which ::testing::TempDir() reads), so tests that CTest runs in parallel never
// share a scratch file; the folder is removed at exit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brindle-test-XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    if (dir) setenv("TEST_TMPDIR", (std::string(dir) + "/").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    if (dir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return rc;
}
