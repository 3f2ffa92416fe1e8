#include "content_gen/json_io.hpp"

#include "content_gen/file_io.hpp"

namespace brindle::content {

Result<Json> readJsonFile(const std::filesystem::path& path) {
    auto text = readTextFile(path);
    if (!text.isOk()) return Result<Json>::failure(text.error());
    try {
        return Json::parse(text.value());
    } catch (const Json::parse_error& error) {
        return Result<Json>::failure(path.string() + ": " + error.what());
    }
}

std::string formatJson(const Json& value) {
    return value.dump(2, ' ', false) + "\n";
}

Status writeJsonFile(const std::filesystem::path& path, const Json& value) {
    return writeFileAtomically(path, formatJson(value));
}

Result<std::string> stringMember(const Json& object, const std::string& name, const std::string& context) {
    if (!object.is_object()) return Result<std::string>::failure(context + " is not an object");
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) {
        return Result<std::string>::failure(context + " has no text member \"" + name + "\"");
    }
    return it->get<std::string>();
}

}  // namespace brindle::content
