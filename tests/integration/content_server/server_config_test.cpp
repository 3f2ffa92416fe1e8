/*
 * Runs command lines through parseServerArguments and looks at which alternative of the returned
 * variant is held: a ServerConfig when the line is accepted, a std::string with the error when it
 * is not. The environment is handed in as a lookup function, so each test decides which variables
 * exist. Between them the tests cover defaults, precedence and refused values.
 */
#include "content_server/server_config.hpp"

#include <gtest/gtest.h>

namespace brindle::content_server {
namespace {

// An environment with no variables set, so that results don't depend on the machine running the
// tests.
std::optional<std::string> noEnvironment(const char*) {
    return std::nullopt;
}

TEST(ServerConfig, ReadsOptionsOverTheDefaults) {
    const auto parsed = parseServerArguments({"--root", "/srv/content", "--port", "0", "--host", "0.0.0.0",
                                              "--link-lifetime", "60", "--threads", "4"},
                                             noEnvironment);
    // The streamed std::get runs only when the assertion fails, when the variant does hold the
    // string, so it cannot throw on success.
    ASSERT_TRUE(std::holds_alternative<ServerConfig>(parsed)) << std::get<std::string>(parsed);
    const ServerConfig& config = std::get<ServerConfig>(parsed);
    EXPECT_EQ(config.contentRoot, "/srv/content");
    EXPECT_EQ(config.port, 0);
    EXPECT_EQ(config.host, "0.0.0.0");
    EXPECT_EQ(config.linkLifetime.count(), 60);
    // From here on the options were not given, so these are the defaults.
    EXPECT_EQ(config.signPath, "/api/v2/getFileSignedUrl");
    EXPECT_EQ(config.appId, "BrindleAR");
    EXPECT_TRUE(config.signingSecret.empty());
}

TEST(ServerConfig, TakesTheKeyAndSecretFromTheEnvironmentUnlessGivenAsOptions) {
    const auto environment = [](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == kAccessKeyVariable) return "_fromEnvironment";
        if (std::string_view(name) == kSigningSecretVariable) return "secret-from-environment";
        return std::nullopt;
    };
    const auto fromEnvironment = std::get<ServerConfig>(parseServerArguments({"--root", "/c"}, environment));
    EXPECT_EQ(fromEnvironment.accessKey, "_fromEnvironment");
    EXPECT_EQ(fromEnvironment.signingSecret, "secret-from-environment");
    // The environment is the same as above, so the different result shows that options win over
    // it.
    const auto fromOptions = std::get<ServerConfig>(
        parseServerArguments({"--root", "/c", "--key", "_k", "--secret", "s"}, environment));
    EXPECT_EQ(fromOptions.accessKey, "_k");
    EXPECT_EQ(fromOptions.signingSecret, "s");
}

TEST(ServerConfig, ReadsTheConnectionLimitsAndTheDefaultKeyFlag) {
    // --allow-default-key takes no value: the next word is already read as an option.
    const auto parsed = parseServerArguments({"--root", "/c", "--allow-default-key", "--max-connections",
                                              "50", "--max-per-address", "5", "--idle-timeout", "3"},
                                             noEnvironment);
    ASSERT_TRUE(std::holds_alternative<ServerConfig>(parsed)) << std::get<std::string>(parsed);
    const ServerConfig& config = std::get<ServerConfig>(parsed);
    EXPECT_TRUE(config.allowDefaultKey);
    EXPECT_EQ(config.maxConnections, 50);
    EXPECT_EQ(config.maxConnectionsPerAddress, 5);
    EXPECT_EQ(config.idleTimeout.count(), 3);
    EXPECT_FALSE(
        std::get<ServerConfig>(parseServerArguments({"--root", "/c"}, noEnvironment)).allowDefaultKey);
    // Zero is refused for all three limits, unlike --port, where the first test has 0 accepted.
    for (const char* option : {"--max-connections", "--max-per-address", "--idle-timeout"})
        EXPECT_TRUE(std::holds_alternative<std::string>(
            parseServerArguments({"--root", "/c", option, "0"}, noEnvironment)))
            << option;
}

TEST(ServerConfig, RefusesBadCommandLines) {
    // The first two lack --root, and 70000 is above the highest port, 65535. Then come trailing
    // text after a number, a zero lifetime, a path without its leading slash, an unknown option,
    // an option without its value and an empty key.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--port", "8080"},
        {"--root", "/c", "--port", "70000"},
        {"--root", "/c", "--port", "80x"},
        {"--root", "/c", "--link-lifetime", "0"},
        {"--root", "/c", "--sign-path", "api"},
        {"--root", "/c", "--bogus", "1"},
        {"--root"},
        {"--root", "/c", "--key", ""},
    };
    for (const auto& args : cases)
        EXPECT_TRUE(std::holds_alternative<std::string>(parseServerArguments(args, noEnvironment)))
            << (args.empty() ? "(none)" : args.back());
}

}  // namespace
}  // namespace brindle::content_server
