// JSON source reading and stable JSON writing for the generator. Written JSON is pretty-printed
// with a fixed indent and keeps member order as built, so the same content gives the same bytes.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace brindle::content {

using Json = nlohmann::ordered_json;

// Parses a JSON source file; the error names the file and the parser's position.
Result<Json> readJsonFile(const std::filesystem::path& path);

// Two-space indent, UTF-8 kept as is, newline at the end.
std::string formatJson(const Json& value);

Status<> writeJsonFile(const std::filesystem::path& path, const Json& value);

// Typed member access for source records; the error says which member of what is wrong.
Result<std::string> stringMember(const Json& object, const std::string& name, const std::string& context);

}  // namespace brindle::content
