// Every executable a person runs, as they meet it: `--help` lists every option and exits 0,
// `--version` prints the project's version, and a wrong option or value is one line on standard
// error that names the valid forms, with exit code 2. The option lists here are what README's
// tables document; a table that loses a row, or a help that forgets one, fails here.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/version.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;

// The code is -1 for a program that did not end by exiting, such as one killed by a signal, so no
// expected code matches it.
struct Exit {
    int code = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as empty text.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProgramRun {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> unset{};  // variables the run's environment goes without
};

// Starts every run at once and waits for them all (the executables spend most of their start in
// the dynamic loader, so in parallel a table costs little more than its slowest run). Each run's
// two streams go to files, so that a long help cannot fill a pipe nobody reads yet.
std::vector<Exit> runAll(const std::vector<ProgramRun>& runs) {
    // Numbers the batches so that a later call in the same process does not overwrite the files of
    // an earlier one.
    static int batches = 0;
    const fs::path base = fs::path(::testing::TempDir()) / ("batch" + std::to_string(batches++));
    fs::create_directories(base);
    std::vector<pid_t> children;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const fs::path out = base / (std::to_string(i) + ".out"), err = base / (std::to_string(i) + ".err");
        const pid_t child = fork();
        if (child == 0) {
            // Happens in the child alone, so the test process and the other runs keep these
            // variables.
            for (const std::string& name : runs[i].unset) unsetenv(name.c_str());
            const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // _exit() leaves without flushing stdio buffers copied from the parent or running its
            // exit handlers. The codes 126 and 127 differ from the 0, 1 and 2 that the tests
            // expect, so a failed start cannot pass for a result.
            if (outFd < 0 || errFd < 0) _exit(126);
            // Both streams are redirected before execv(), which keeps these descriptors open, so
            // the program's first byte already goes to the file.
            dup2(outFd, 1);
            dup2(errFd, 2);
            // execv() takes pointers to mutable characters but does not write through them, and
            // the strings in runs outlive the call. The list must end with a null pointer.
            std::vector<char*> argv{const_cast<char*>(runs[i].program.c_str())};
            for (const std::string& a : runs[i].args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(runs[i].program.c_str(), argv.data());
            _exit(127);
        }
        children.push_back(child);
    }
    std::vector<Exit> exits;
    // Waits in start order, not finishing order: a child that ends early keeps its status until
    // its turn, so exits[i] belongs to runs[i].
    for (std::size_t i = 0; i < runs.size(); ++i) {
        int status = 0;
        waitpid(children[i], &status, 0);
        exits.push_back({WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                         readFile(base / (std::to_string(i) + ".out")),
                         readFile(base / (std::to_string(i) + ".err"))});
    }
    return exits;
}

// The first newline must be the last character: "abc\n" passes, "abc" and "a\nb\n" do not. Empty
// text needs its own test, because size() - 1 wraps to npos there, the very value find() returns
// when there is no newline.
bool isOneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == text.size() - 1;
}

// For a row without a command, name is also the word the program prints before its version. --help
// and --version are left out of options, as the help test looks for them in every row.
struct Executable {
    std::string name;
    std::string path;
    std::vector<std::string> options;
    // A subcommand's name, put before the arguments; its help is its own, its version and its
    // unknown options are the program's (checked on the program's own row).
    std::vector<std::string> command{};
};

