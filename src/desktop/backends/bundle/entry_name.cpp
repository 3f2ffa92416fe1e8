#include "entry_name.hpp"

namespace brindle::bundle {

std::optional<std::string> entryNameProblem(std::string_view name, std::size_t maxLength) {
    if (name.empty()) return "name is empty";
    if (name.size() > maxLength) return "name is longer than " + std::to_string(maxLength) + " bytes";
    if (name.front() == '/') return "name is an absolute path";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) return "name contains a NUL byte";
        if (byte < 0x20 || byte == 0x7f) return "name contains a control character";
        if (c == '\\') return "name contains a backslash";
        if (c == ':') return "name contains a colon";
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty()) return "name has an empty path segment";
        if (segment == "." || segment == "..") return "name contains a '.' or '..' segment";
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace brindle::bundle
