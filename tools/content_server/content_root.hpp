// The folder the server hands out. A requested path is accepted only when it is a relative
// bundle-style name (no "..", no absolute path, no backslash, no NUL) and, after every symbolic
// link is resolved, still names a regular file inside the folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace brindle::content_server {

struct Resolution {
    enum class Status { Found, Invalid, NotFound } status = Status::NotFound;
    std::filesystem::path file;  // canonical; set when found
};

class ContentRoot {
  public:
    // `folder` must exist; it is canonicalised once here.
    explicit ContentRoot(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return folder_; }
    Resolution resolve(std::string_view relative) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace brindle::content_server
