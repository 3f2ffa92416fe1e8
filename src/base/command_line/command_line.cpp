/*
 * Turns an option table into help text, error lines and parsed arguments. Parsing walks the
 * arguments once, storing each value through its option's reader as it goes and collecting the
 * rest as operands, which readOperands can then pass to readers of their own. Output goes to the
 * streams given and the exit code is returned, so ending the process is left to the caller. The
 * factories at the end build options and the readers that check and store values.
 */
#include "base/command_line/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "base/version.hpp"

namespace brindle::cli {
namespace {

// These two are not in the table: parse tests for them itself, and helpText and optionNames add
// them to their lists.
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";
// The meaning column starts after the longest "--name FORM", within these bounds, so that a long
// option does not push every meaning to the right edge.
constexpr std::size_t kLeastLeft = 16;
constexpr std::size_t kMostLeft = 28;

// Gives "--root DIR", "--printed [ASSETS]" for a value that may be left out, or the bare name for
// a flag.
std::string left(const Option& option) {
    if (option.value.empty()) return option.name;
    return option.name + (option.valueOptional ? " [" + option.value + "]" : " " + option.value);
}

// The pointer leads into `line.options`, so it lasts only as long as that table stays unchanged.
// With duplicate names the first one wins.
const Option* find(const CommandLine& line, std::string_view name) {
    for (const Option& option : line.options)
        if (option.name == name) return &option;
    return nullptr;
}

// "PROGRAM FORM", or the program alone for a form without arguments.
std::string usageForm(const CommandLine& line, const std::string& form) {
    return form.empty() ? line.program : line.program + " " + form;
}

std::string optionNames(const CommandLine& line) {
    std::string names;
    for (const Option& option : line.options) names += option.name + ", ";
    return names + std::string(kHelp) + ", " + std::string(kVersion);
}

// A stream drops trailing zeros, so 0.5 prints as "0.5" where std::to_string would give
// "0.500000".
std::string formatNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

std::string versionLine(std::string_view program) {
    return std::string(program) + " " + std::string(kProjectVersion);
}

std::string optionRows(const std::vector<Option>& options) {
    std::size_t width = kLeastLeft;
    // The 2 leaves a gap before the meaning. "--root DIR" needs 12, so alone it gets the minimum
    // of 16; a form of 40 characters counts as 28 and cannot widen the column further.
    for (const Option& option : options)
        width = std::max(width, std::min(left(option).size() + 2, kMostLeft));
    std::string rows;
    for (const Option& option : options) {
        std::string head = "  " + left(option);
        // A head too long for its column gets a line of its own, its meaning below it.
        if (head.size() + 1 > width + 2) {
            // At width 28 a form of 27 characters still fits, with one space after it; one of 28
            // comes here.
            rows += head + "\n";
            head.clear();
        }
        head.resize(width + 2, ' ');
        std::size_t start = 0;
        // Prints one row per line of the meaning, the later ones under a blank head. On the last
        // line `end` is npos, and substr then runs to the end of the text.
        while (true) {
            const std::size_t end = option.meaning.find('\n', start);
            rows += head + option.meaning.substr(start, end - start) + "\n";
            if (end == std::string::npos) break;
            start = end + 1;
            head.assign(width + 2, ' ');
        }
    }
    return rows;
}

std::string helpText(const CommandLine& line) {
    std::string text;
    for (std::size_t i = 0; i < line.usage.size(); ++i)
        text += (i == 0 ? "usage: " : "       ") + usageForm(line, line.usage[i]) + "\n";
    if (!line.about.empty()) text += "\n" + line.about + (line.about.ends_with('\n') ? "" : "\n");
    text += "\noptions:\n";
    // A copy, since the two built-in rows are added for printing only; their empty readers are
    // never called.
    std::vector<Option> rows = line.options;
    rows.push_back({std::string(kHelp), "", "print this help and exit", {}});
    rows.push_back({std::string(kVersion), "", "print the version and exit", {}});
    text += optionRows(rows);
    if (!line.more.empty()) text += "\n" + line.more + (line.more.ends_with('\n') ? "" : "\n");
    return text;
}

int usageError(const CommandLine& line, std::string_view message, std::ostream& err) {
    err << line.program << ": " << message << " (usage:";
    for (std::size_t i = 0; i < line.usage.size(); ++i)
        err << (i == 0 ? " " : " | ") << usageForm(line, line.usage[i]);
    err << ")\n";
    return kUsageError;
}

// Stops at the first help, version or error. Options read before that have already written their
// targets, so a caller must check exitCode before using them.
Parsed parse(const CommandLine& line, const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err) {
    Parsed parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The marker itself is dropped; what follows becomes operands even if it starts with a
        // dash.
        if (arg == "--") {
            parsed.operands.insert(parsed.operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                   args.end());
            break;
        }
        if (arg == kHelp || arg == "-h") {
            out << helpText(line);
            parsed.exitCode = 0;
            return parsed;
        }
        if (arg == kVersion) {
            out << versionLine(line.program) << "\n";
            parsed.exitCode = 0;
            return parsed;
        }
        // An empty argument and a lone "-" count as operands. A negative number such as "-5" does
        // not: it is looked up as an option unless it follows "--" or is taken as a value.
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.operands.push_back(arg);
            continue;
        }
        const Option* option = find(line, arg);
        if (option == nullptr) {
            parsed.exitCode =
                usageError(line, "unknown option '" + arg + "'; the options are " + optionNames(line), err);
            return parsed;
        }
        std::string value;
        if (option->valueOptional) {
            // The next argument is consumed only if accepted; otherwise the loop meets it again as
            // an option or operand.
            if (i + 1 < args.size() && option->valueOptional(args[i + 1])) value = args[++i];
        } else if (!option->value.empty()) {
            if (i + 1 >= args.size()) {
                parsed.exitCode = usageError(line, arg + " needs a value: " + left(*option), err);
                return parsed;
            }
            // Taken whatever it looks like, so "--root --help" makes "--help" the value and prints
            // no help.
            value = args[++i];
        }
        if (Status<> read = option->read(value); !read) {
            std::string message = arg + " " + read.error().message;
            // A flag has no value to quote, so its message ends with the reader's own words.
            if (!option->value.empty()) message += ", not '" + value + "'";
            parsed.exitCode = usageError(line, message, err);
            return parsed;
        }
    }
    return parsed;
}

