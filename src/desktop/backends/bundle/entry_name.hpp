// The rule every name inside a bundle obeys: a relative path made of '/'-separated segments,
// none of them empty, "." or "..", with no backslash, colon, NUL or other control byte, within
// a length limit. Names that pass can never leave the folder they are unpacked into.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brindle::bundle {

// Returns why `name` is refused, or nothing when it is acceptable.
std::optional<std::string> entryNameProblem(std::string_view name, std::size_t maxLength);

}  // namespace brindle::bundle
