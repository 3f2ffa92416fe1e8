// brindle-scene-gen CONTENT_INDEX DEFINITION OUTPUT: writes the "Brindle" scene file built from
// the content index (StreamingAssets/content.json, whose folder holds the models it names) and
// the scene's compact definition. Exits non-zero with a message when an input is missing or
// malformed.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "brindle_scene.hpp"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using nlohmann::json;
    if (argc != 4) {
        std::fprintf(stderr, "usage: brindle-scene-gen CONTENT_INDEX DEFINITION OUTPUT\n");
        return 2;
    }
    auto read = [](const char* path, json& out) {
        std::ifstream in(path);
        out = json::parse(in, nullptr, false);
        if (!in || out.is_discarded()) {
            std::fprintf(stderr, "brindle-scene-gen: cannot read JSON from %s\n", path);
            return false;
        }
        return true;
    };
    brindle::scene_gen::SceneInputs inputs;
    if (!read(argv[1], inputs.contentIndex) || !read(argv[2], inputs.definition)) return 1;
    inputs.streamingAssets = fs::path(argv[1]).parent_path();
    const auto result = brindle::scene_gen::buildBrindleScene(inputs);
    if (!result) {
        std::fprintf(stderr, "brindle-scene-gen: %s\n", result.error().message.c_str());
        return 1;
    }
    const fs::path out(argv[3]);
    fs::create_directories(out.parent_path());
    const fs::path temporary = out.string() + ".tmp";
    {
        std::ofstream file(temporary);
        file << result.value().dump(1) << '\n';
        if (!file) {
            std::fprintf(stderr, "brindle-scene-gen: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    fs::rename(temporary, out);
    return 0;
}