std::optional<int> readOperands(const CommandLine& line, const std::vector<std::string>& operands,
                                const std::vector<Operand>& readers, std::ostream& err) {
    // Checked before any reader runs, so surplus operands leave all targets unchanged. With one
    // reader and two operands, the message names the second.
    if (operands.size() > readers.size())
        return usageError(line, "unexpected argument '" + operands[readers.size()] + "'", err);
    for (std::size_t i = 0; i < operands.size(); ++i)
        if (Status<> read = readers[i].read(operands[i]); !read)
            return usageError(
                line, readers[i].name + " " + read.error().message + ", not '" + operands[i] + "'", err);
    return std::nullopt;
}

// ---- building options

Option flag(std::string name, std::string meaning, bool& target) {
    // The reader keeps a reference, so `target` must outlive the option; the same holds for into,
    // integerIn and numberIn.
    return {std::move(name), "", std::move(meaning), [&target](const std::string&) -> Status<> {
                target = true;
                return {};
            }};
}

Option flag(std::string name, std::string meaning, std::function<Status<>()> apply) {
    return {std::move(name), "", std::move(meaning),
            [apply = std::move(apply)](const std::string&) { return apply(); }};
}

Option value(std::string name, std::string form, std::string meaning, ValueReader read) {
    return {std::move(name), std::move(form), std::move(meaning), std::move(read)};
}

// Setting the fifth member, `accepts`, is what makes parse treat the value as optional.
Option optionalValue(std::string name, std::string form, std::string meaning,
                     std::function<bool(const std::string& next)> accepts, ValueReader read) {
    return {std::move(name), std::move(form), std::move(meaning), std::move(read), std::move(accepts)};
}

ValueReader into(std::string& target) {
    return [&target](const std::string& text) -> Status<> {
        target = text;
        return {};
    };
}

// The bounds must fit in an int, because the accepted number is cast to one.
ValueReader integerIn(long long low, long long high, int& target) {
    return [low, high, &target](const std::string& text) -> Status<> {
        long long parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // from_chars stops at the first character it cannot use, so the `end` test refuses "12x";
        // an empty text, a leading space or plus sign, and a number too big for long long come
        // back as errors.
        if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
            return Error{"takes a whole number from " + std::to_string(low) + " to " + std::to_string(high)};
        target = static_cast<int>(parsed);
        return {};
    };
}

ValueReader numberIn(double low, double high, double& target) {
    return [low, high, &target](const std::string& text) -> Status<> {
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        // strtod reads an empty text as 0 with `end` at the terminator, hence the separate test.
        // NaN would pass both range comparisons, as they are false for it, so isfinite has to
        // catch it.
        if (text.empty() || *end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high)
            return Error{"takes a number from " + formatNumber(low) + " to " + formatNumber(high)};
        target = parsed;
        return {};
    };
}

// Checks the form only, without looking up the host. The scheme must be in lower case.
bool isHttpUrl(std::string_view text, bool pathAllowed) {
    std::string_view rest;
    if (text.starts_with("http://"))
        rest = text.substr(7);
    else if (text.starts_with("https://"))
        rest = text.substr(8);
    else
        return false;
    const std::size_t slash = rest.find('/');
    // Without a slash the count is npos and the authority is all of `rest`.
    const std::string_view authority = rest.substr(0, slash);
    // Even a bare trailing slash counts as a path.
    if (slash != std::string_view::npos && !pathAllowed) return false;
    // Applies to the path as well as the host, so queries, fragments and user names are refused
    // even where a path is allowed.
    if (rest.find_first_of("?#@ \t\r\n\\") != std::string_view::npos) return false;
    // host, or host:port; an IPv6 literal is written in brackets.
    std::string_view host = authority;
    std::string_view port;
    // The brackets stay part of the host and keep its colons from being taken for the port's:
    // "[::1]:8080" splits into "[::1]" and "8080". What is inside is only required not to be
    // empty.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && (after[0] != ':' || after.size() == 1)) return false;
        if (!after.empty()) port = after.substr(1);
    } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon; in "a:1:2" the port becomes "1:2", which the number check
        // below refuses.
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty()) return false;
    }
    if (host.empty()) return false;
    // Empty here means no port was given, since a colon with nothing after it has already been
    // refused.
    if (!port.empty()) {
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (error != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535)
            return false;
    }
    return true;
}

}  // namespace brindle::cli
