// Which digit shapes right-to-left text shows. Texts are written with Western digits (0-9);
// Arabic readers may expect Arabic-Indic digits (٠-٩) and Persian readers Eastern
// Arabic-Indic digits (۰-۹).
#pragma once

#include <string>

namespace brindle::text {

enum class DigitFormat {
    Western,             // digits are left as written
    ArabicIndic,         // every Western digit becomes U+0660..U+0669
    EasternArabicIndic,  // every Western digit becomes U+06F0..U+06F9
    Contextual,          // a Western digit after Arabic-script letters becomes Arabic-Indic
};

// Rewrites Western digits of a logical-order paragraph in place. For `Contextual`, the context
// of a digit is the nearest strong letter before it in the paragraph: an Arabic-script letter
// gives Arabic-Indic, anything else (Latin, Hebrew, none) keeps the Western digit.
void applyDigitFormat(std::u32string& paragraph, DigitFormat format);

}  // namespace brindle::text
