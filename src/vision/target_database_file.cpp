/*
 * Turns a target database into one flat run of bytes and back, and keeps those bytes on disk.
 * Writing passes each target through encodeModel into a payload, then puts a header in front that
 * carries the payload's length and hash. Reading checks that header first, then decodeModel pulls
 * values from a Reader in exactly the order encodeModel put them, and TargetDatabase::fromModels
 * judges the models as a set. A bad value inside the payload does not stop decoding at once: it
 * sticks in the Reader, and decodeTargetDatabase turns it into one error at the end.
 */
#include "vision/target_database_file.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

namespace brindle::vision {
namespace {

static_assert(std::endian::native == std::endian::little, "the file is written in the host's byte order");

// The eight characters fill the array without a terminating zero, so it must be compared and
// written by size and not as a C string.
constexpr char kMagic[8] = {'B', 'R', 'N', 'D', 'L', 'T', 'D', 'B'};
// 36 bytes: magic at 0, version at 8, fingerprint at 12, payload length at 20, payload hash at 28.
// The encoder's order of puts and the decoder's fixed offsets both depend on this layout.
constexpr std::size_t kHeaderBytes = sizeof(kMagic) + 4 + 8 + 8 + 8;

// Limits on what a file may claim, far above what the content holds and far below what would
// exhaust memory: a damaged count is refused before anything is allocated for it.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{512} << 20;
constexpr std::uint32_t kMaxTargets = 1024;
constexpr std::uint32_t kMaxTextBytes = 4096;
constexpr std::uint32_t kMaxPictureSide = 2 * kReferenceLongSide;
constexpr std::uint32_t kMaxKeypoints = 50000;
constexpr std::uint32_t kMaxTrackPoints = 4096;
constexpr std::size_t kDescriptorBytes = 32;

// Appends raw values with no padding, tags or field names, so the order and the types of the calls
// are the whole format.
class Writer {
  public:
    // T decides how many bytes go out, which is why callers cast counts and plain ints to
    // fixed-width types first.
    template <class T>
    void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        putBytes(&value, sizeof(T));
    }
    void putBytes(const void* data, std::size_t size) {
        const std::size_t at = bytes.size();
        bytes.resize(at + size);
        // An empty text or buffer may come with a null pointer, which memcpy must not be given
        // even for zero bytes.
        if (size > 0) std::memcpy(bytes.data() + at, data, size);
    }
    // The length comes first and no terminator follows: "abc" takes 4 + 3 = 7 bytes.
    void putText(const std::string& text) {
        put(static_cast<std::uint32_t>(text.size()));
        putBytes(text.data(), text.size());
    }

