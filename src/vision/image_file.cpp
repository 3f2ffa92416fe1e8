/*
 * Reads a picture file in stages, each of which can refuse it before the next costs more.
 * readImageFile() checks the file's length, loads the bytes, has probeImageSize() take the
 * dimensions from the header, puts them to the budget, looks for the end marker of a PNG or JPEG,
 * and only then decodes. The probes work on the bytes alone and pass their numbers through
 * sizeOf(). Failures come back as an Error, with the file's name added by readImageFile().
 */
#include "vision/image_file.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "base/image_structure.hpp"

namespace brindle::vision {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t bigEndian(Bytes b, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | b[at + static_cast<std::size_t>(i)];
    return value;
}

// Four bytes are read as signed and two as unsigned: FF FF FF FF gives -1, but FF FF gives 65535.
std::int64_t littleEndian(Bytes b, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | b[at + static_cast<std::size_t>(i)];
    return count == 4 ? static_cast<std::int32_t>(value) : static_cast<std::int64_t>(value);
}

Result<cv::Size> sizeOf(std::int64_t width, std::int64_t height) {
    // Larger than any budget either way; kept inside int so cv::Size holds it.
    constexpr std::int64_t kLargest = 1 << 30;
    // Compared while still 64 bits wide, because the casts below would otherwise change a value
    // too large for int.
    if (width > kLargest || height > kLargest) return Error{"the picture's header names an absurd size"};
    return cv::Size(static_cast<int>(width), static_cast<int>(height));
}

Result<cv::Size> probePng(Bytes b) {
    static constexpr std::uint8_t kIhdr[] = {'I', 'H', 'D', 'R'};
    // The 8-byte signature and the chunk's 4-byte length come before its type at 12; width and
    // height follow at 16 and 20, hence at least 24 bytes.
    if (b.size() < 24 || !std::equal(kIhdr, kIhdr + 4, b.begin() + 12))
        return Error{"a PNG without its IHDR"};
    return sizeOf(bigEndian(b, 16, 4), bigEndian(b, 20, 4));
}

// The first start-of-frame segment holds the size; image data before it means there is none.
Result<cv::Size> probeJpeg(Bytes b) {
    std::optional<Result<cv::Size>> size;
    walkJpegSegments(b, [&size](std::uint8_t marker, Bytes body) {
        if (marker == 0xDA) return false;
        // C4, C8 and CC lie inside the range of frame markers but do not start a frame, so the
        // walk goes on past them.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) return true;
        // The body starts with one byte of sample precision, then the height and only then the
        // width, two bytes each.
        if (body.size() >= 5) size = sizeOf(bigEndian(body, 3, 2), bigEndian(body, 1, 2));
        return false;
    });
    if (size) return *size;
    return Error{"a JPEG without a frame header"};
}

Result<cv::Size> probeBmp(Bytes b) {
    if (b.size() < 26) return Error{"a BMP without its header"};
    // The header's own length at 14 tells the layouts apart: with 12 the sides are 2-byte fields
    // at 18 and 20, otherwise 4-byte fields at 18 and 22.
    if (littleEndian(b, 14, 4) == 12) return sizeOf(littleEndian(b, 18, 2), littleEndian(b, 20, 2));
    return sizeOf(littleEndian(b, 18, 4), std::abs(littleEndian(b, 22, 4)));  // negative: rows from the top
}

// "P1" to "P6", then width and height as text, with '#' comments between.
Result<cv::Size> probeNetpbm(Bytes b) {
    std::size_t at = 2;
    std::int64_t numbers[2] = {0, 0};
    for (std::int64_t& number : numbers) {
        // For "P6 # note", a line break and "640 480", this skips the blank, the comment and the
        // line break before 640, and on the second round the blank before 480.
        while (at < b.size() && (std::isspace(b[at]) || b[at] == '#')) {
            if (b[at] == '#')
                while (at < b.size() && b[at] != '\n') ++at;
            else
                ++at;
        }
        const std::size_t start = at;
        // Ten digits at most keep the number below 10^10, far from overflowing 64 bits.
        while (at < b.size() && std::isdigit(b[at]) && at - start < 10)
            number = number * 10 + (b[at++] - '0');
        if (at == start) return Error{"a PNM without its size"};
    }
    return sizeOf(numbers[0], numbers[1]);
}

}  // namespace

Result<cv::Size> probeImageSize(Bytes bytes) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::equal(kPng, kPng + 8, bytes.begin())) return probePng(bytes);
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return probeJpeg(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return probeBmp(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6') return probeNetpbm(bytes);
    return Error{"not a PNG, JPEG, BMP or PNM picture"};
}

Result<cv::Mat> readImageFile(const std::filesystem::path& path, const ImageBudget& budget) {
    const std::string shown = "'" + path.string() + "'";
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Error{"cannot read " + shown + ": " + error.message()};
    // No picture within the budget takes more bytes than its pixels would uncompressed.
    const std::uintmax_t largest = static_cast<std::uintmax_t>(budget.maxPixels) * 4 + (1u << 20);
    // Checked before the buffer is allocated: a budget of 1,000,000 pixels allows 4,000,000 +
    // 1,048,576 bytes.
    if (size > largest) return Error{shown + " is too large a file for a " + std::string(budget.use)};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream file(path, std::ios::binary);
    // Also fails when the file has become shorter since its size was taken, as fewer bytes than
    // asked for arrive.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return Error{"cannot read " + shown};
    Result<cv::Size> header = probeImageSize(bytes);
    if (!header) return Error{shown + " is " + header.error().message};
    if (Status<> fits = budget.admit(header.value().width, header.value().height); !fits)
        return Error{shown + " refused: " + fits.error().message};
    // An empty file has already failed in probeImageSize(), so bytes[0] exists; the first byte is
    // enough to tell the accepted kinds apart.
    const bool png = bytes[0] == 0x89, jpeg = bytes[0] == 0xFF;
    // Must come before decoding, since a decoder can accept truncated data and return a picture
    // that is only partly filled.
    if ((png && !pngReachesEnd(bytes)) || (jpeg && !jpegReachesEnd(bytes)))
        return Error{shown + " is cut off: the data ends before the picture's end marker"};
    // The Mat passed to imdecode only wraps `bytes`, which must live until the call returns.
    // Failure can show as an empty picture or as an exception, and both become an Error.
    try {
        cv::Mat bgr =
            cv::imdecode(cv::Mat(1, static_cast<int>(bytes.size()), CV_8UC1, bytes.data()), cv::IMREAD_COLOR);
        if (bgr.empty()) return Error{"cannot decode " + shown};
        return bgr;
    } catch (const std::exception& e) {
        return Error{"cannot decode " + shown + ": " + e.what()};
    }
}

}  // namespace brindle::vision
