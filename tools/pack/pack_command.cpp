/*
 * Turns the brindle-pack arguments into one of two jobs, listing a bundle or packing a folder, and
 * reports the outcome as an exit code. Results go to `out` and failures to `err`, so a printed
 * manifest is not mixed with messages.
 */
#include "pack/pack_command.hpp"

#include "base/command_line/command_line.hpp"
#include "desktop/backends/bundle/bundle.hpp"

namespace brindle::pack {
namespace {

int listBundle(const std::string& path, std::ostream& out, std::ostream& err) {
    const auto bundle = bundle::Bundle::openFile(path);
    if (!bundle) {
        err << "brindle-pack: " << bundle.error().describe() << "\n";
        return 1;
    }
    out << bundle::manifestToJson(bundle.value().manifest());
    return 0;
}

int packFolder(const std::string& folder, const std::string& output, std::ostream& out, std::ostream& err) {
    const auto source = bundle::loadSourceFolder(folder);
    if (!source) {
        err << "brindle-pack: " << source.error().describe() << "\n";
        return 1;
    }
    // Reached only after the source folder has loaded, so a folder that fails to load never gets
    // as far as the output file.
    if (const auto status = bundle::writeBundleFile(source.value(), output); !status) {
        err << "brindle-pack: " << status.error().describe() << "\n";
        return 1;
    }
    out << "packed " << source.value().files.size() << " files of '" << source.value().name << "' into "
        << output << "\n";
    return 0;
}

}  // namespace

int runPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string listed;
    // The option stores its value in `listed` during cli::parse(), so `listed` has to be declared
    // first and outlive the parse.
    const cli::CommandLine line{
        .program = "brindle-pack",
        .usage = {"SRC_DIR OUT.bundle", "--list BUNDLE"},
        .about = "Packs a source folder (bundle.json and the files it names) into a bundle, or checks one.",
        .options = {cli::value("--list", "BUNDLE", "verify a bundle and print its manifest",
                               cli::into(listed))},
    };
    const cli::Parsed parsed = cli::parse(line, args, out, err);
    if (parsed.exitCode) return *parsed.exitCode;
    // An empty `listed` means packing, which needs exactly two operands; with --list even one
    // operand is a usage error.
    if (!listed.empty()) {
        if (!parsed.operands.empty()) return cli::usageError(line, "--list takes no other argument", err);
        return listBundle(listed, out, err);
    }
    if (parsed.operands.size() != 2)
        return cli::usageError(line, "give a source folder and a bundle to write", err);
    return packFolder(parsed.operands[0], parsed.operands[1], out, err);
}

}  // namespace brindle::pack
