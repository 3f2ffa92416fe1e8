/*
 * Keeps records in one static vector and finds them by a linear search on the name. Saving
 * searches first, so a name gets one record and keeps its index when it is updated.
 */
#include "colouring/coloring_save_data.hpp"

namespace brindle {

std::vector<ColoringMetaData>& ColoringSaveData::list() {
    // Callers share this one vector by reference; adding a record may move its storage, so
    // references to single records must not be held across a save.
    static std::vector<ColoringMetaData> records;  // created on first use, never cleared
    return records;
}

const std::vector<ColoringMetaData>& ColoringSaveData::coloringMeta() {
    return list();
}

bool ColoringSaveData::IsDataExist(const std::string& objName) {
    for (const auto& r : list())
        if (r.name == objName) return true;
    return false;
}

int ColoringSaveData::GetDataID(const std::string& objName) {
    const auto& l = list();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].name == objName) return static_cast<int>(i);
    // -1 stands for no match and must be checked before the result is used as an index.
    return -1;
}

void ColoringSaveData::SaveNewData(const std::string& objName, const SavedTextureMeta& metaData,
                                   std::shared_ptr<Texture2D> textureData) {
    if (!IsDataExist(objName)) {
        list().push_back({objName, metaData, std::move(textureData)});
        return;
    }
    // The name was found above, so the index is valid here.
    ColoringMetaData& r = list()[static_cast<size_t>(GetDataID(objName))];
    r.savedMeta = metaData;
    r.savedTexture = std::move(textureData);
}

std::optional<ColoringMetaData> ColoringSaveData::GetColoringMetaData(const std::string& objName) {
    int id = GetDataID(objName);
    if (id < 0) return std::nullopt;
    // Returned by value, so the caller's record stays valid when the vector grows later.
    return list()[static_cast<size_t>(id)];
}

}  // namespace brindle
