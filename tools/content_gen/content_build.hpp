// "brindle-content-gen build": makes all generated content from content/ into a build folder.
//
//   <out>/StreamingAssets/Resources/InfoData/  language files
//   <out>/StreamingAssets/models/<stem>/      character models (see model_writer.hpp)
//   <out>/StreamingAssets/cards/, pages/, pages/coloured/   printed targets and page models
//   <out>/StreamingAssets/print/brindle_print.pdf           cards and pages to print
//   <out>/StreamingAssets/content.json        index of all of the above, for scenes and tools
//   <out>/content_src/vo/<language>/, story/<name>/         clips and their indexes, to pack
//
// Independent jobs run on a thread pool; every output is then read back and checked, and the
// build fails, naming the file, when one is wrong. Same sources give the same bytes.
#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace brindle::content {

struct BuildOptions {
    std::filesystem::path sourceFolder;  // content/
    std::filesystem::path outputFolder;  // the build folder
    unsigned threads = 0;                // 0: one per hardware thread
    bool voices = true;                  // false skips the speech clips (quicker when working on pictures)
};

Status<> buildContent(const BuildOptions& options);

// How many colouring pages also get a coloured version (characters 0 to this - 1).
inline constexpr int kColouredPageCount = 4;

}  // namespace brindle::content