    std::vector<std::uint8_t> bytes;
};

// Reads the payload front to back; any read past the end, or any value outside its limits, sets
// `failed` and leaves the rest of the reads harmless.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <class T>
    T get() {
        T value{};
        if (!take(&value, sizeof(T))) return T{};
        return value;
    }
    bool take(void* out, std::size_t size) {
        // offset_ never passes size_, so the subtraction cannot wrap, whereas offset_ + size could
        // overflow for a huge size.
        if (failed_ || size > size_ - offset_) {
            failed_ = true;
            return false;
        }
        std::memcpy(out, data_ + offset_, size);
        offset_ += size;
        return true;
    }
    // A count of items of at least `itemBytes` each, refused when over `limit` or when the rest of
    // the payload cannot hold that many.
    std::uint32_t count(std::uint32_t limit, std::size_t itemBytes, const char* what) {
        const std::uint32_t n = get<std::uint32_t>();
        // The limit is tested first, which keeps the product small: at most 50000 * 60 bytes for
        // the features. After a failure the result is 0, so callers can size a container with it
        // without checking.
        if (n > limit || n * itemBytes > size_ - offset_) fail(std::string(what) + " over its limit");
        return failed_ ? 0 : n;
    }
    std::size_t remaining() const { return size_ - offset_; }
    std::string text() {
        const std::uint32_t n = count(kMaxTextBytes, 1, "a text");
        std::string s(n, '\0');
        take(s.data(), n);
        return s;
    }
    double finite() {
        const double v = get<double>();
        if (!std::isfinite(v)) fail("a number is not finite");
        return v;
    }
    void fail(std::string why) {
        // The first reason wins, since later failures are mostly its consequences. A short read in
        // take() sets no reason and so leaves the default text in place.
        if (!failed_) reason_ = std::move(why);
        failed_ = true;
    }
    bool failed() const { return failed_; }
    bool atEnd() const { return offset_ == size_; }
    const std::string& reason() const { return reason_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    bool failed_ = false;
    std::string reason_ = "the payload ends early";
};

// Must stay in step with decodeModel, field by field and type by type; a changed layout also needs
// a new kTargetDatabaseFileVersion. The model needs at least one grey level and one descriptor row
// per keypoint.
void encodeModel(Writer& w, const TargetModel& model) {
    w.putText(model.name);
    w.put(model.widthMetres);
    w.put(model.heightMetres);
    w.put(model.heightOverWidth);
    w.put(static_cast<std::int32_t>(model.rating.featureCount));
    w.put(model.rating.coverage);
    w.put(static_cast<std::int32_t>(model.rating.stars));
    w.put(static_cast<std::uint8_t>(model.rating.passes ? 1 : 0));
    w.putText(model.rating.reason);
    const cv::Mat& grey = model.greyLevels.front();
    w.put(static_cast<std::uint32_t>(grey.cols));
    w.put(static_cast<std::uint32_t>(grey.rows));
    // Row by row, because a cv::Mat may have padding between its rows that must not reach the
    // file.
    for (int r = 0; r < grey.rows; ++r) w.putBytes(grey.ptr(r), static_cast<std::size_t>(grey.cols));
    w.put(static_cast<std::uint32_t>(model.trackPoints.size()));
    for (const cv::Point2f& p : model.trackPoints) {
        w.put(p.x);
        w.put(p.y);
    }
    const FeatureSet& f = model.features;
    w.put(static_cast<std::uint32_t>(f.keypoints.size()));
    for (std::size_t i = 0; i < f.keypoints.size(); ++i) {
        const cv::KeyPoint& k = f.keypoints[i];
        for (float v : {k.pt.x, k.pt.y, k.size, k.angle, k.response}) w.put(v);
        w.put(static_cast<std::int32_t>(k.octave));
        w.put(static_cast<std::int32_t>(k.class_id));
        w.putBytes(f.descriptors.ptr(static_cast<int>(i)), kDescriptorBytes);
    }
}

// Allows a margin of about a pixel: in a picture 480 wide, x may run from -1 to 480. NaN and
// infinity are refused.
bool insidePicture(const cv::Point2f& p, cv::Size size) {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= -1.0f && p.y >= -1.0f &&
           p.x <= static_cast<float>(size.width) && p.y <= static_cast<float>(size.height);
}

// Returns a partly filled model when the reader fails, so the result may be used only after
// checking r.failed().
TargetModel decodeModel(Reader& r) {
    TargetModel model;
    model.name = r.text();
    model.widthMetres = r.finite();
    model.heightMetres = r.finite();
    model.heightOverWidth = r.finite();
    model.rating.featureCount = r.get<std::int32_t>();
    model.rating.coverage = r.finite();
    model.rating.stars = r.get<std::int32_t>();
    model.rating.passes = r.get<std::uint8_t>() != 0;
    model.rating.reason = r.text();
    const std::uint32_t cols = r.get<std::uint32_t>(), rows = r.get<std::uint32_t>();
    // Reads after a failure yield 0, so a payload that ended earlier also stops here, before the
    // picture is allocated. The product is taken in std::size_t and compared with what is left to
    // read.
    if (cols < 8 || rows < 8 || cols > kMaxPictureSide || rows > kMaxPictureSide ||
        std::size_t{cols} * rows > r.remaining()) {
        r.fail("a picture has an implausible size");
        return model;
    }
    cv::Mat grey(static_cast<int>(rows), static_cast<int>(cols), CV_8UC1);
    // A newly allocated cv::Mat has no gaps between rows, so one read fills the whole picture.
    if (!r.take(grey.data, grey.total())) return model;
    model.greyLevels = referencePyramid(grey);
    const cv::Size size = grey.size();
    model.trackPoints.resize(r.count(kMaxTrackPoints, 2 * sizeof(float), "the track points"));
    for (cv::Point2f& p : model.trackPoints) {
        p.x = r.get<float>();
        p.y = r.get<float>();
        if (!insidePicture(p, size)) r.fail("a track point lies outside its picture");
    }
    // Each feature takes 60 bytes: five floats and two 32-bit integers, then the 32-byte
    // descriptor.
    const std::uint32_t keypoints = r.count(kMaxKeypoints, 7 * 4 + kDescriptorBytes, "the features");
    model.features.keypoints.resize(keypoints);
    model.features.descriptors = cv::Mat(static_cast<int>(keypoints), kDescriptorBytes, CV_8UC1);
    for (std::uint32_t i = 0; i < keypoints && !r.failed(); ++i) {
        cv::KeyPoint& k = model.features.keypoints[i];
        k.pt.x = r.get<float>();
        k.pt.y = r.get<float>();
        k.size = r.get<float>();
        k.angle = r.get<float>();
        k.response = r.get<float>();
        k.octave = r.get<std::int32_t>();
        k.class_id = r.get<std::int32_t>();
        r.take(model.features.descriptors.ptr(static_cast<int>(i)), kDescriptorBytes);
        if (!insidePicture(k.pt, size) || !std::isfinite(k.size) || !std::isfinite(k.angle))
            r.fail("a feature lies outside its picture");
    }
    return model;
}

DatabaseFileError damaged(std::string message) {
    return {DatabaseFileProblem::Damaged, std::move(message)};
}

template <class T>
T readAt(const std::uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

}  // namespace

// Stored files carry this hash, so changing any step makes them fail their checksum. Raising the
// format version along with it gets them refused as stale instead, because the version is compared
// first.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed) {
    // Eight bytes at a time through a multiply and a rotate: fast enough that checking a file of
    // a few megabytes costs about a millisecond, and a changed byte changes the hash.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const auto* p = static_cast<const std::uint8_t*>(data);
    // Mixing in the size separates inputs that differ only in zero bytes at the end, which the
    // zero-padded tail below would otherwise make equal.
    std::uint64_t h = seed ^ (size * kMultiplier);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) h = std::rotl((h ^ readAt<std::uint64_t>(p + i)) * kMultiplier, 29);
    std::uint64_t tail = 0;
    if (i < size) std::memcpy(&tail, p + i, size - i);
    // This round runs even when nothing is left over: 20 bytes give two full words and a 4-byte
    // tail, 16 bytes give two words and a zero tail.
    h = std::rotl((h ^ tail) * kMultiplier, 29);
    h ^= h >> 32;
    return h * kMultiplier;
}

