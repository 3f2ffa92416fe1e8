// "brindle-content-gen preview": pictures of the generated content for people to look at —
// the first card sheet, one colouring page plain and coloured, one character model, every model
// from both sides on one sheet (model_sheet.png) and one page model, the models drawn by the
// software rasteriser from the written OBJ files and their textures.
#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace brindle::content {

struct PreviewOptions {
    std::filesystem::path sourceFolder;     // content/
    std::filesystem::path streamingAssets;  // generated assets to read models from
    std::filesystem::path outputFolder;
    int character = 0;
};

Status<> writePreviews(const PreviewOptions& options);

}  // namespace brindle::content
