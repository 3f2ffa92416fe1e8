/*
 * Loads a folder into a BundleSource. loadSourceFolder first has readDescription take the name and
 * objects from the description file, then walks the folder and adds the remaining files under
 * their relative paths. Both read through readWholeFile, which applies a size limit. The first
 * problem ends the load with a BundleError. Whether each object's prefab is among the files is
 * left for makeManifest to check.
 */
#include "source_folder.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

#include "base/json/json_parse.hpp"
#include "entry_name.hpp"

namespace brindle::bundle {
namespace {

// Returns nothing for a missing file, one over `limit` and a failed read alike, so callers report
// these together. The size is tested before the buffer is allocated.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                       std::uint64_t limit) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > limit) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Also fails if the file could not be opened or has become shorter than its measured size. An
    // empty file reads zero bytes and succeeds.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

Result<BundleSource, BundleError> readDescription(const std::filesystem::path& folder,
                                                  const std::string& label) {
    const auto fail = [&](const std::string& message) {
        return BundleError{label, kSourceDescriptionFile, message};
    };
    const auto bytes = readWholeFile(folder / kSourceDescriptionFile, 1u << 20);
    if (!bytes) return fail("cannot be read (missing, or over 1 MiB)");
    const auto parsed =
        parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                  {.maxBytes = 1u << 20, .maxDepth = 32}, "the text");
    if (!parsed) return fail("is not a JSON object: " + parsed.error().message);
    const nlohmann::json& document = parsed.value();
    if (!document.is_object()) return fail("is not a JSON object");
    BundleSource source;
    const auto name = document.find("name");
    if (name == document.end() || !name->is_string()) return fail("has no string \"name\"");
    source.name = name->get<std::string>();
    const auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) return fail("has no \"objects\" array");
    for (const auto& object : *objects) {
        // contains() has to come before operator[], which on a const JSON object requires the key
        // to exist.
        if (!object.is_object() || !object.contains("name") || !object["name"].is_string() ||
            !object.contains("prefab") || !object["prefab"].is_string())
            return fail("has an object without string \"name\" and \"prefab\"");
        source.objects.push_back(
            SourceObject{object["name"].get<std::string>(), object["prefab"].get<std::string>()});
    }
    return source;
}

}  // namespace

Result<BundleSource, BundleError> loadSourceFolder(const std::filesystem::path& folder,
                                                   const BundleLimits& limits) {
    // A trailing slash leaves the filename empty, so "packs/voice/" takes its label from the
    // parent path and gives "voice".
    const std::string label =
        folder.filename().empty() ? folder.parent_path().filename().string() : folder.filename().string();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return BundleError{label, "", "is not a folder"};
    auto source = readDescription(folder, label);
    if (!source) return source.error();

    std::uint64_t total = 0;
    std::filesystem::recursive_directory_iterator it(folder, error), end;
    // increment(error) reports a failure through `error` and does not throw. The queries in the
    // body use the same variable, but increment sets it afresh before the condition reads it.
    for (; !error && it != end; it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string path = entry.path().lexically_relative(folder).generic_string();
        // The link test must come first: is_directory and is_regular_file follow links and would
        // accept one that points outside the folder.
        if (entry.is_symlink(error))
            return BundleError{label, path, "is a symbolic link; copy the file instead"};
        // Folders get no entry of their own, so an empty one leaves no trace.
        if (entry.is_directory(error)) continue;
        if (!entry.is_regular_file(error)) return BundleError{label, path, "is not a regular file"};
        // Only the top-level file is skipped; "sub/bundle.json" differs as a relative path and
        // becomes an entry.
        if (path == kSourceDescriptionFile) continue;
        if (Status<> named = checkEntryName(path, limits.maxNameLength); !named)
            return BundleError{label, path, named.error().message};
        auto bytes = readWholeFile(entry.path(), limits.maxEntryBytes);
        if (!bytes) return BundleError{label, path, "cannot be read, or is over the entry size limit"};
        total += bytes->size();
        // Tested after each read, so the bytes held can pass the total limit by at most one file.
        if (total > limits.maxTotalBytes)
            return BundleError{label, path, "takes the content over the total limit"};
        source.value().files.emplace(path, std::move(*bytes));
    }
    if (error) return BundleError{label, "", "cannot be listed: " + error.message()};
    return source;
}

}  // namespace brindle::bundle
