/*
 * Checks which archive entry names checkEntryName lets through and which it refuses, with the
 * length limit passed in as 255 and each refusal matched by a fragment of its message.
 */
#include "desktop/backends/bundle/entry_name.hpp"

#include <gtest/gtest.h>

namespace brindle::bundle {
namespace {

TEST(EntryName, AcceptsRelativePathsOfPlainSegments) {
    // The name "a..b" passes because two dots are refused only as a whole segment, and a leading
    // dot as in ".hidden" is no obstacle.
    for (const char* name :
         {"manifest.json", "clips/0_title.ogg", "a/b/c/d.png", "story_3_fox", ".hidden", "a..b"})
        EXPECT_TRUE(checkEntryName(name, 255).ok()) << name;
}

TEST(EntryName, RefusesNamesThatCouldLeaveTheFolderOrConfuseAFileSystem) {
    struct Case {
        std::string name;
        const char* problem;
    };
    // The NUL case gives its length of 3 explicitly, as a plain literal would end at "a". The last
    // name has 256 characters, one over the limit.
    const Case cases[] = {
        {"", "empty"},
        {"/etc/passwd", "absolute"},
        {"../up.ogg", "'..'"},
        {"clips/../../up.ogg", "'..'"},
        {"clips/./a.ogg", "'.'"},
        {"clips//a.ogg", "empty path segment"},
        {"clips/", "empty path segment"},
        {"clips\\..\\a.ogg", "backslash"},
        {"C:/windows/a.ogg", "colon"},
        {std::string("a\0b", 3), "NUL"},
        {"line\nbreak", "control"},
        {std::string(256, 'a'), "longer than 255"},
    };
    for (const Case& c : cases) {
        const Status<> checked = checkEntryName(c.name, 255);
        ASSERT_FALSE(checked.ok()) << c.name;
        EXPECT_NE(checked.error().message.find(c.problem), std::string::npos)
            << c.name << ": " << checked.error().message;
    }
}

}  // namespace
}  // namespace brindle::bundle
