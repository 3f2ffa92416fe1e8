// What went wrong while reading or writing a bundle: the error type of the bundle library's
// results (Result<T, BundleError>, Status<BundleError>).
#pragma once

#include <string>

#include "base/result.hpp"

namespace brindle::bundle {

// `bundle` is the label of the archive (its file name, or the name given for bytes in memory);
// `entry` names the archive entry at fault, empty when the fault is the archive as a whole.
struct BundleError {
    std::string bundle;
    std::string entry;
    std::string message;

    // "bundle 'english_vo': entry 'clips/0.ogg': size differs from the manifest"
    std::string describe() const;
};

}  // namespace brindle::bundle
