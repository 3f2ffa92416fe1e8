// Speech synthesis with the espeak-ng program. It runs as a child process with an argument
// vector (no shell), reads the text from a temporary file (so no text is ever taken for an
// option) and writes a temporary WAV file, which is parsed and removed.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "content_gen/wav_file.hpp"

namespace brindle::content {

struct SpeechRequest {
    std::string voice;  // espeak-ng voice, e.g. "en-us"; letters, digits and '-' only
    std::string text;   // UTF-8; "[[...]]" marks phoneme input
    int wordsPerMinute = 140;
};

// `scratchFolder` holds the temporary files; `tag` makes their names unique per request.
Result<PcmClip> synthesiseSpeech(const SpeechRequest& request, const std::filesystem::path& scratchFolder,
                                 const std::string& tag);

}  // namespace brindle::content
