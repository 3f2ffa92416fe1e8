// The gallery's file and entry names and its mapping files are outside input (files in the data
// folder, a settings value). Any bytes must give an error or a name whose picture and page stay
// one plain path segment, and a mapping file that reads must write back to the same matrices.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/log.hpp"
#include "colouring/gallery_names.hpp"
#include "colouring/mapping_file.hpp"

namespace {

bool isOneSegment(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool allFinite(const brindle::SavedTextureMeta& meta) {
    for (const brindle::Mat4* m : {&meta.uvPints, &meta.renderingViewMatrix, &meta.renderingProjectMatrix})
        for (float v : m->m)
            if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        brindle::setLogSink(nullptr);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (auto entry = brindle::parseGalleryEntryName(text)) {
        const auto& e = entry.value();
        if (!isOneSegment(e.picture) || !isOneSegment(e.page) || e.page.find('_') != std::string::npos ||
            e.index < 0 || !isOneSegment(brindle::galleryMappingName(e.picture)))
            std::abort();
    }
    if (auto picture = brindle::parseGalleryPictureName(text))
        if (picture.value().picture != text || !isOneSegment(picture.value().page)) std::abort();

    if (auto meta = brindle::readMappingFile(text); meta && allFinite(meta.value())) {
        auto again = brindle::readMappingFile(brindle::writeMappingFile(meta.value()));
        if (!again) std::abort();
        const brindle::SavedTextureMeta& a = meta.value();
        const brindle::SavedTextureMeta& b = again.value();
        if (a.uvPints.m != b.uvPints.m || a.renderingViewMatrix.m != b.renderingViewMatrix.m ||
            a.renderingProjectMatrix.m != b.renderingProjectMatrix.m)
            std::abort();
    }
    return 0;
}
