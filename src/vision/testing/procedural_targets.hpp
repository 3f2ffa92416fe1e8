// Procedural printed targets for tests, benchmarks and the replay command: feature-rich cards
// (seeded shapes, blocks of text-like glyphs, a border), colouring pages (line art inside a
// textured frame, and the same page coloured in), and pictures that should fail the rating.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "vision/printed_target.hpp"

namespace brindle::vision::testing {

constexpr double kCardWidthMetres = 0.063;  // 6.3 x 8.8 cm
constexpr double kPageWidthMetres = 0.210;  // A4 portrait

cv::Mat makeCardPicture(unsigned seed, cv::Size size = {630, 880});
cv::Mat makeLineArtPage(unsigned seed, cv::Size size = {840, 1188});
// The page as a child might colour it: regions between the lines filled with crayon colours.
cv::Mat colourInPage(const cv::Mat& lineArt, unsigned seed);

cv::Mat makeBlankPicture(cv::Size size = {630, 880});
// A soft gradient with one small logo: a picture that tracks badly.
cv::Mat makeLowTexturePicture(unsigned seed, cv::Size size = {630, 880});

std::string cardName(int index);  // "Card_00" ...
std::string pageName(int index);  // "Page_00" ...
PrintedTarget proceduralCard(int index);
PrintedTarget proceduralPage(int index, bool coloured = false);
// The whole printed set: `cards` cards followed by `pages` line-art pages.
std::vector<PrintedTarget> proceduralDeck(int cards = 26, int pages = 26);

}  // namespace brindle::vision::testing
