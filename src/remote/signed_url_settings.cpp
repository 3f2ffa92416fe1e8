/*
 * Keeps the service address and access key for the whole process in one static object. The setters
 * replace the values and the getters return references to them, so a held reference sees later
 * changes.
 */
#include "remote/signed_url_settings.hpp"

namespace brindle {

namespace {
struct SignedUrlSettings {
    std::string address;
    std::string accessKey{kDefaultSignedUrlAccessKey};
};

SignedUrlSettings& settings() {
    static SignedUrlSettings values;
    return values;
}
}  // namespace

// Strips every trailing slash, so `host//` gives `host/api/v2/getFileSignedUrl`; an empty or
// all-slash base clears the address.
void setContentServer(std::string_view baseUrl) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.remove_suffix(1);
    setSignedUrlServiceAddress(baseUrl.empty() ? std::string()
                                               : std::string(baseUrl) + std::string(kSignedUrlServicePath));
}

void setSignedUrlServiceAddress(std::string address) {
    settings().address = std::move(address);
}

const std::string& signedUrlServiceAddress() {
    return settings().address;
}

void setSignedUrlAccessKey(std::string key) {
    settings().accessKey = std::move(key);
}

const std::string& signedUrlAccessKey() {
    return settings().accessKey;
}

}  // namespace brindle