// A static table, built on first use, so the pointers the version test keeps stay valid. The bench
// programs are rows only in a build that defines BRINDLE_BENCH_PROGRAMS.
const std::vector<Executable>& executables() {
    static const std::vector<Executable> all = {
        {"brindle",
         BRINDLE_EXE,
         {"--data", "--cache", "--app-data", "--content-server", "--scene", "--camera", "--seconds",
          "--memory-settings", "--size", "--window", "--audio-out", "--headless"}},
        {"brindle play", BRINDLE_EXE, {"--data", "--camera", "--seconds", "--size", "--headless"}, {"play"}},
        {"brindle-content-server",
         CONTENT_SERVER_EXE,
         {"--root", "--host", "--port", "--sign-path", "--app", "--key", "--secret", "--link-lifetime",
          "--threads", "--public-url", "--s3-bucket", "--s3-region", "--s3-endpoint", "--s3-addressing",
          "--max-connections", "--max-per-address", "--idle-timeout", "--allow-default-key"}},
        {"brindle-pack", PACK_EXE, {"--list"}},
        {"brindle-content-gen",
         CONTENT_GEN_EXE,
         {"--source", "--out", "--assets", "--jobs", "--character", "--no-voices"}},
        {"brindle-content-rate", CONTENT_RATE_EXE, {}},
        {"brindle-scene-gen", SCENE_GEN_EXE, {}},
        {"brindle-vision",
         VISION_EXE,
         {"--width-m", "--scenario", "--video", "--folder", "--target", "--naive", "--size", "--frames",
          "--list"}},
        {"brindle-vision replay",
         VISION_EXE,
         {"--scenario", "--video", "--folder", "--target", "--width-m", "--naive", "--size", "--frames",
          "--list"},
         {"replay"}},
        {"brindle-vision rate", VISION_EXE, {"--width-m"}, {"rate"}},
#ifdef BRINDLE_BENCH_PROGRAMS
        {"content_server_load_run",
         LOAD_RUN_EXE,
         {"--clients", "--duration", "--server-threads", "--idle", "--idle-per-address", "--url",
          "--content-root", "--keep-content"}},
        {"brindle_ar_view_bench", AR_VIEW_BENCH_EXE, {"--main", "--sd", "--hd", "--smoothing"}},
        {"brindle_capture_bench", CAPTURE_BENCH_EXE, {}},
        {"brindle_language_switch_bench", LANGUAGE_SWITCH_BENCH_EXE, {}},
        {"brindle_player_frame_bench", PLAYER_FRAME_BENCH_EXE, {"--shadows"}},
        {"brindle_gl_frame_bench", GL_FRAME_BENCH_EXE, {}},
        {"brindle_vision_bench", VISION_BENCH_EXE, {"--hd", "--printed", "--repeat", "--startup"}},
        {"brindle_desk_frames_bench", DESK_FRAMES_BENCH_EXE, {"--frames", "--write", "--compare"}},
#endif
    };
    return all;
}

// The subcommand has to come first: for "brindle play", {"--help"} becomes {"play", "--help"}. A
// row without one gets its arguments back unchanged.
std::vector<std::string> with(const Executable& e, std::vector<std::string> args) {
    args.insert(args.begin(), e.command.begin(), e.command.end());
    return args;
}

TEST(Executables, HelpListsEveryOptionAndExitsZero) {
    std::vector<ProgramRun> runs;
    // One run per row, in table order, so index i below means the same row in runs, exits and
    // executables().
    for (const Executable& e : executables()) runs.push_back({e.path, with(e, {"--help"})});
    const std::vector<Exit> exits = runAll(runs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Executable& e = executables()[i];
        const Exit& help = exits[i];
        EXPECT_EQ(help.code, 0) << e.name << ": " << help.err;
        EXPECT_TRUE(help.out.starts_with("usage: ")) << e.name << ": " << help.out;
        EXPECT_TRUE(help.err.empty()) << e.name << ": " << help.err;
        for (const std::string& option : std::vector<std::string>{"--help", "--version"})
            EXPECT_NE(help.out.find("  " + option + " "), std::string::npos) << e.name << " " << option;
        for (const std::string& option : e.options) {
            // The two spaces before and the space or line end after make it a whole name: a row
            // for --idle-per-address does not stand in for --idle. The line end serves options
            // with nothing printed beside them.
            const bool listed = help.out.find("  " + option + " ") != std::string::npos ||
                                help.out.find("  " + option + "\n") != std::string::npos;
            EXPECT_TRUE(listed) << e.name << " --help does not list " << option << ":\n" << help.out;
        }
    }
}

