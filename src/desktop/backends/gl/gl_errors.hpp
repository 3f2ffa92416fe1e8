// Reading the GL error flags around an operation, so a failure is reported where it happened.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "base/result.hpp"

namespace brindle::gl {

// Drops errors left by earlier calls so the next check sees only the coming operation.
inline void discardGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Success when no error is pending; otherwise "GL error 0x0501", and the flags are cleared.
inline Status<> takeGlError() {
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return {};
    discardGlErrors();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "GL error 0x0000";
    for (int digit = 0; digit < 4; ++digit)
        text[text.size() - 1 - static_cast<size_t>(digit)] = kHex[(first >> (4 * digit)) & 0xf];
    return Error{std::move(text)};
}

}  // namespace brindle::gl
