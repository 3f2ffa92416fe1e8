/*
 * Runs the pack command inside the test process, once on a real folder whose result is then opened
 * and listed, and then on bad input. The exit code tells the outcomes apart: 0 for success, 1 when
 * the work fails and 2 when the arguments are wrong.
 */
#include "pack/pack_command.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "desktop/backends/bundle/bundle.hpp"

namespace brindle::pack {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

// Gives the command string streams in place of the console, so its output and its errors can be
// checked separately.
CommandRun run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runPackCommand(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(PackCommand, PacksAFolderIntoABundleThatListsAndOpens) {
    const fs::path root = fs::path(::testing::TempDir()) / "pack_command";
    fs::remove_all(root);
    fs::create_directories(root / "src" / "clips");
    // Each unnamed stream closes at the end of its statement, so the files are complete before the
    // command reads them.
    std::ofstream(root / "src" / "bundle.json")
        << R"({"name":"english_vo","objects":[{"name":"english_vo","prefab":"english_vo.json"}]})";
    std::ofstream(root / "src" / "english_vo.json") << R"({"VOData":[{"Title":"clips/0.ogg"}]})";
    std::ofstream(root / "src" / "clips" / "0.ogg") << "OggS";

    const CommandRun pack = run({(root / "src").string(), (root / "english_vo").string()});
    ASSERT_EQ(pack.code, 0) << pack.err;
    const auto bundle = bundle::Bundle::openFile(root / "english_vo");
    ASSERT_TRUE(bundle) << bundle.error().describe();
    // The description lists no assets. The clip is found because a string in the prefab equals its
    // path.
    EXPECT_EQ(bundle.value().manifest().findObject("english_vo")->assets,
              std::vector<std::string>{"clips/0.ogg"});

    const CommandRun list = run({"--list", (root / "english_vo").string()});
    EXPECT_EQ(list.code, 0);
    // Exact equality means that listing prints the manifest and nothing around it.
    EXPECT_EQ(list.out, bundle::manifestToJson(bundle.value().manifest()));
}

TEST(PackCommand, FailsWithAMessageAndNonZeroExit) {
    const CommandRun missing = run({"/nonexistent/src", "/tmp/out.bundle"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("is not a folder"), std::string::npos);

    const fs::path junk = fs::path(::testing::TempDir()) / "junk_download";
    // The file exists but is no archive, so the failure comes from opening it, and the message
    // carries the file name without its folder.
    std::ofstream(junk) << "<html>not a bundle</html>";
    const CommandRun notBundle = run({"--list", junk.string()});
    EXPECT_EQ(notBundle.code, 1);
    EXPECT_NE(notBundle.err.find("bundle 'junk_download': is not a readable zip archive"), std::string::npos)
        << notBundle.err;

    // The pair "-x", "y" has the right number of arguments, so an unknown option must be refused
    // and not taken for a source folder.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"only-one"}, {"--list"}, {"-x", "y"}}) {
        const CommandRun usage = run(args);
        EXPECT_EQ(usage.code, 2);
        EXPECT_NE(usage.err.find("usage:"), std::string::npos);
    }
}

}  // namespace
}  // namespace brindle::pack
