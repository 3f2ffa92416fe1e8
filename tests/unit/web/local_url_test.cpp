/*
 * Reads local files and archive entries through URLs and checks both the contents and how failures
 * are classified. For each test the fixture builds a fresh directory with one JSON file and one
 * zip archive that holds an entry of the same name but different content, so a read from the wrong
 * place shows up. Each read passes a size cap in bytes along with the URL.
 */
#include "desktop/backends/web/local_url.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

namespace brindle::web {
namespace {

namespace fs = std::filesystem;

class LocalUrl : public ::testing::Test {
  protected:
    void SetUp() override {
        // The spaces in the directory name are needed: one test replaces them with %20 to check
        // that an escaped path reaches the same file.
        root_ = fs::path(::testing::TempDir()) / "local url test";
        fs::remove_all(root_);
        fs::create_directories(root_ / "Resources" / "InfoData");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(root_ / "Resources" / "InfoData" / "brindle_english_desc.json") << R"({"data":[]})";
        makeArchive(root_ / "base.apk", "assets/Resources/InfoData/brindle_english_desc.json",
                    R"({"apk":true})");
    }

    // Writes a zip with a single entry. A failed assertion leaves only this function, so SetUp
    // would carry on, but the test is still marked as failed.
    static void makeArchive(const fs::path& path, const char* entry, const std::string& content) {
        int code = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(archive, nullptr);
        // The final 0 tells libzip not to free the buffer. It does not copy it either and reads it
        // during zip_close, so content has to stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(archive, entry, source, 0), 0);
        ASSERT_EQ(zip_close(archive), 0);
    }

    std::string fileUrl(const std::string& prefix, const fs::path& path) const {
        return prefix + path.string();
    }

    fs::path root_;
};

TEST_F(LocalUrl, ReadsFilesInEveryFileUrlSpelling) {
    const fs::path file = root_ / "Resources" / "InfoData" / "brindle_english_desc.json";
    std::string escaped = file.string();
    // 14 is the length of "local url test", so exactly the unescaped name is replaced.
    escaped.replace(escaped.find("local url test"), 14, "local%20url%20test");
    for (const std::string& url : {"file://" + file.string(), "file:" + file.string(),
                                   "file://localhost" + file.string(), "file://" + escaped}) {
        ASSERT_TRUE(isLocalUrl(url));
        const WebResponse response = readLocalUrl(url, 1024);
        EXPECT_EQ(response.result, WebResultKind::Success) << url << ": " << response.error;
        EXPECT_EQ(response.text(), R"({"data":[]})") << url;
    }
}

TEST_F(LocalUrl, ReadsAnEntryInsideAnArchive) {
    // The part before "!/" names the archive and the part after it the entry, without a leading
    // slash, just as it was stored.
    const std::string url = "jar:file://" + (root_ / "base.apk").string() +
                            "!/assets/Resources/InfoData/brindle_english_desc.json";
    ASSERT_TRUE(isLocalUrl(url));
    const WebResponse response = readLocalUrl(url, 1024);
    EXPECT_EQ(response.result, WebResultKind::Success) << response.error;
    EXPECT_EQ(response.text(), R"({"apk":true})");
}

TEST_F(LocalUrl, ClassifiesEachFailure) {
    const std::string apk = "jar:file://" + (root_ / "base.apk").string();
    const std::string desc =
        "file://" + (root_ / "Resources" / "InfoData" / "brindle_english_desc.json").string();
    struct Case {
        std::string url;
        std::uint64_t cap;
        WebResultKind result;
        ConnectionProblem problem;
    };
    // A directory counts as not found, like a missing file, archive or entry. An archive URL
    // without "!/", a path whose first part stands in the host's place, and an escaped NUL are
    // invalid URLs. Data that exists but cannot be delivered is a processing error with no
    // connection problem: the 11 and 12 byte contents exceed the cap of 5, and the JSON file is
    // not a zip.
    const Case cases[] = {
        {"file://" + (root_ / "absent.json").string(), 1024, WebResultKind::ConnectionError,
         ConnectionProblem::FileNotFound},
        {"file://" + root_.string(), 1024, WebResultKind::ConnectionError, ConnectionProblem::FileNotFound},
        {apk + "!/assets/absent.json", 1024, WebResultKind::ConnectionError, ConnectionProblem::FileNotFound},
        {"jar:file://" + (root_ / "absent.apk").string() + "!/a", 1024, WebResultKind::ConnectionError,
         ConnectionProblem::FileNotFound},
        {apk, 1024, WebResultKind::ConnectionError, ConnectionProblem::InvalidUrl},
        {"file://relative/path", 1024, WebResultKind::ConnectionError, ConnectionProblem::InvalidUrl},
        {"file:///tmp/a%00b", 1024, WebResultKind::ConnectionError, ConnectionProblem::InvalidUrl},
        {desc, 5, WebResultKind::DataProcessingError, ConnectionProblem::None},
        {apk + "!/assets/Resources/InfoData/brindle_english_desc.json", 5, WebResultKind::DataProcessingError,
         ConnectionProblem::None},
        {"jar:" + desc + "!/entry", 1024, WebResultKind::DataProcessingError, ConnectionProblem::None},
    };
    for (const Case& c : cases) {
        const WebResponse response = readLocalUrl(c.url, c.cap);
        EXPECT_EQ(response.result, c.result) << c.url;
        EXPECT_EQ(response.connection, c.problem) << c.url;
        EXPECT_FALSE(response.error.empty()) << c.url;
    }
}

}  // namespace
}  // namespace brindle::web