// The payload is built completely first, because the header in front of it needs its length and
// hash.
std::vector<std::uint8_t> encodeTargetDatabase(const TargetDatabase& database, std::uint64_t fingerprint) {
    Writer payload;
    payload.put(static_cast<std::uint32_t>(database.size()));
    for (std::size_t i = 0; i < database.size(); ++i) encodeModel(payload, database.target(i));
    Writer file;
    file.putBytes(kMagic, sizeof(kMagic));
    file.put(kTargetDatabaseFileVersion);
    file.put(fingerprint);
    file.put(static_cast<std::uint64_t>(payload.bytes.size()));
    file.put(hashBytes(payload.bytes.data(), payload.bytes.size()));
    file.bytes.insert(file.bytes.end(), payload.bytes.begin(), payload.bytes.end());
    // A member of a local object is not moved on return by itself; without std::move the whole
    // file would be copied.
    return std::move(file.bytes);
}

Result<TargetDatabase, DatabaseFileError> decodeTargetDatabase(std::span<const std::uint8_t> bytes,
                                                               std::uint64_t expectedFingerprint) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
        return damaged("not a target database file");
    const std::uint8_t* header = bytes.data() + sizeof(kMagic);
    const auto version = readAt<std::uint32_t>(header);
    // Checked before length and checksum, so that a file in another format is reported as stale
    // and can be rebuilt, not as damaged.
    if (version != kTargetDatabaseFileVersion)
        return DatabaseFileError{DatabaseFileProblem::Stale, "written in format " + std::to_string(version) +
                                                                 ", this build reads " +
                                                                 std::to_string(kTargetDatabaseFileVersion)};
    if (readAt<std::uint64_t>(header + 4) != expectedFingerprint)
        return DatabaseFileError{DatabaseFileProblem::Stale, "built from other pictures than the content's"};
    const auto payloadSize = readAt<std::uint64_t>(header + 12);
    // The size test at the top keeps this subtraction from wrapping. A file of 1036 bytes must
    // claim a payload of exactly 1000.
    if (payloadSize != bytes.size() - kHeaderBytes)
        return damaged("the file's length does not match its header");
    const std::uint8_t* payload = bytes.data() + kHeaderBytes;
    if (hashBytes(payload, payloadSize) != readAt<std::uint64_t>(header + 20))
        return damaged("the checksum does not match");

    Reader r(payload, payloadSize);
    // 64 bytes is a low bound for one target: its fixed fields and the smallest accepted picture,
    // 8 x 8 pixels, already take more.
    std::vector<TargetModel> models(r.count(kMaxTargets, 64, "the target count"));
    for (TargetModel& model : models) {
        if (r.failed()) break;
        model = decodeModel(r);
    }
    if (!r.failed() && !r.atEnd()) r.fail("bytes follow the last target");
    if (r.failed()) return damaged(r.reason());
    Result<TargetDatabase> database = TargetDatabase::fromModels(std::move(models));
    if (!database) return damaged(database.error().message);
    return std::move(database).value();
}

