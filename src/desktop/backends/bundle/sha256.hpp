// SHA-256 of a byte range as 64 lower-case hexadecimal digits (OpenSSL underneath).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace brindle::bundle {

std::string sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace brindle::bundle
