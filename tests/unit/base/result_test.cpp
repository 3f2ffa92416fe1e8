/*
 * Checks Result, which holds a value or an error, and Status, which holds an error or nothing.
 * Both are made by returning or assigning the plain value or error, and both convert to bool as
 * success. status() passes a Result's error on without its value, for callers that care only
 * whether something worked.
 */
#include "base/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace brindle {
namespace {

// A small function with both outcomes: even numbers give their half, odd ones an error that names
// the number.
Result<int> half(int n) {
    if (n % 2 != 0) return Error{"odd: " + std::to_string(n)};
    return n / 2;
}

TEST(Result, HoldsTheValueOrTheErrorItWasMadeFrom) {
    // A case without a value is one that must fail, so the optional also decides which side is
    // compared.
    const struct {
        int in;
        std::optional<int> value;
        const char* error;
    } cases[] = {{8, 4, ""}, {0, 0, ""}, {7, std::nullopt, "odd: 7"}};
    for (const auto& c : cases) {
        const Result<int> r = half(c.in);
        EXPECT_EQ(r.ok(), c.value.has_value()) << c.in;
        EXPECT_EQ(static_cast<bool>(r), r.ok()) << c.in;
        if (c.value)
            EXPECT_EQ(r.value(), *c.value) << c.in;
        else
            EXPECT_EQ(r.error().message, c.error) << c.in;
    }
}

TEST(Result, ReadingTheWrongSideThrowsInsteadOfReadingGarbage) {
    const Result<int> failed = half(3);
    const Result<int> made = half(2);
    // Reading the missing side of a Result throws the exception of a variant, and reading the
    // error of a successful Status that of an optional. Changing how either type stores its
    // content would change these.
    EXPECT_THROW((void)failed.value(), std::bad_variant_access);
    EXPECT_THROW((void)made.error(), std::bad_variant_access);
    const Status<> fine;
    EXPECT_THROW((void)fine.error(), std::bad_optional_access);
}

TEST(Result, AMoveOnlyValueIsMovedInAndOut) {
    auto make = [](bool ok) -> Result<std::unique_ptr<int>> {
        if (!ok) return Error{"refused"};
        return std::make_unique<int>(42);
    };
    Result<std::unique_ptr<int>> r = make(true);
    ASSERT_TRUE(r);
    *r.value() += 1;
    // value() on an rvalue gives the pointer away. Without the std::move this would try to copy a
    // unique_ptr and would not compile.
    std::unique_ptr<int> taken = std::move(r).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 43);
    EXPECT_EQ(make(false).error().message, "refused");
}

TEST(Result, TakesAValueConvertibleToItsOwn) {
    struct Base {
        virtual ~Base() = default;
    };
    struct Derived : Base {};
    auto made = std::make_shared<Derived>();
    // The shared_ptr to Derived converts to one to Base on the way in, and the pointer comparison
    // shows that both share the same object.
    const Result<std::shared_ptr<Base>> r = made;
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value().get(), made.get());
    const Result<std::string> text = "from a literal";
    EXPECT_EQ(text.value(), "from a literal");
}

TEST(Result, CarriesAStructuredErrorType) {
    // The error type may be any struct, so a caller can read its fields instead of taking a
    // message apart.
    struct EntryError {
        std::string archive;
        std::string entry;
    };
    const Result<int, EntryError> r = EntryError{"pack", "clips/a.ogg"};
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().archive, "pack");
    EXPECT_EQ(r.error().entry, "clips/a.ogg");
    // The status keeps the error type of the Result, with its fields intact.
    const Status<EntryError> s = r.status();
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().entry, "clips/a.ogg");
}

TEST(Status, IsSuccessByDefaultAndTakesAResultsError) {
    EXPECT_TRUE(Status<>().ok());
    const Status<> failed = Error{"disk full"};
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "disk full");

    EXPECT_TRUE(half(4).status().ok());
    // half(5) is a temporary that is gone after this line, so the status must own its error for
    // the message to be readable below.
    const Status<> passedOn = half(5).status();
    ASSERT_FALSE(passedOn.ok());
    EXPECT_EQ(passedOn.error().message, "odd: 5");
}

}  // namespace
}  // namespace brindle
