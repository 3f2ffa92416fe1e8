// Where the user keeps pictures and videos: the XDG user folders, as `xdg-user-dir PICTURES` and
// `xdg-user-dir VIDEOS` would answer, read from the user-dirs file itself (no program is run).
//
// The file is $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs when the variable is
// unset), lines of `XDG_PICTURES_DIR="$HOME/Pictures"`: a value is "$HOME/..." or an absolute
// path in double quotes. Without the file, or without the entry, or with an entry that is not of
// that form or names the home folder itself (which is how the file turns a folder off), the
// folder is ~/Pictures or ~/Videos.
#pragma once

#include <string>
#include <string_view>

namespace brindle::gallery {

struct UserFolders {
    std::string pictures;
    std::string videos;
};

// The folders for a user-dirs file's text (empty when there is none) and a home folder.
UserFolders userFoldersFrom(std::string_view userDirsText, const std::string& home);
// The folders of this process's user, from its environment and its user-dirs file.
UserFolders currentUserFolders();

}  // namespace brindle::gallery
