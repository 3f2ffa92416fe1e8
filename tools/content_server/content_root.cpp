/*
 * Maps a requested name to a regular file under one folder. resolve() checks the name's form
 * first, then canonicalises the joined path and compares it with folder_, which works because both
 * sides are free of symbolic links.
 */
#include "content_server/content_root.hpp"

#include <algorithm>

#include "desktop/backends/bundle/entry_name.hpp"

namespace brindle::content_server {
namespace {

constexpr std::size_t kMaxPathLength = 1024;

// Compares whole path components, so /srv/store does not contain /srv/store2/a. The folder itself
// does not count as inside.
bool isInside(const std::filesystem::path& folder, const std::filesystem::path& candidate) {
    const auto [folderEnd, candidateAt] =
        std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
    return folderEnd == folder.end() && candidateAt != candidate.end();
}

}  // namespace

ContentRoot::ContentRoot(const std::filesystem::path& folder) : folder_(std::filesystem::canonical(folder)) {}

Resolution ContentRoot::resolve(std::string_view relative) const {
    if (!bundle::checkEntryName(relative, kMaxPathLength)) return {Resolution::Status::Invalid, {}};
    std::error_code error;
    const auto candidate = std::filesystem::canonical(folder_ / std::filesystem::path(relative), error);
    if (error || !isInside(folder_, candidate)) return {Resolution::Status::NotFound, {}};
    if (!std::filesystem::is_regular_file(candidate, error)) return {Resolution::Status::NotFound, {}};
    return {Resolution::Status::Found, candidate};
}

}  // namespace brindle::content_server
