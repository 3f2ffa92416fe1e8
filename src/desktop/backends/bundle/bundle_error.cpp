/*
 * Formats a bundle error as one line, omitting the entry part when empty.
 */
#include "bundle_error.hpp"

namespace brindle::bundle {

std::string BundleError::describe() const {
    std::string text = "bundle '" + bundle + "'";
    if (!entry.empty()) text += ": entry '" + entry + "'";
    return text + ": " + message;
}

}  // namespace brindle::bundle
