/*
 * Finds the picture and video folders from the text of the user-dirs configuration.
 * currentUserFolders() gathers the home folder and the text from the environment and disk, then
 * hands them to userFoldersFrom(), which touches neither. For each key, folderFor() goes through
 * the lines, entryValue() judges one line, and a default under the home folder is used when no
 * line gives a usable value.
 */
#include "desktop/bindings/gallery/user_folders.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace brindle::gallery {

namespace {

// The folder one line names for `key`, or nothing when the line is not that key's entry.
std::optional<std::string> entryValue(std::string_view line, std::string_view key, const std::string& home) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // The key must be followed directly by =" so a comment line or a longer key does not match.
    // The prefix is tested first, which keeps the second substr within the line.
    if (line.substr(0, key.size()) != key || line.substr(key.size(), 2) != "=\"") return std::nullopt;
    line.remove_prefix(key.size() + 2);
    // The last quote on the line closes the value, so escaped quotes inside it are kept.
    const size_t close = line.rfind('"');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view value = line.substr(0, close);
    std::string folder;
    if (value.substr(0, 5) == "$HOME") {
        // With home "/home/u", "$HOME/Pictures" becomes "/home/u/Pictures".
        folder = home + std::string(value.substr(5));
    } else if (value.substr(0, 1) == "/") {
        folder = std::string(value);
    } else {
        return std::nullopt;
    }
    // The shell escapes of the file's values.
    std::string unescaped;
    for (size_t i = 0; i < folder.size(); ++i) {
        // Drops the backslash and keeps the character after it; a backslash at the very end stays.
        if (folder[i] == '\\' && i + 1 < folder.size()) ++i;
        unescaped += folder[i];
    }
    while (unescaped.size() > 1 && unescaped.back() == '/') unescaped.pop_back();
    std::string homeTrimmed = home;
    while (homeTrimmed.size() > 1 && homeTrimmed.back() == '/') homeTrimmed.pop_back();
    // Both sides have lost their trailing slashes, so "$HOME/" and "$HOME" alike count as the home
    // folder and give no entry.
    if (unescaped == homeTrimmed) return std::nullopt;
    return unescaped;
}

std::string folderFor(std::string_view text, std::string_view key, const std::string& home,
                      const std::string& fallback) {
    std::optional<std::string> found;
    size_t start = 0;
    // Empty text makes one pass over an empty line. The last line needs no newline: end is then
    // the text's size, and end + 1 stops the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // The last entry wins, as the shell that sources the file would have it.
        if (std::optional<std::string> value = entryValue(text.substr(start, end - start), key, home))
            found = value;
        start = end + 1;
    }
    return found.value_or(home + "/" + fallback);
}

std::string environment(const char* name) {
    // An unset variable and an empty one look the same to the callers, which use their default for
    // both.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

UserFolders userFoldersFrom(std::string_view userDirsText, const std::string& home) {
    return {folderFor(userDirsText, "XDG_PICTURES_DIR", home, "Pictures"),
            folderFor(userDirsText, "XDG_VIDEOS_DIR", home, "Videos")};
}

UserFolders currentUserFolders() {
    std::string home = environment("HOME");
    // Without a home folder the defaults become relative to the working directory, such as
    // "./Pictures".
    if (home.empty()) home = ".";
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    std::stringstream text;
    if (file) text << file.rdbuf();
    return userFoldersFrom(text.str(), home);
}

}  // namespace brindle::gallery
