// Names of an enumeration's values, as scene files write them. A header declaring an enum that
// components configure specialises EnumNames beside it; field_codec.hpp reads and writes them.
#pragma once

#include <utility>

namespace brindle {

template <class E>
struct EnumNames;  // specialise with: static constexpr std::pair<E, const char*> values[] = {...};

}  // namespace brindle
