// The Range header of a download, read against the file's size: the whole file, one byte range
// (`a-b`, `a-`, `-n`), or nothing the file can satisfy (answered 416 with `bytes */size`).
// A header that is not a byte range, or asks for several ranges, gets the whole file: serving
// the full representation is always a correct answer to a range request.
#pragma once

#include <cstdint>
#include <string_view>

namespace brindle::content_server {

struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable } kind = Kind::Whole;
    std::uint64_t first = 0;  // for Part: the first and last byte, both inside the file
    std::uint64_t last = 0;
};

// `header` is the Range value as sent (empty when there is none).
ByteRange parseRange(std::string_view header, std::uint64_t size);

}  // namespace brindle::content_server
