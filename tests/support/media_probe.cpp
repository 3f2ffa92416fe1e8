/*
 * Runs ffprobe and ffmpeg as child processes and turns what they print into one record of a media
 * file. The first run yields JSON about the streams and the duration, and without it there is no
 * result. The second decodes the file for its peak volume and may fail without losing the rest.
 * Both go through the same helper, which captures one output stream and treats a non-zero exit as
 * no output at all.
 */
#include "media_probe.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <vector>

extern char** environ;

namespace brindle::testing {

namespace {

// Runs a program (no shell) and returns what it wrote to the stream `fd` (1 or 2); empty when it
// could not run or exited with an error.
std::optional<std::string> runProgram(std::vector<std::string> args, int fd) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], fd);
    // The stream not asked for goes to /dev/null, so it neither mixes into the captured text nor
    // clutters the test log.
    posix_spawn_file_actions_addopen(&actions, fd == 1 ? 2 : 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before the reading starts: while it is open,
    // read() never reports end of file and the loop would hang.
    close(pipeEnds[1]);
    std::string out;
    if (spawned == 0) {
        char buffer[4096];
        // Reads to the end before waitpid, since a child that fills the pipe blocks until someone
        // drains it and so would never exit.
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

}  // namespace

std::optional<ProbedMedia> probeMedia(const std::filesystem::path& file) {
    std::optional<std::string> json = runProgram({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                                                  "stream=codec_type,codec_name,width,height,r_frame_rate,nb_"
                                                  "read_frames,sample_rate,channels:format=duration",
                                                  "-of", "json", file.string()},
                                                 1);
    if (!json) return std::nullopt;
    // The false turns exceptions off: malformed text comes back as a discarded value instead.
    const nlohmann::json parsed = nlohmann::json::parse(*json, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    ProbedMedia media;
    for (const nlohmann::json& s : parsed.value("streams", nlohmann::json::array())) {
        ProbedStream stream;
        stream.codec = s.value("codec_name", "");
        stream.width = s.value("width", 0);
        stream.height = s.value("height", 0);
        stream.frameRate = s.value("r_frame_rate", "");
        // ffprobe writes this count and the sample rate as JSON strings, hence the text defaults
        // and the conversion.
        stream.frames = std::stol(s.value("nb_read_frames", "0"));
        stream.sampleRate = std::stoi(s.value("sample_rate", "0"));
        stream.channels = s.value("channels", 0);
        (s.value("codec_type", "") == "video" ? media.video : media.audio) = stream;
    }
    if (parsed.contains("format")) media.durationSeconds = std::stod(parsed["format"].value("duration", "0"));
    // volumedetect reports through ffmpeg's log on stderr, so stream 2 is captured; the null muxer
    // throws the decoded output away.
    std::optional<std::string> volume =
        runProgram({"ffmpeg", "-nostats", "-i", file.string(), "-af", "volumedetect", "-f", "null", "-"}, 2);
    if (volume) {
        const size_t at = volume->find("max_volume:");
        // Skips the 11 characters of "max_volume:"; from " -3.5 dB" stod passes over the space,
        // stops at the unit and gives -3.5.
        if (at != std::string::npos) media.maxVolumeDb = std::stod(volume->substr(at + 11));
    }
    return media;
}

}  // namespace brindle::testing