Status<> writeTargetDatabaseFile(const std::filesystem::path& path, const TargetDatabase& database,
                                 std::uint64_t fingerprint) {
    const std::vector<std::uint8_t> bytes = encodeTargetDatabase(database, fingerprint);
    // The temporary file sits beside the target file, so the rename stays within one directory and
    // does not have to cross file systems.
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        // The block closes the stream before the rename, which flushes its buffer and releases the
        // file; Windows may refuse to rename a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return Error{"cannot write " + temporary.string()};
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // Reusing ec drops any error from the clean-up, so the caller hears about the failed
        // rename.
        std::filesystem::remove(temporary, ec);
        return Error{"cannot replace " + path.string()};
    }
    return {};
}

Result<TargetDatabase, DatabaseFileError> readTargetDatabaseFile(const std::filesystem::path& path,
                                                                 std::uint64_t expectedFingerprint) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return DatabaseFileError{DatabaseFileProblem::Missing, "no file " + path.string()};
    if (size > kMaxFileBytes) return damaged(path.string() + " is too large for a target database");
    // Not zero-filled first: the file's megabytes are touched once, by the read.
    const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A read that comes up short sets the stream's fail state, so a file that shrank after its
    // size was taken is refused here.
    if (!in.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(size)))
        return damaged("cannot read " + path.string());
    auto database = decodeTargetDatabase({bytes.get(), static_cast<std::size_t>(size)}, expectedFingerprint);
    // The problem kind is passed on unchanged, because callers tell a stale file from a damaged
    // one by it; the message gains the path.
    if (!database)
        return DatabaseFileError{database.error().problem, path.string() + ": " + database.error().message};
    return database;
}

}  // namespace brindle::vision
