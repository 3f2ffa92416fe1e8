// Font: which typeface a text is set in. The text backend resolves the family (and the file, when
// one is given, relative to the content folder) to glyphs; the object model only names it.
#pragma once

#include <string>

#include "platform/asset.hpp"

namespace brindle {

class Font final : public Asset {
  public:
    Font() = default;
    Font(std::string family, std::string file) : family_(std::move(family)), file_(std::move(file)) {}

    const std::string& family() const { return family_; }
    // A font file under the content folder; empty to let the backend pick the family's file.
    const std::string& file() const { return file_; }

  private:
    std::string family_;
    std::string file_;
};

}  // namespace brindle
