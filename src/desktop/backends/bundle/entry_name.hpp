// The rule every name inside a bundle obeys: a relative path made of '/'-separated segments,
// none of them empty, "." or "..", with no backslash, colon, NUL or other control byte, within
// a length limit. Names that pass can never leave the folder they are unpacked into.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/result.hpp"

namespace brindle::bundle {

// Success when `name` is acceptable, otherwise why it is refused.
Status<> checkEntryName(std::string_view name, std::size_t maxLength);

}  // namespace brindle::bundle
