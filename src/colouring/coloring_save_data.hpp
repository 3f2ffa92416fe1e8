// The in-memory store of kept colourings: one record per page target name for the rest of the
// run, so a page found again (also after leaving and re-entering the colouring scene) shows its
// last colouring at once. Nothing here touches the disk; names compare exactly.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "colouring/saved_texture_meta.hpp"

namespace brindle {

class ColoringSaveData {
  public:
    ColoringSaveData() = delete;

    // Keeps the matrices and the picture as the colouring of `objName`: a new record at the
    // end, or the first record of that name updated in place.
    static void SaveNewData(const std::string& objName, const SavedTextureMeta& metaData,
                            std::shared_ptr<Texture2D> textureData);
    // A new record referring to the same name, matrices and picture; nothing when none.
    static std::optional<ColoringMetaData> GetColoringMetaData(const std::string& objName);

    static const std::vector<ColoringMetaData>& coloringMeta();

  private:
    static bool IsDataExist(const std::string& objName);
    static int GetDataID(const std::string& objName);
    static std::vector<ColoringMetaData>& list();
};

}  // namespace brindle