TEST(Executables, VersionPrintsTheProjectsVersionAndAnUnknownOptionIsOneLineWithExitTwo) {
    std::vector<const Executable*> programs;
    std::vector<ProgramRun> runs;
    for (const Executable& e : executables()) {
        if (!e.command.empty()) continue;
        // Each program adds two runs, so its version is at 2 * i and its unknown option at 2 * i +
        // 1; program 3 has runs 6 and 7. Skipped rows would put the table's own index out of step,
        // so programs keeps the rows used.
        programs.push_back(&e);
        runs.push_back({e.path, {"--version"}});
        runs.push_back({e.path, {"--no-such-option"}});
    }
    const std::vector<Exit> exits = runAll(runs);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::string& name = programs[i]->name;
        const Exit& version = exits[2 * i];
        EXPECT_EQ(version.code, 0) << name;
        // Compares the whole output, so an extra line or a missing newline fails.
        EXPECT_EQ(version.out, name + " " + std::string(kProjectVersion) + "\n");
        const Exit& wrong = exits[2 * i + 1];
        EXPECT_EQ(wrong.code, 2) << name;
        EXPECT_TRUE(isOneLine(wrong.err)) << name << ": " << wrong.err;
        EXPECT_NE(wrong.err.find("'--no-such-option'"), std::string::npos) << name << ": " << wrong.err;
        EXPECT_TRUE(wrong.out.empty()) << name << ": " << wrong.out;
    }
}

// Values the options refuse before anything starts: each names the forms it takes.
TEST(Executables, AWrongValueIsRefusedNamingTheValidForms) {
    struct Case {
        std::string path;
        std::vector<std::string> args;
        // A fragment the error must contain, not the whole message.
        std::string said;
        std::vector<std::string> unset{};
    };
    // The --window row removes both display variables, so it is refused on a desktop as well as on
    // a machine without a display.
    const std::vector<Case> cases = {
        {BRINDLE_EXE,
         {"--camera", "nonsense"},
         "virtual, virtual:SEQUENCE, device:N, file:PATH, folder:PATH or none"},
        {BRINDLE_EXE,
         {"play", "x.jsonl", "--camera", "virtual:nosuch"},
         "virtual:SEQUENCE with a SEQUENCE of tour"},
        {BRINDLE_EXE, {"--window"}, "DISPLAY nor WAYLAND_DISPLAY", {"DISPLAY", "WAYLAND_DISPLAY"}},
        {BRINDLE_EXE, {"--content-server", "notaurl"}, "http://HOST[:PORT]"},
        {BRINDLE_EXE, {"--size", "10x10"}, "WIDTHxHEIGHT"},
        {BRINDLE_EXE, {"--audio-out", "/no/such/folder/run.wav"}, "FILE.wav in a folder that exists"},
        {BRINDLE_EXE, {"--audio-out", "run.mp3"}, "FILE.wav in a folder that exists"},
        {BRINDLE_EXE, {"play"}, "one scenario script"},
        {CONTENT_SERVER_EXE, {"--root", "/tmp", "--port", "http"}, "a whole number from 0 to 65535"},
        {CONTENT_SERVER_EXE, {"--port", "1"}, "--root DIR is required"},
        {CONTENT_SERVER_EXE, {"--root", "/tmp", "--public-url", "cdn.example"}, "http://"},
        {PACK_EXE, {"only-one"}, "a source folder and a bundle"},
        {CONTENT_GEN_EXE, {"build", "--jobs", "0"}, "a whole number from 1 to 256"},
        {CONTENT_GEN_EXE, {"draw", "--out", "/tmp"}, "build and preview"},
        // The folder to rate is an operand: a help or a typo is never read as one.
        {CONTENT_RATE_EXE, {}, "give one StreamingAssets folder"},
        {SCENE_GEN_EXE, {"a.json", "b.json"}, "the content index, the definition and the output"},
        {VISION_EXE, {"recolour"}, "database, rate and replay"},
        {VISION_EXE, {"replay", "--width-m", "0.1"}, "follows a --target IMAGE"},
        {VISION_EXE, {"replay", "--target", "a.png"}, "needs a --width-m after it"},
        {VISION_EXE, {"rate", "a.png", "--width-m", "-1"}, "a number from"},
#ifdef BRINDLE_BENCH_PROGRAMS
        {LOAD_RUN_EXE, {"--clients", "none"}, "a whole number from 1"},
        {AR_VIEW_BENCH_EXE, {"--smoothing", "1.5"}, "MIN_CUTOFF_HZ,BETA (two numbers)"},
        {AR_VIEW_BENCH_EXE, {"--sd", "--hd"}, "exclude each other"},
        {CAPTURE_BENCH_EXE, {"many"}, "CAPTURES takes a whole number from 1"},
        {LANGUAGE_SWITCH_BENCH_EXE, {"1"}, "SWITCHES takes a whole number from 2"},
        {PLAYER_FRAME_BENCH_EXE, {"--shadows", "60", "more"}, "unexpected argument 'more'"},
        {GL_FRAME_BENCH_EXE, {"100"}, "unexpected argument '100'"},
        {VISION_BENCH_EXE, {"--repeat", "21"}, "--repeat takes a whole number from 1 to 20"},
#endif
    };
    std::vector<ProgramRun> runs;
    for (const Case& c : cases) runs.push_back({c.path, c.args, c.unset});
    const std::vector<Exit> exits = runAll(runs);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Exit& wrong = exits[i];
        // Several cases share a program, so the last argument is added to tell them apart. A case
        // may have no arguments, and back() on an empty vector is undefined.
        const std::string shown =
            fs::path(c.path).filename().string() + " " + (c.args.empty() ? "" : c.args.back());
        // Code 2 stands for a wrong command line; a run that is given a valid one and then fails
        // ends with 1, as in the tests below.
        EXPECT_EQ(wrong.code, 2) << shown << ": " << wrong.err;
        EXPECT_TRUE(isOneLine(wrong.err)) << shown << ": " << wrong.err;
        EXPECT_NE(wrong.err.find(c.said), std::string::npos) << shown << ": " << wrong.err;
    }
}

