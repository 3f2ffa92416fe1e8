// Application settings of the signed-URL client: the service's address and its access key.
//
// The application sets them at start from its command line (`--content-server URL`):
//   setContentServer(options.contentServer);       // the service is at URL + "/api/v2/getFileSignedUrl"
//   setSignedUrlAccessKey(key);                    // only when the deployment has its own key
// GetTokenURL reads the address when it is created and the key for every request. The key is a
// credential: it is sent only in request forms and never logged, dumped or stored.
#pragma once

#include <string>
#include <string_view>

namespace brindle {

inline constexpr std::string_view kSignedUrlServicePath = "/api/v2/getFileSignedUrl";
// The service's development key, which the content server accepts unless it is given another.
inline constexpr std::string_view kDefaultSignedUrlAccessKey = "_Rb3mQw7TzLx2VnHc9PdKs4YgFj6WuNae";

// `baseUrl` is the server's scheme, host and port ("http://127.0.0.1:8787"); a trailing "/" is ignored.
void setContentServer(std::string_view baseUrl);
// The full address of the service; empty when none was set (scenes then keep their own).
void setSignedUrlServiceAddress(std::string address);
const std::string& signedUrlServiceAddress();

void setSignedUrlAccessKey(std::string key);
const std::string& signedUrlAccessKey();

}  // namespace brindle
