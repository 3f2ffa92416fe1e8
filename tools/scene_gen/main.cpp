// brindle-scene-gen CONTENT_INDEX DEFINITION OUTPUT: writes the scene file that the definition's
// "scene" names ("Brindle" or "ColorMe"), built from the content index (StreamingAssets/content.json,
// whose folder holds the models it names) and the scene's compact definition; files the scene
// refers to (the colouring scene's materials) go under that folder. Every file is written to a
// temporary name and renamed into place. Exits non-zero with a message when an input is missing or
// malformed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "base/command_line/command_line.hpp"
#include "brindle_scene.hpp"
#include "colorme_scene.hpp"

namespace {

bool writeText(const std::filesystem::path& out, const std::string& text) {
    namespace fs = std::filesystem;
    fs::create_directories(out.parent_path());
    const fs::path temporary = out.string() + ".tmp";
    {
        std::ofstream file(temporary);
        file << text;
        if (!file) {
            std::fprintf(stderr, "brindle-scene-gen: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, out, error);
    if (error) std::fprintf(stderr, "brindle-scene-gen: cannot write %s\n", out.c_str());
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using nlohmann::json;
    const brindle::cli::CommandLine line{
        .program = "brindle-scene-gen",
        .usage = {"CONTENT_INDEX DEFINITION OUTPUT"},
        .about =
            "Writes the scene file OUTPUT that DEFINITION's \"scene\" names (Brindle or ColorMe), built\n"
            "from the content index (StreamingAssets/content.json) and the scene's compact definition.",
    };
    const brindle::cli::Parsed parsed =
        brindle::cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    if (parsed.operands.size() != 3)
        return brindle::cli::usageError(line, "give the content index, the definition and the output file",
                                        std::cerr);
    const std::vector<std::string>& files = parsed.operands;
    auto read = [](const std::string& path, json& out) {
        std::ifstream in(path);
        out = json::parse(in, nullptr, false);
        if (!in || out.is_discarded()) {
            std::fprintf(stderr, "brindle-scene-gen: cannot read JSON from %s\n", path.c_str());
            return false;
        }
        return true;
    };
    brindle::scene_gen::SceneInputs inputs;
    if (!read(files[0], inputs.contentIndex) || !read(files[1], inputs.definition)) return 1;
    inputs.streamingAssets = fs::path(files[0]).parent_path();
    brindle::scene_gen::GeneratedScene generated;
    const std::string scene = inputs.definition.value("scene", "");
    if (scene == "ColorMe") {
        auto result = brindle::scene_gen::buildColorMeScene(inputs);
        if (!result) {
            std::fprintf(stderr, "brindle-scene-gen: %s\n", result.error().message.c_str());
            return 1;
        }
        generated = std::move(result).value();
    } else if (scene == "Brindle") {
        auto result = brindle::scene_gen::buildBrindleScene(inputs);
        if (!result) {
            std::fprintf(stderr, "brindle-scene-gen: %s\n", result.error().message.c_str());
            return 1;
        }
        generated.scene = std::move(result).value();
    } else {
        std::fprintf(stderr, "brindle-scene-gen: the definition names no scene this tool builds\n");
        return 1;
    }
    for (const auto& [path, text] : generated.files)
        if (!writeText(inputs.streamingAssets / path, text)) return 1;
    return writeText(files[2], generated.scene.dump(1) + "\n") ? 0 : 1;
}
