/*
 * Checks the text conversions used for URLs and form bodies. Escaping a whole URI keeps its
 * delimiters, while form encoding also escapes characters such as the slash and the ampersand
 * inside names and values. Decoding returns nothing for malformed input.
 */
#include "desktop/backends/web/uri_escape.hpp"

#include <gtest/gtest.h>

namespace brindle::web {
namespace {

TEST(EscapeUri, EncodesWhatMayNotStandInAUriAndKeepsItsDelimiters) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A percent sign stays when two hex digits follow it and otherwise becomes %25, so "%2F"
    // survives but "%zz" and a final "%4" do not. Other characters are escaped byte by byte, so
    // the two UTF-8 bytes of ş give %C5%9F.
    const Case cases[] = {
        {"file:///data/My Files/brindle/", "file:///data/My%20Files/brindle/"},
        {"jar:file:///app/base.apk!/assets/Resources/thumb/",
         "jar:file:///app/base.apk!/assets/Resources/thumb/"},
        {"http://h:80/p?a=1&b=(2);c=*,+$'@#frag[0]~", "http://h:80/p?a=1&b=(2);c=*,+$'@#frag[0]~"},
        {"/home/ayşe/data", "/home/ay%C5%9Fe/data"},
        {"a\"b<c>d\\e{f}g|h^i`j", "a%22b%3Cc%3Ed%5Ce%7Bf%7Dg%7Ch%5Ei%60j"},
        {std::string("tab\tnl\ndel\x7f"), "tab%09nl%0Adel%7F"},
        {"already%20escaped%2Fpath", "already%20escaped%2Fpath"},
        {"100% sure %zz %4", "100%25%20sure%20%25zz%20%254"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(escapeUri(c.in), c.out) << c.in;
}

TEST(EscapeUri, ChangesNothingTheSecondTime) {
    const std::string once = escapeUri("file:///home/user name/Brindle Data/ünï 100%/x");
    EXPECT_EQ(escapeUri(once), once);
}

TEST(FormEncoding, EncodesNamesAndValuesInOrder) {
    // A space becomes a plus sign, so a real plus has to become %2B.
    EXPECT_EQ(encodeForm({{"app", "BrindleAR"}, {"filepath", "vo/english_vo"}, {"key", "_a+b c&d=e"}}),
              "app=BrindleAR&filepath=vo%2Fenglish_vo&key=_a%2Bb+c%26d%3De");
    EXPECT_EQ(encodeForm({}), "");
    EXPECT_EQ(encodeFormComponent("ü-._*~"), "%C3%BC-._*%7E");
}

TEST(PercentDecode, UndoesEscapesAndRefusesMalformedOnes) {
    EXPECT_EQ(percentDecode("My%20Files/%c3%bc"), "My Files/\xc3\xbc");
    EXPECT_EQ(percentDecode("plain"), "plain");
    // The last case has valid hex digits but decodes to a NUL byte, which is refused too.
    for (const char* bad : {"%", "%2", "%zz", "a%00b"}) EXPECT_EQ(percentDecode(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace brindle::web
