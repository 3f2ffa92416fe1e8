// A request form in application/x-www-form-urlencoded text ("a=1&b=x%20y"), decoded into its
// fields. '+' is a space and %XX a byte; a malformed escape makes the whole form malformed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace brindle::content_server {

using Form = std::multimap<std::string, std::string>;

std::optional<Form> parseForm(std::string_view body);

}  // namespace brindle::content_server
