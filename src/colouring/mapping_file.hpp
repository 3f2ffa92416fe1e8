// The mapping file of a gallery save: the SavedTextureMeta as compact JSON.
//
//   {"uvPints":{"e00":..,"e01":..,...,"e33":..},"renderingViewMatrix":{...},"renderingProjectMatrix":{...}}
//
// Members in that order; inside each, the sixteen elements "e<row><column>" in row order
// (e00, e01, e02, e03, e10, ... e33). Each number is the float's exact value printed as the
// shortest decimal that reads back as the same double, so a file read back gives the same
// matrices bit for bit. Reading is strict about the shape and lenient about member order.
#pragma once

#include <string>

#include "base/result.hpp"
#include "colouring/saved_texture_meta.hpp"

namespace brindle {

std::string writeMappingFile(const SavedTextureMeta& meta);
Result<SavedTextureMeta> readMappingFile(const std::string& text);

}  // namespace brindle
