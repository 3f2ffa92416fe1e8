// The command line of every executable of the project: one table of options that both reads the
// arguments and prints --help, so that the help and what is parsed cannot drift apart.
//
//   std::string root;
//   int threads = 4;
//   const cli::CommandLine line{
//       .program = "brindle-tool",
//       .usage = {"--root DIR [options]"},
//       .options = {cli::value("--root", "DIR", "folder to read", cli::into(root)),
//                   cli::value("--threads", "N", "worker threads (default 4)", cli::integerIn(1, 64,
//                   threads))}};
//   const cli::Parsed parsed = cli::parse(line, args, std::cout, std::cerr);
//   if (parsed.exitCode) return *parsed.exitCode;
//   if (root.empty()) return cli::usageError(line, "--root is required", std::cerr);
//
// Every table answers --help (-h), which prints the usage and every option to standard output,
// and --version, which prints the program's name and the project's version; both end the run with
// exit code 0. A wrong option or value ends it with one line on standard error that names the
// valid forms and the usage, and exit code 2:
//
//   brindle-tool: --threads takes a whole number from 1 to 64, not 'many' (usage: brindle-tool --root DIR
//   [options])
// Arguments that are not options (and everything after "--") are
// the operands, in order, for the program to check.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace brindle::cli {

inline constexpr int kUsageError = 2;

// Reads an option's value (empty for a flag). Its error completes the sentence "--name ...", e.g.
// "takes a number from 1 to 64": the parser adds the option's name and the value it refused.
using ValueReader = std::function<Status<>(const std::string& value)>;

struct Option {
    std::string name;     // "--root"
    std::string value;    // the value's form in the help ("DIR"); empty for a flag
    std::string meaning;  // the help's text; "\n" starts another line of it
    ValueReader read;
    // Set for a value that may be left out ("--printed [ASSETS]"): the next argument is the value
    // only when this accepts it; otherwise the reader gets an empty value.
    std::function<bool(const std::string& next)> valueOptional{};
};

struct CommandLine {
    std::string program{};             // as it is typed: "brindle-pack", "brindle-vision replay"
    std::vector<std::string> usage{};  // the forms after the program's name
    std::string about{};               // a paragraph after the usage; may be empty
    std::vector<Option> options{};
    std::string more{};  // printed after the options (subcommands, environment); may be empty
};

struct Parsed {
    std::vector<std::string> operands{};
    std::optional<int> exitCode{};  // set when the run ends here
};

Parsed parse(const CommandLine& line, const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err);

// Reads the operands in order, each with the reader of its place (named as the usage names it:
// "CAPTURES"); fewer operands than readers is fine, more is a wrong command line. Returns the exit
// code (kUsageError, with the line on `err`) when one is wrong.
struct Operand {
    std::string name;
    ValueReader read;
};
std::optional<int> readOperands(const CommandLine& line, const std::vector<std::string>& operands,
                                const std::vector<Operand>& readers, std::ostream& err);

// One line on `err` for a command line the program refuses after parsing (a missing operand, two
// options that exclude each other); returns kUsageError.
int usageError(const CommandLine& line, std::string_view message, std::ostream& err);

// What --help prints.
std::string helpText(const CommandLine& line);
// The options of a table as --help lists them, one per row; --help and --version are not in it.
std::string optionRows(const std::vector<Option>& options);
// "NAME VERSION", what --version prints.
std::string versionLine(std::string_view program);

// ---- building options

Option flag(std::string name, std::string meaning, bool& target);
Option flag(std::string name, std::string meaning, std::function<Status<>()> apply);
Option value(std::string name, std::string form, std::string meaning, ValueReader read);
Option optionalValue(std::string name, std::string form, std::string meaning,
                     std::function<bool(const std::string& next)> accepts, ValueReader read);

// Readers for value options.
ValueReader into(std::string& target);
ValueReader integerIn(long long low, long long high, int& target);
ValueReader numberIn(double low, double high, double& target);
// http:// or https:// with a host and an optional port; with `pathAllowed` a path may follow.
bool isHttpUrl(std::string_view text, bool pathAllowed);

}  // namespace brindle::cli
