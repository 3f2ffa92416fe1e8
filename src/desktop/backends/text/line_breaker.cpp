/*
 * Cuts a paragraph into ranges of code point indices: it finds the words between breaking spaces,
 * then extends each line word by word while the caller's width function accepts it. A word that
 * overflows alone is cut between characters. Without a usable width limit the greedy pass is
 * skipped and a single line results. Paragraphs must be separated beforehand, since a line feed
 * counts here as an ordinary word character.
 */
#include "line_breaker.hpp"

#include <cmath>

namespace brindle::text {

// A no-break space (U+00A0) is not in the set, so it stays inside a word.
bool isBreakingSpace(char32_t codePoint) {
    return codePoint == U' ' || codePoint == U'\t' || codePoint == U'\u3000';
}

namespace {

struct Word {
    std::size_t begin;
    std::size_t end;
};

std::vector<Word> findWords(std::u32string_view paragraph) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        while (i < paragraph.size() && isBreakingSpace(paragraph[i])) ++i;
        const std::size_t begin = i;
        while (i < paragraph.size() && !isBreakingSpace(paragraph[i])) ++i;
        if (i > begin) words.push_back({begin, i});
    }
    return words;
}

class GreedyBreaker {
  public:
    explicit GreedyBreaker(const LineBreakRequest& request) : request_(request) {}

    // With one unit per character and a width of 4, "ab cdefgh i" gives {0,2}, {3,7} and {7,11}:
    // the long word is cut at 7, and its tail "gh" stays open so that "i" can join it. The result
    // is moved out of `lines_`, so an object serves one run.
    std::vector<LineRange> run() {
        const std::vector<Word> words = findWords(request_.paragraph);
        if (words.empty()) return {LineRange{}};
        // Indentation at the start of a paragraph is kept; spaces at breaks are dropped.
        std::size_t lineBegin = 0;
        bool lineHasWord = false;
        std::size_t lineEnd = 0;
        for (const Word& word : words) {
            if (lineHasWord && fits(lineBegin, word.end)) {
                lineEnd = word.end;
                continue;
            }
            if (lineHasWord) {
                lines_.push_back({lineBegin, lineEnd});
                lineBegin = word.begin;
            }
            lineBegin = splitOverlongWord(lineBegin, word.end);
            lineEnd = word.end;
            lineHasWord = true;
        }
        lines_.push_back({lineBegin, lineEnd});
        return std::move(lines_);
    }

  private:
    bool fits(std::size_t begin, std::size_t end) const {
        return request_.widthOf(begin, end) <= request_.maxWidth;
    }

    bool canSplitBefore(std::size_t index) const {
        return !request_.canSplitBefore || request_.canSplitBefore(index);
    }

    // Emits full lines of the characters of [begin, end) while they overflow; returns where the
    // rest (which fits) starts. Each emitted line holds at least one splittable unit, so a line
    // narrower than one character still makes progress.
    std::size_t splitOverlongWord(std::size_t begin, std::size_t end) {
        while (!fits(begin, end)) {
            std::size_t lastFit = 0;
            std::size_t firstSplit = 0;
            // Starts past `begin`, so a split index is at least 1 and 0 can stand for "none
            // found".
            for (std::size_t k = begin + 1; k < end; ++k) {
                if (!canSplitBefore(k)) continue;
                if (firstSplit == 0) firstSplit = k;
                if (!fits(begin, k)) break;
                lastFit = k;
            }
            const std::size_t split = lastFit != 0 ? lastFit : firstSplit;
            if (split == 0) break;  // a single unsplittable unit: it overflows on its own line
            lines_.push_back({begin, split});
            begin = split;
        }
        return begin;
    }

    const LineBreakRequest& request_;
    std::vector<LineRange> lines_{};
};

}  // namespace

std::vector<LineRange> breakLines(const LineBreakRequest& request) {
    // A missing `widthOf` also lands here, because the greedy pass calls it unchecked.
    const bool unlimited = !(request.maxWidth > 0.0f) || !std::isfinite(request.maxWidth) || !request.widthOf;
    if (unlimited) {
        const std::vector<Word> words = findWords(request.paragraph);
        if (words.empty()) return {LineRange{}};
        return {LineRange{0, words.back().end}};
    }
    return GreedyBreaker(request).run();
}

std::vector<std::u32string_view> splitParagraphs(std::u32string_view text) {
    std::vector<std::u32string_view> paragraphs;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'\n') continue;
        std::size_t end = i;
        // The `end > start` test keeps the look-back inside this paragraph. "a\r\n\nb" yields "a",
        // "" and "b"; the views point into `text`, which must outlive them.
        if (end > start && text[end - 1] == U'\r') --end;
        paragraphs.push_back(text.substr(start, end - start));
        start = i + 1;
    }
    std::size_t end = text.size();
    if (end > start && text[end - 1] == U'\r') --end;
    paragraphs.push_back(text.substr(start, end - start));
    return paragraphs;
}

}  // namespace brindle::text
