// Percent-encoding for URIs and forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindle::web {

// Escapes a whole URI: every byte that may not stand in a URI (space, controls, non-ASCII bytes,
// and anything outside RFC 3986's unreserved and reserved sets, such as '"', '<', '\\', '{')
// becomes %XX. The URI's own delimiters ":/?#[]@!$&'()*+,;=" are kept, and so is a '%' that
// already starts a %XX escape, so escaping twice changes nothing.
std::string escapeUri(std::string_view uri);

// One name or value of an "application/x-www-form-urlencoded" body: letters, digits and "-._*"
// stay, a space becomes '+', every other byte %XX.
std::string encodeFormComponent(std::string_view text);
// "name=value&name=value" in the given order.
std::string encodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

// Undoes %XX escapes; nothing when an escape is malformed or decodes to a NUL byte.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace brindle::web
