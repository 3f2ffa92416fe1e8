// libFuzzer target: manifest text from an archive is parsed and checked without crashing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop/backends/bundle/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto manifest = brindle::bundle::parseManifest(text, "fuzz", {});
    if (manifest) (void)brindle::bundle::manifestToJson(manifest.value());
    return 0;
}
