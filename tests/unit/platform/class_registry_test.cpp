/*
 * Registers small component classes in a ClassRegistry and checks that a refused duplicate leaves
 * the tables as they were. Each entry is reachable by name and by C++ type, and a derived entry
 * finds inherited members through a pointer to its base entry. The duplicate cases register Base
 * before Derived, then attempt one more registration while the log is captured. A final test
 * covers the group of built-in classes, which may be registered repeatedly in one registry and
 * separately in another.
 */
#include "platform/class_registry.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "platform/builtin_classes.hpp"

namespace brindle {
namespace {

// Charge raises power from 1 to 2, which gives the test a visible effect when it calls the method
// through the tables.
struct Base : Component {
    int power = 1;
    void Charge() { ++power; }
    static void describe(ClassBuilder<Base>& c) {
        c.field("power", &Base::power).method("Charge", &Base::Charge);
    }
};
// Describes only its own field. The inherited power and Charge are left out, so finding them from
// Derived has to go through the base entry.
struct Derived : Base {
    int extra = 0;
    static void describe(ClassBuilder<Derived>& c) { c.field("extra", &Derived::extra); }
};
// Tried only under the taken name "Base", so its type must stay unknown to the registry
// afterwards.
struct Other : Component {};

// Captures what is logged while it lives.
class LogCapture {
  public:
    // Installing the sink is the initialiser of previous_, which is declared after lines, so the
    // vector already exists when the first message can arrive. Swapping the two members would
    // break that. Unlike a filter for errors, this keeps messages of all levels.
    LogCapture() : previous_(setLogSink([this](LogLevel, std::string_view m) { lines.emplace_back(m); })) {}
    ~LogCapture() { setLogSink(previous_); }
    std::vector<std::string> lines;

  private:
    LogSink previous_;
};

struct DuplicateCase {
    const char* name;
    std::function<ClassInfo*(ClassRegistry&)> add;
    const char* error;
};

class ClassRegistryDuplicates : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(ClassRegistryDuplicates, AreRefusedNamingTheClassAndLeaveTheFirstTablesAsTheyWere) {
    ClassRegistry registry;
    ClassInfo* base = registry.add<Base>("Base");
    ClassInfo* derived = registry.addDerived<Derived, Base>("Derived");
    ASSERT_TRUE(base && derived);

    // Capturing starts after the two valid registrations, so the single line expected below can
    // only come from the refused one.
    LogCapture log;
    ClassInfo* again = GetParam().add(registry);
    EXPECT_FALSE(again);
    EXPECT_EQ(log.lines, std::vector<std::string>{GetParam().error});

    EXPECT_EQ(registry.find("Base"), base);
    EXPECT_EQ(registry.find("Derived"), derived);
    EXPECT_EQ(registry.find(std::type_index(typeid(Base))), base);
    EXPECT_EQ(registry.find(std::type_index(typeid(Derived))), derived);
    // Guards against a half-finished registration: when Base is refused as "Basis" the new name
    // must not remain, and when Other is refused as "Base" its type must not remain.
    EXPECT_EQ(registry.find("Basis"), nullptr);
    EXPECT_EQ(registry.find(std::type_index(typeid(Other))), nullptr);
    // The derived table still reaches its base's fields and methods through its base pointer.
    ASSERT_EQ(derived->base, base);
    // The addresses are equal, so the lookup returns the base's own entry and not a copy. Index 0
    // is power, the only field Base describes.
    EXPECT_EQ(derived->findField("power"), &base->fields[0]);
    Derived d;
    derived->findMethod("Charge")->invoke(d, {});
    EXPECT_EQ(d.power, 2);
}

// The first case repeats both the name and the type, and the message expected is the one about the
// name; the one about the type appears only when the name is new.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassRegistryDuplicates,
    ::testing::Values(
        DuplicateCase{"the_same_class_again", [](ClassRegistry& r) { return r.add<Base>("Base"); },
                      "class 'Base' is registered already"},
        DuplicateCase{"another_class_under_its_name", [](ClassRegistry& r) { return r.add<Other>("Base"); },
                      "class 'Base' is registered already"},
        DuplicateCase{"the_class_under_another_name", [](ClassRegistry& r) { return r.add<Base>("Basis"); },
                      "class 'Basis': its type is registered already as 'Base'"},
        DuplicateCase{"a_derived_class_again",
                      [](ClassRegistry& r) { return r.addDerived<Derived, Base>("Derived"); },
                      "class 'Derived' is registered already"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ClassRegistryGroups, RegisteringAGroupAgainChangesNothingAndLogsNothing) {
    ClassRegistry registry;
    registerBuiltinClasses(registry);
    const ClassInfo* graphic = registry.find("Graphic");
    const ClassInfo* image = registry.find("Image");
    ASSERT_TRUE(graphic && image);
    LogCapture log;
    registerBuiltinClasses(registry);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(registry.find("Graphic"), graphic);
    EXPECT_EQ(registry.find("Image"), image);
    EXPECT_EQ(image->base, graphic);

    // A second registry must be filled as well. If the group were remembered once for the whole
    // program instead of per registry, the checks above would still pass and this one would fail.
    ClassRegistry fresh;
    registerBuiltinClasses(fresh);
    EXPECT_NE(fresh.find("Image"), nullptr) << "each registry takes the group on its own";
    EXPECT_NE(fresh.find("Image"), image);
}

}  // namespace
}  // namespace brindle
