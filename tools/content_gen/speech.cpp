/*
 * Turns a text into a PCM clip: the request is checked, its text goes to a scratch file, espeak-ng
 * runs on that file as a child process, and the WAV it leaves is parsed. Both scratch names come
 * from the tag, so two requests running at once in one folder need different tags. Problems come
 * back as errors, never as an empty clip.
 */
#include "content_gen/speech.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "content_gen/file_io.hpp"

extern char** environ;

namespace brindle::content {

namespace {

// Capitals are refused as well as punctuation: "en-us" passes, "en-US" does not.
bool isVoiceName(const std::string& voice) {
    if (voice.empty() || voice.size() > 32) return false;
    for (char c : voice) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) return false;
    }
    return true;
}

// `arguments` must hold at least the program name. The pointers in argv borrow its strings, so it
// must stay unchanged until the spawn returns.
Status<> runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself and need not set errno.
    if (spawned != 0) return Error{"cannot start " + arguments[0] + ": " + std::strerror(spawned)};
    int status = 0;
    // A signal can interrupt the wait while the child still runs; only then is it repeated.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return Error{"lost track of " + arguments[0]};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // This is the raw wait status, not the exit code: on Linux, exit code 1 shows as 256.
        return Error{arguments[0] + " failed with status " + std::to_string(status)};
    }
    return {};
}

// Removes the temporary files however the request ends.
struct ScratchFiles {
    std::filesystem::path text, wave;
    ~ScratchFiles() {
        std::error_code ignored;
        std::filesystem::remove(text, ignored);
        std::filesystem::remove(wave, ignored);
    }
};

}  // namespace

Result<PcmClip> synthesiseSpeech(const SpeechRequest& request, const std::filesystem::path& scratchFolder,
                                 const std::string& tag) {
    if (!isVoiceName(request.voice)) return Error{"\"" + request.voice + "\" is not a voice name"};
    if (request.text.empty()) return Error{tag + ": nothing to say"};
    // Constructed before the first write, so each return below removes whatever files exist by
    // then.
    ScratchFiles scratch{scratchFolder / (tag + ".txt"), scratchFolder / (tag + ".wav")};
    if (Status<> s = writeFileAtomically(scratch.text, request.text); !s.ok()) return s.error();
    const Status<> ran =
        runProgram({"espeak-ng", "-v", request.voice, "-s", std::to_string(request.wordsPerMinute), "-w",
                    scratch.wave.string(), "-f", scratch.text.string()});
    if (!ran.ok()) return Error{tag + ": " + ran.error().message};
    auto bytes = readBinaryFile(scratch.wave, 64u << 20);
    if (!bytes.ok()) return Error{tag + ": " + bytes.error().message};
    auto clip = parseWav(bytes.value());
    if (!clip.ok()) return Error{tag + ": " + clip.error().message};
    return clip;
}

}  // namespace brindle::content
