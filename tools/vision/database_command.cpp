#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "commands.hpp"
#include "desktop/bindings/tracking/content_database.hpp"

namespace brindle::vision::tool {

int databaseCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "database: give the StreamingAssets folder\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    if (Status<> written = tracking::writeContentDatabase(arguments[0]); !written) {
        std::fprintf(stderr, "database: %s\n", written.error().message.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("database: wrote %s in %.1f s\n", tracking::targetDatabasePath(arguments[0]).string().c_str(),
                seconds);
    return 0;
}

}  // namespace brindle::vision::tool
