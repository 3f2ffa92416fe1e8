#include "pack/pack_command.hpp"

#include "desktop/backends/bundle/bundle.hpp"

namespace brindle::pack {
namespace {

constexpr const char* kUsage =
    "usage: brindle-pack SRC_DIR OUT.bundle\n"
    "       brindle-pack --list BUNDLE\n";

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
    if (args.size() == 2 && args[0] == "--list") return listBundle(args[1], out, err);
    if (args.size() == 2 && !args[0].starts_with("-") && !args[1].starts_with("-"))
        return packFolder(args[0], args[1], out, err);
    err << kUsage;
    return 2;
}

}  // namespace brindle::pack
