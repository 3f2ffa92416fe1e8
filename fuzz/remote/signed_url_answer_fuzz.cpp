// The signed-URL service's answer is outside input: any bytes must give a URL or "" and no crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop/bindings/bundle_service/prefab_text.hpp"
#include "remote/signed_url_response.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)brindle::signedUrlFromAnswer(text);
    // A bundle's prefab text comes from the same downloads.
    (void)brindle::parsePrefabText(text);
    return 0;
}
