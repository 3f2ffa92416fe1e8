// libFuzzer entry point: arbitrary bytes as the payload of a target database file. The harness
// gives them a valid header (this build's version, a matching fingerprint, length and checksum),
// so every input reaches the payload's own checks. Any crash, sanitizer report or allocation past
// what the input can hold is a bug.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vision/target_database_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brindle::vision;
    // The header of an empty database: magic, version, fingerprint, payload length, checksum.
    static const std::vector<std::uint8_t> empty = encodeTargetDatabase(TargetDatabase(), 0);
    constexpr std::size_t kHeaderBytes = 36;
    std::vector<std::uint8_t> bytes(empty.begin(), empty.begin() + kHeaderBytes);
    const std::uint64_t length = size, checksum = hashBytes(data, size);
    std::memcpy(bytes.data() + kHeaderBytes - 16, &length, 8);
    std::memcpy(bytes.data() + kHeaderBytes - 8, &checksum, 8);
    bytes.insert(bytes.end(), data, data + size);
    (void)decodeTargetDatabase(bytes, 0);
    return 0;
}
