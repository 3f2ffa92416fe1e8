/*
 * Runs command lines through parse, readOperands and the value readers, and checks what reaches
 * the program's variables, the two streams and the exit code. An option table binds each option to
 * a reader that writes into a variable of the caller; parse walks the arguments, hands values to
 * those readers and returns the leftover operands. An exit code in the result means that the run
 * is over, either after help or version or after a mistake, and its absence means the program
 * should go on. Streams are passed in, so the tests capture them as strings.
 */
#include "base/command_line/command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/version.hpp"

namespace brindle::cli {
namespace {

// A small program's table: a value with a free form, a bounded number, a flag, and an option
// whose meaning takes two lines.
struct Tool {
    std::string root;
    int threads = 4;
    bool quiet = false;
    double scale = 1;
    // The readers in this table write to the members above, so the table belongs to this one
    // object. A copied Tool would carry a table that still fills the fields of the one it was
    // copied from, which is why run() takes it by reference.
    CommandLine line{
        .program = "brindle-tool",
        .usage = {"--root DIR [options] FILE...", "--quiet"},
        .about = "Does a thing.",
        .options = {value("--root", "DIR", "folder to read", into(root)),
                    value("--threads", "N", "worker threads (default 4)", integerIn(1, 64, threads)),
                    flag("--quiet", "say nothing", quiet),
                    value("--a-rather-long-option", "FACTOR", "how much to scale\nthe second line",
                          numberIn(0.5, 2, scale))},
    };
};

// What one run left behind: the parse result and the full text of both streams.
struct ToolRun {
    Parsed parsed;
    std::string out;
    std::string err;
};

// Values land in the given tool, so a test reads them from there afterwards.
ToolRun run(Tool& tool, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Parsed parsed = parse(tool.line, args, out, err);
    return {std::move(parsed), out.str(), err.str()};
}

TEST(CommandLine, ReadsOptionsInOrderAndKeepsTheOperands) {
    Tool tool;
    // Options and operands may be mixed. A lone "-" is an operand, while "--" is dropped and ends
    // the options, so the second "--threads" and its "x" are kept as operands and the thread count
    // stays at 8.
    const ToolRun r =
        run(tool, {"a.txt", "--root", "/srv", "--threads", "8", "--quiet", "-", "--", "--threads", "x"});
    EXPECT_FALSE(r.parsed.exitCode);
    EXPECT_EQ(r.parsed.operands, (std::vector<std::string>{"a.txt", "-", "--threads", "x"}));
    EXPECT_EQ(tool.root, "/srv");
    EXPECT_EQ(tool.threads, 8);
    EXPECT_TRUE(tool.quiet);
    EXPECT_TRUE(r.out.empty() && r.err.empty());
}

// Each wrong command line ends the run with exit code 2 and exactly one line on the error stream
// that says what was wrong, which forms are valid, and the usage; nothing goes to the output.
TEST(CommandLine, AWrongOptionOrValueIsOneLineNamingTheValidForms) {
    // The arguments to try and the fragments that must all appear in the one error line.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> said;
    };
    // The whole value has to fit the form: "8x" and "1.5x" are refused although they begin with a
    // number, and so is an empty value. For the threads, 0 and 65 lie just outside the bounds of 1
    // and 64. Where good options follow the bad one, as after "-x", there is still just one line.
    const std::vector<Case> cases = {
        {{"--bogus"},
         {"unknown option '--bogus'",
          "--root, --threads, --quiet, --a-rather-long-option, --help, --version"}},
        {{"-x", "--root", "/r"}, {"unknown option '-x'"}},
        {{"--root"}, {"--root needs a value: --root DIR"}},
        {{"--threads", "many"}, {"--threads takes a whole number from 1 to 64, not 'many'"}},
        {{"--threads", "65"}, {"from 1 to 64, not '65'"}},
        {{"--threads", "0"}, {"not '0'"}},
        {{"--threads", "8x"}, {"not '8x'"}},
        {{"--threads", ""}, {"not ''"}},
        {{"--a-rather-long-option", "3"}, {"takes a number from 0.5 to 2, not '3'"}},
        {{"--a-rather-long-option", "nan"}, {"not 'nan'"}},
        {{"--a-rather-long-option", "1.5x"}, {"not '1.5x'"}},
    };
    for (const Case& c : cases) {
        // A new tool for each case, so no value read earlier is carried over.
        Tool tool;
        const ToolRun r = run(tool, c.args);
        const std::string shown = c.args.front();
        // Asserted, because the next line dereferences the optional.
        ASSERT_TRUE(r.parsed.exitCode) << shown;
        EXPECT_EQ(*r.parsed.exitCode, kUsageError) << shown;
        EXPECT_TRUE(r.out.empty()) << shown;
        ASSERT_TRUE(r.err.ends_with('\n')) << r.err;
        // The first newline being the last character means that there is one line and no more.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "more than one line: " << r.err;
        EXPECT_TRUE(r.err.starts_with("brindle-tool: ")) << r.err;
        // The usage forms, printed on separate lines in the help, are joined here with " | " to
        // stay within that line.
        EXPECT_NE(r.err.find("(usage: brindle-tool --root DIR [options] FILE... | brindle-tool --quiet)"),
                  std::string::npos)
            << r.err;
        for (const std::string& part : c.said) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
    }
}

TEST(CommandLine, HelpAndVersionPrintToTheOutputAndEndTheRunWithSuccess) {
    for (const char* asked : {"--help", "-h"}) {
        Tool tool;
        // What comes after --help is not read: the help is wanted, not the command's checks.
        const ToolRun r = run(tool, {"--root", "/r", asked, "--bogus"});
        ASSERT_TRUE(r.parsed.exitCode);
        EXPECT_EQ(*r.parsed.exitCode, 0);
        // parse has to print exactly what helpText returns, so the layout itself is checked once,
        // in the test of helpText below.
        EXPECT_EQ(r.out, helpText(tool.line));
        EXPECT_TRUE(r.err.empty());
    }
    Tool tool;
    const ToolRun r = run(tool, {"--version"});
    ASSERT_TRUE(r.parsed.exitCode);
    EXPECT_EQ(*r.parsed.exitCode, 0);
    EXPECT_EQ(r.out, "brindle-tool " + std::string(kProjectVersion) + "\n");
}

TEST(CommandLine, HelpListsTheUsageAndEveryOptionWithItsFormAndMeaningInOneColumn) {
    Tool tool;
    // The form of the long option is wider than the column of forms, so its meaning moves to the
    // next line, and the second line of that meaning is indented to the same column. --help and
    // --version are not in the tool's table; they are added after its options.
    EXPECT_EQ(helpText(tool.line),
              "usage: brindle-tool --root DIR [options] FILE...\n"
              "       brindle-tool --quiet\n"
              "\n"
              "Does a thing.\n"
              "\n"
              "options:\n"
              "  --root DIR                  folder to read\n"
              "  --threads N                 worker threads (default 4)\n"
              "  --quiet                     say nothing\n"
              "  --a-rather-long-option FACTOR\n"
              "                              how much to scale\n"
              "                              the second line\n"
              "  --help                      print this help and exit\n"
              "  --version                   print the version and exit\n");
}

// A reader is called directly with the text and answers whether it took it. Bounds are inclusive,
// as 9 out of 1 to 9 shows, and leading blanks are not skipped.
TEST(CommandLine, AValueReaderRefusesWhatIsOutOfItsForm) {
    int count = 7;
    EXPECT_FALSE(integerIn(1, 9, count)("-3"));
    EXPECT_FALSE(integerIn(1, 9, count)(" 3"));
    EXPECT_EQ(count, 7) << "a refused value must leave the target as it was";
    EXPECT_TRUE(integerIn(1, 9, count)("9"));
    EXPECT_EQ(count, 9);
    double number = 0;
    // 1e400 is too large for a double and "inf" is no number within the bounds; both must be
    // refused and not cut down to the upper bound.
    EXPECT_FALSE(numberIn(0, 1, number)("1e400"));
    EXPECT_FALSE(numberIn(0, 1, number)("inf"));
    EXPECT_TRUE(numberIn(0, 1, number)("0.25"));
    EXPECT_EQ(number, 0.25);
}

TEST(CommandLine, OperandsAreReadInTheirPlacesAndOneTooManyIsRefused) {
    // The operands given, the exit code expected (none when they are accepted) and a fragment of
    // the error text. An empty fragment is found in every text, so the accepted cases check
    // nothing about the stream.
    struct Case {
        std::vector<std::string> operands;
        std::optional<int> exitCode;
        std::string said;
    };
    // Operands may stop early: none at all or just the count is accepted. One more than there are
    // readers is refused, and the error names the first one left over.
    const std::vector<Case> cases = {
        {{}, std::nullopt, ""},
        {{"3"}, std::nullopt, ""},
        {{"3", "0.5"}, std::nullopt, ""},
        {{"x"},
         kUsageError,
         "brindle-bench: COUNT takes a whole number from 1 to 9, not 'x' (usage: brindle-bench)\n"},
        {{"3", "2"}, kUsageError, "SCALE takes a number from 0 to 1, not '2'"},
        {{"3", "0.5", "y"}, kUsageError, "brindle-bench: unexpected argument 'y' (usage: brindle-bench)\n"},
    };
    for (const Case& c : cases) {
        int count = 0;
        double scale = 0;
        // The single empty usage form stands for a program name with nothing behind it, so the
        // errors end in "(usage: brindle-bench)" without a trailing blank.
        const CommandLine line{.program = "brindle-bench", .usage = {""}};
        std::ostringstream err;
        // Readers are matched to operands by position, and the name beside each one is what the
        // error calls the operand.
        const std::optional<int> exitCode = readOperands(
            line, c.operands, {{"COUNT", integerIn(1, 9, count)}, {"SCALE", numberIn(0, 1, scale)}}, err);
        const std::string shown = c.operands.empty() ? "(none)" : c.operands.back();
        EXPECT_EQ(exitCode, c.exitCode) << shown;
        EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
        // Just the case "3", "0.5" passes this condition, and it shows that the second reader was
        // reached.
        if (!exitCode && c.operands.size() == 2) {
            EXPECT_EQ(scale, 0.5);
        }
    }
}

// "--printed [ASSETS]": the value is the next argument only when it is one (a folder here).
TEST(CommandLine, AnOptionalValueIsTakenOnlyWhenTheNextArgumentIsOne) {
    // The arguments, the value the option must receive and the operands that must remain.
    struct Case {
        std::vector<std::string> args;
        std::string printed;
        std::vector<std::string> operands;
    };
    // "tour" does not start with a slash, so in the third case the option takes its default and
    // "tour" stays an operand, even though a folder comes after it. In the last case the folder is
    // taken from between two operands.
    const std::vector<Case> cases = {
        {{"--printed"}, "(default)", {}},
        {{"--printed", "/assets"}, "/assets", {}},
        {{"--printed", "tour", "/assets"}, "(default)", {"tour", "/assets"}},
        {{"tour", "--printed", "/assets", "card"}, "/assets", {"tour", "card"}},
    };
    for (const Case& c : cases) {
        std::string printed;
        // The first function looks at the next argument and decides whether it belongs to the
        // option; the second receives the value.
        const CommandLine line{
            .program = "brindle-bench",
            .options = {optionalValue(
                "--printed", "ASSETS", "the printed cards",
                [](const std::string& next) { return next.starts_with('/'); },
                [&printed](const std::string& v) -> Status<> {
                    // An option given without a value calls this with an empty string.
                    printed = v.empty() ? "(default)" : v;
                    return {};
                })},
        };
        std::ostringstream out, err;
        const Parsed parsed = parse(line, c.args, out, err);
        EXPECT_FALSE(parsed.exitCode) << err.str();
        EXPECT_EQ(printed, c.printed) << c.args.back();
        EXPECT_EQ(parsed.operands, c.operands) << c.args.back();
        EXPECT_NE(helpText(line).find("  --printed [ASSETS]  "), std::string::npos) << helpText(line);
    }
}

TEST(CommandLine, AnHttpAddressHasASchemeAHostAndAtMostAPort) {
    // The two flags are the answers expected with a path allowed and with a path refused.
    struct Case {
        const char* text;
        bool withPath;
        bool withoutPath;
    };
    // A single trailing slash already counts as a path, so that address passes only where paths
    // are allowed. Ports run from 1 to 65535, and a colon must have one behind it. An IPv6 host
    // needs both brackets and nothing but a port after them. User names, queries, fragments and
    // blanks are refused either way.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8787", true, true},   {"https://content.example", true, true},
        {"http://[::1]:8080", true, true},       {"https://content.example/brindle", true, false},
        {"http://127.0.0.1:8787/", true, false}, {"notaurl", false, false},
        {"ftp://content.example", false, false}, {"http://", false, false},
        {"http:///path", false, false},          {"http://:8787", false, false},
        {"http://host:", false, false},          {"http://host:0", false, false},
        {"http://host:65536", false, false},     {"http://host:80x", false, false},
        {"http://user@host", false, false},      {"http://host?x=1", false, false},
        {"http://host#top", false, false},       {"http://ho st", false, false},
        {"http://[::1", false, false},           {"http://[::1]x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isHttpUrl(c.text, true), c.withPath) << c.text;
        EXPECT_EQ(isHttpUrl(c.text, false), c.withoutPath) << c.text;
    }
}

}  // namespace
}  // namespace brindle::cli
