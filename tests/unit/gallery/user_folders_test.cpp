// Where the gallery puts pictures and videos, from the text of a user-dirs file.
#include "desktop/bindings/gallery/user_folders.hpp"

#include <gtest/gtest.h>

namespace brindle::gallery {
namespace {

// The parser gets the file's text and the home folder as arguments, so the result doesn't depend
// on the machine running the test. Pictures and videos fall back separately: a missing or
// malformed entry for one leaves the other as the text gives it.
TEST(UserFolders, ReadsTheEntriesAsXdgUserDirWouldAndFallsBackToTheHomeFolders) {
    struct Case {
        const char* name;
        const char* text;
        const char* pictures;
        const char* videos;
    };
    // Some rows turn on small details. "/data/films/" loses its closing slash, and "$HOME/" names
    // the home folder itself, which counts as switched off and gives the default. A value must be
    // quoted and start with $HOME or a slash to be taken.
    const Case cases[] = {
        {"no file", "", "/home/a/Pictures", "/home/a/Videos"},
        {"the usual file",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Videos/Clips\"\n",
         "/home/a/Bilder", "/home/a/Videos/Clips"},
        {"absolute paths", "XDG_PICTURES_DIR=\"/data/pics\"\nXDG_VIDEOS_DIR=\"/data/films/\"\n", "/data/pics",
         "/data/films"},
        {"one entry missing", "XDG_VIDEOS_DIR=\"$HOME/Film\"\n", "/home/a/Pictures", "/home/a/Film"},
        {"an entry that turns the folder off", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/a/Pictures",
         "/home/a/Videos"},
        {"the last entry wins", "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n",
         "/home/a/New", "/home/a/Videos"},
        {"shell escapes", "XDG_PICTURES_DIR=\"$HOME/My \\\"Photos\\\"\"\n", "/home/a/My \"Photos\"",
         "/home/a/Videos"},
        {"not of the file's form", "XDG_PICTURES_DIR=relative/path\nXDG_VIDEOS_DIR=\"relative\"\n",
         "/home/a/Pictures", "/home/a/Videos"},
        {"a longer key is another key", "XDG_PICTURES_DIR_X=\"$HOME/X\"\n", "/home/a/Pictures",
         "/home/a/Videos"},
    };
    for (const Case& c : cases) {
        // "/home/a" replaces $HOME and is also the base of the two defaults.
        const UserFolders folders = userFoldersFrom(c.text, "/home/a");
        EXPECT_EQ(folders.pictures, c.pictures) << c.name;
        EXPECT_EQ(folders.videos, c.videos) << c.name;
    }
}

}  // namespace
}  // namespace brindle::gallery