// Started without a key, the content server does not serve: it says at once what to set.
TEST(Executables, TheContentServerWithoutAKeySaysWhatToSetAndStops) {
    // The variable is unset in case the surrounding environment has a key, and port 0 lets the
    // system choose a free one. runAll() has no time limit, so the test ends only if the server
    // stops by itself. The result is copied out of the temporary vector.
    const Exit run =
        runAll(
            {{CONTENT_SERVER_EXE, {"--root", ::testing::TempDir(), "--port", "0"}, {"BRINDLE_ACCESS_KEY"}}})
            .front();
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(isOneLine(run.err)) << run.err;
    EXPECT_NE(run.err.find("no access key is set: pass --key KEY or set BRINDLE_ACCESS_KEY"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty()) << "it listened: " << run.out;
}

// A recording the run cannot write at its end (here its file's name is taken by a folder) fails
// the run: exit 1 and a line that says so, after the log.
TEST(Executables, ASoundRecordingThatCannotBeWrittenFailsTheRun) {
    // The folder holding this name exists, so the value passes the check that refuses
    // "/no/such/folder/run.wav" above; only the write at the end fails. That is why the code is 1
    // and not 2.
    const fs::path taken = fs::path(::testing::TempDir()) / "recording-taken.wav";
    fs::create_directories(taken);
    const Exit run = runAll({{BRINDLE_EXE,
                              {"--headless", "--seconds", "0.1", "--memory-settings", "--camera", "none",
                               "--data", (fs::path(::testing::TempDir()) / "recording-data").string(),
                               "--cache", (fs::path(::testing::TempDir()) / "recording-cache").string(),
                               "--audio-out", taken.string()}}})
                         .front();
    EXPECT_EQ(run.code, 1) << run.err;
    const std::string said = "brindle: the sound recording could not be written to '" + taken.string() + "'";
    // Searched for and not compared with the whole text, because log lines come before it on the
    // same stream.
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
}

}  // namespace
}  // namespace brindle
