// The brindle-pack command line, kept apart from main() so that tests can run it.
//
//   brindle-pack SRC_DIR OUT.bundle   pack a source folder (see desktop/bundle/source_folder.hpp)
//   brindle-pack --list BUNDLE        verify a bundle and print its manifest
//
// Returns the process exit code: 0 on success, 1 when packing or reading fails, 2 on bad usage.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brindle::pack {

int runPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace brindle::pack
