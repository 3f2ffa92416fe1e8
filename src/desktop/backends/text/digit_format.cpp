/*
 * Replaces the digits 0-9 of a paragraph in place, either throughout or, in the contextual mode,
 * by a single forward pass that remembers the kind of the last strong letter.
 */
#include "digit_format.hpp"

#include <fribidi.h>

namespace brindle::text {

namespace {

bool isWesternDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Each digit set is a run of consecutive code points, so '7' with zero U+0660 becomes U+0667.
char32_t shiftDigit(char32_t digit, char32_t zero) {
    return zero + (digit - U'0');
}

}  // namespace

void applyDigitFormat(std::u32string& paragraph, DigitFormat format) {
    switch (format) {
        case DigitFormat::Western:
            return;
        case DigitFormat::ArabicIndic:
            for (char32_t& c : paragraph)
                if (isWesternDigit(c)) c = shiftDigit(c, U'\u0660');
            return;
        case DigitFormat::EasternArabicIndic:
            for (char32_t& c : paragraph)
                if (isWesternDigit(c)) c = shiftDigit(c, U'\u06F0');
            return;
        case DigitFormat::Contextual: {
            bool arabicContext = false;
            for (char32_t& c : paragraph) {
                const FriBidiCharType type = fribidi_get_bidi_type(c);
                // AL is the bidi class of Arabic letters, while Hebrew ones are RTL. Spaces,
                // punctuation and digits match neither letter branch and leave the context
                // standing.
                if (type == FRIBIDI_TYPE_AL) {
                    arabicContext = true;
                } else if (type == FRIBIDI_TYPE_LTR || type == FRIBIDI_TYPE_RTL) {
                    arabicContext = false;
                } else if (arabicContext && isWesternDigit(c)) {
                    c = shiftDigit(c, U'\u0660');
                }
            }
            return;
        }
    }
}

}  // namespace brindle::text
