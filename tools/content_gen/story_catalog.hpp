// The stories of content/stories/stories.json: {"voice", "stories": [{"name", "title", "text"}]}.
// A story's name is its bundle name; the part between the first and the second "_" must be its
// board position counting from 1, so the list order and the names can never disagree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace brindle::content {

struct Story {
    std::string name;  // "story_1_moon"
    std::string title;
    std::string text;
    int position = 0;  // from 1
};

struct StoryCatalog {
    std::string voice;
    std::vector<Story> stories;
};

Result<StoryCatalog> loadStoryCatalog(const std::filesystem::path& path);

// The board position a story name spells (the decimal between the first and second "_", no
// leading zeros), or 0 when it spells none.
int boardPositionOfName(const std::string& name);

}  // namespace brindle::content
