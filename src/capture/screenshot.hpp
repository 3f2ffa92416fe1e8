// One screenshot into the photo gallery, as the capture components take it: the whole screen is
// read into an RGB picture at once (within the press, nothing hidden first) and handed to the
// gallery, which answers later whether it stored it.
#pragma once

#include "base/result.hpp"
#include "platform/routine.hpp"

namespace brindle {

// The gallery's answer to come (true: stored); an error when the screen has no pixels to read.
Result<Async<bool>> sendScreenToGallery();

}  // namespace brindle
