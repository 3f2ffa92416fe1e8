/*
 * Moves JSON between disk and memory for the generator, reporting malformed text and missing or
 * wrongly typed members as Error values instead of exceptions.
 */
#include "content_gen/json_io.hpp"

#include "content_gen/file_io.hpp"

namespace brindle::content {

Result<Json> readJsonFile(const std::filesystem::path& path) {
    auto text = readTextFile(path);
    if (!text.ok()) return text.error();
    try {
        return Json::parse(text.value());
    } catch (const Json::parse_error& error) {
        return Error{path.string() + ": " + error.what()};
    }
}

std::string formatJson(const Json& value) {
    return value.dump(2, ' ', false) + "\n";
}

Status<> writeJsonFile(const std::filesystem::path& path, const Json& value) {
    return writeFileAtomically(path, formatJson(value));
}

Result<std::string> stringMember(const Json& object, const std::string& name, const std::string& context) {
    if (!object.is_object()) return Error{context + " is not an object"};
    const auto it = object.find(name);
    // The end test must come first, because an end iterator cannot be dereferenced. A number or
    // null fails like an absent member, while an empty string passes.
    if (it == object.end() || !it->is_string()) {
        return Error{context + " has no text member \"" + name + "\""};
    }
    return it->get<std::string>();
}

}  // namespace brindle::content
