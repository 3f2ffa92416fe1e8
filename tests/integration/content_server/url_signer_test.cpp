/*
 * Checks that a UrlSigner signature ties a path to an expiry time under one secret, and that
 * check() tells valid, expired and altered links apart. The current time is an argument, so no
 * test has to wait or read a clock.
 */
#include "content_server/url_signer.hpp"

#include <gtest/gtest.h>

namespace brindle::content_server {
namespace {

TEST(UrlSigner, SignsThePathAndExpiryWithHmacSha256) {
    // HMAC-SHA256("key", "vo/english_vo\n1700000000"), computed independently with openssl dgst.
    EXPECT_EQ(UrlSigner("key").sign("vo/english_vo", 1700000000),
              "3d7c76e985e62e950d8f237dea87cf13192d954a02294f7e2c568e406e287405");
}

TEST(UrlSigner, AcceptsItsOwnLinksUntilTheyExpire) {
    const UrlSigner signer("secret");
    const std::string signature = signer.sign("story/1_fox", 1000);
    EXPECT_EQ(signer.check("story/1_fox", "1000", signature, 999), LinkCheck::Valid);
    // The expiry second itself still counts as valid; the link ends one second later.
    EXPECT_EQ(signer.check("story/1_fox", "1000", signature, 1000), LinkCheck::Valid);
    EXPECT_EQ(signer.check("story/1_fox", "1000", signature, 1001), LinkCheck::Expired);
}

TEST(UrlSigner, RefusesAnyChangeToTheLink) {
    const UrlSigner signer("secret");
    const std::string signature = signer.sign("story/1_fox", 1000);
    // The time is 0 throughout, long before the expiry, so no refusal here can come from age.
    EXPECT_EQ(signer.check("story/2_hen", "1000", signature, 0), LinkCheck::BadSignature);
    EXPECT_EQ(signer.check("story/1_fox", "1001", signature, 0), LinkCheck::BadSignature);
    // The expiry is compared as a number: "01000" reads as 1000, the value that was signed.
    EXPECT_EQ(signer.check("story/1_fox", "01000", signature, 0), LinkCheck::Valid);
    EXPECT_EQ(signer.check("story/1_fox", "1000", signature.substr(1), 0), LinkCheck::BadSignature);
    EXPECT_EQ(signer.check("story/1_fox", "", signature, 0), LinkCheck::BadSignature);
    EXPECT_EQ(signer.check("story/1_fox", "-5", signature, 0), LinkCheck::BadSignature);
    EXPECT_EQ(signer.check("story/1_fox", "1000x", signature, 0), LinkCheck::BadSignature);
    EXPECT_EQ(UrlSigner("other").check("story/1_fox", "1000", signature, 0), LinkCheck::BadSignature);
}

TEST(UrlSigner, MakesAFreshSecretEachTime) {
    const std::string first = randomSecret();
    EXPECT_EQ(first.size(), 64u);
    EXPECT_NE(first, randomSecret());
    EXPECT_TRUE(equalInConstantTime("same", "same"));
    EXPECT_FALSE(equalInConstantTime("same", "samE"));
    // A matching beginning is not enough; the lengths must agree as well.
    EXPECT_FALSE(equalInConstantTime("same", "same-but-longer"));
}

}  // namespace
}  // namespace brindle::content_server
