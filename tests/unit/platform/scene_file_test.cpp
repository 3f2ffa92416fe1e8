/*
 * Feeds JSON scene documents to SceneFileLoader and checks the objects, references and event
 * bindings that result, the errors for bad input, and the way back through saveObject and
 * instantiate. Loads are bracketed by beginBuilding and activateLoaded, so objects become active
 * only after the whole document has been read. Prefabs and scene files come from an in-memory
 * source, and the class registry is handed over explicitly, which lets tests give the loader, the
 * saver and the process different tables.
 */
#include "platform/scene_file.hpp"

#include <gtest/gtest.h>

#include "probe.hpp"

namespace brindle::testing {
namespace {

using json = nlohmann::json;

// Holds one field of each kind the tests load: object and component references, a list, a number,
// a vector and an event.
struct Pointer : Component {
    Ref<GameObject> target;
    Ref<Pointer> peer;
    std::vector<std::string> words;
    int count = 0;
    Vec3 offset;
    Event onFire;
    // This and gotObject only record calls; they are not listed in describe, so a document cannot
    // set them.
    std::string got;
    GameObject* gotObject = nullptr;
    // The three methods cover the argument forms a binding can have here: a string, an object and
    // none.
    void Say(std::string w) { got = w; }
    void Pick(GameObject* g) { gotObject = g; }
    void Bump() { ++count; }
    // Ties the names used in documents to members; a field or method not named here is refused at
    // load. Registering the class is enough to apply it, whereas Twin below has no describe and
    // starts with an empty table.
    static void describe(ClassBuilder<Pointer>& c) {
        c.field("target", &Pointer::target)
            .field("peer", &Pointer::peer)
            .field("words", &Pointer::words)
            .field("count", &Pointer::count)
            .field("offset", &Pointer::offset)
            .field("onFire", &Pointer::onFire)
            .method("Say", &Pointer::Say)
            .method("Pick", &Pointer::Pick)
            .method("Bump", &Pointer::Bump);
    }
};

struct MemorySource : AssetSource {
    std::map<std::string, std::string> files;
    std::optional<std::vector<uint8_t>> readBytes(const std::string& p) override {
        auto it = files.find(p);
        // An unknown path yields no bytes, which the loader turns into its "not found" error.
        if (it == files.end()) return std::nullopt;
        return std::vector<uint8_t>(it->second.begin(), it->second.end());
    }
    std::string describe() const override { return "memory"; }
};

class SceneFileTest : public EngineTest {
  protected:
    ClassRegistry classes;
    AssetDatabase assets;
    MemorySource source;
    // Members are initialised in order of declaration, so the three it is built from have to stand
    // above it.
    SceneFileLoader loader{classes, assets, source};

    void SetUp() override {
        classes.add<Pointer>("Pointer");
        EngineTest::SetUp();
    }
    Result<std::vector<GameObject*>> load(const std::string& text) { return loadThrough(loader, text); }
    Result<std::vector<GameObject*>> loadThrough(SceneFileLoader& through, const std::string& text) {
        scene().beginBuilding();
        // Malformed JSON would throw here, before the loader sees it, so this helper suits
        // well-formed documents only. "test.json" is the name that errors must repeat.
        auto r = through.loadScene(scene(), json::parse(text), "test.json");
        // Runs after a failed load too, so that the scene does not stay in its building state for
        // the next one.
        scene().activateLoaded();
        return r;
    }
};

TEST_F(SceneFileTest, FieldsReferencesAndBindingsAreFilledOnceEveryObjectExists) {
    // "a" refers to "b/c" and "b", which come later in the text, so its references cannot be
    // resolved while it is being read. "peer" gives an object path although the field holds a
    // component; the Pointer on that object is meant.
    auto r = load(R"({"objects": [
      {"name": "a", "position": [1, 2, 3], "components": [{"type": "Pointer", "fields": {
          "target": "b/c", "peer": "b", "words": ["x", "y"], "count": 3, "offset": [0, 1, 0],
          "onFire": [{"target": "b", "component": "Pointer", "method": "Say", "arg": "hi"},
                     {"target": "b", "component": "Pointer", "method": "Pick", "arg": {"object": "a"}},
                     {"target": "a", "component": "Pointer", "method": "Bump"}]}}]},
      {"name": "b", "active": false, "components": [{"type": "Pointer"}],
       "children": [{"name": "c", "tag": "MainCamera", "layer": 5}]}]})");
    ASSERT_TRUE(r.ok()) << r.error().message;
    GameObject* a = GameObject::find("a");
    ASSERT_TRUE(a);
    auto* p = a->getComponent<Pointer>();
    EXPECT_EQ(p->target->name(), "c");
    EXPECT_EQ(p->target->tag(), "MainCamera");
    EXPECT_EQ(p->target->layer(), 5);
    EXPECT_EQ(p->words, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(a->transform().localPosition(), (Vec3{1, 2, 3}));
    // Unlike GameObject::find, a reference in a document also reaches an inactive object.
    EXPECT_FALSE(p->peer->gameObject().activeSelf());
    // Runs the three bindings: Say and Pick act on b although it is inactive, and Bump takes a's
    // count from the loaded 3 to 4.
    p->onFire.invoke();
    EXPECT_EQ(p->peer->got, "hi");
    EXPECT_EQ(p->peer->gotObject, a);
    EXPECT_EQ(p->count, 4);
}

struct BadCase {
    const char* name;
    const char* text;
    // A part of the expected message, enough to pin the place and the problem without fixing the
    // whole wording.
    const char* mustMention;
};

class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneFileErrors, ErrorsNameTheFileTheObjectPathAndTheProblem) {
    auto r = load(GetParam().text);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("test.json"), std::string::npos) << r.error().message;
    EXPECT_NE(r.error().message.find(GetParam().mustMention), std::string::npos) << r.error().message;
}

// Each document contains a single mistake. Nested objects are named by their full path: q below p
// is reported as 'p/q'.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadCase{
            "unknown_field",
            R"({"objects":[{"name":"p","children":[{"name":"q","components":[{"type":"Pointer","fields":{"nope":1}}]}]}]})",
            "object 'p/q': component 'Pointer': unknown field 'nope'"},
        BadCase{"wrong_type",
                R"({"objects":[{"name":"p","components":[{"type":"Pointer","fields":{"count":"3"}}]}]})",
                "field 'count': expected a whole number"},
        BadCase{"dangling_reference",
                R"({"objects":[{"name":"p","components":[{"type":"Pointer","fields":{"target":"ghost"}}]}]})",
                "no object at path 'ghost'"},
        BadCase{"unknown_class", R"({"objects":[{"name":"p","components":[{"type":"Nothing"}]}]})",
                "component 'Nothing': unknown component class"},
        BadCase{
            "unknown_method",
            R"({"objects":[{"name":"p","components":[{"type":"Pointer","fields":{"onFire":[{"target":"p","component":"Pointer","method":"Fly"}]}}]}]})",
            "no bindable method 'Fly'"},
        BadCase{"unknown_member", R"({"objects":[{"name":"p","colour":1}]})", "unknown member 'colour'"},
        BadCase{"missing_prefab", R"({"objects":[{"prefab":"none.json"}]})", "prefab 'none.json' not found"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SceneFileTest, PrefabInstancesResolveTheirOwnPathsAndTakeOverrides) {
    // The path is written with the prefab's own root name, "Hero", although both instances below
    // are renamed.
    source.files["hero.json"] =
        R"({"objects":[{"name":"Hero","components":[{"type":"Pointer","fields":{"target":"Hero/Hat","count":1}}],
        "children":[{"name":"Hat"}]}]})";
    // Includes itself as a child, so expanding it without a check would never end.
    source.files["loop.json"] = R"({"objects":[{"name":"L","children":[{"prefab":"loop.json"}]}]})";
    // The override replaces the prefab's count of 1 with 7 and adds a peer. Its path "Second"
    // names an object of the outer scene, not one inside the prefab.
    auto r = load(R"({"objects":[{"prefab":"hero.json","name":"First","position":[2,0,0],
        "overrides":[{"type":"Pointer","fields":{"count":7,"peer":"Second"}}]},
        {"prefab":"hero.json","name":"Second"}]})");
    ASSERT_TRUE(r.ok()) << r.error().message;
    auto* first = GameObject::find("First")->getComponent<Pointer>();
    auto* second = GameObject::find("Second")->getComponent<Pointer>();
    EXPECT_EQ(first->count, 7);
    // Keeps the prefab's value, so the override on the first instance did not leak into the shared
    // definition.
    EXPECT_EQ(second->count, 1);
    // "Hero/Hat" has become First/Hat here and Second/Hat below: each instance points to its own
    // child.
    EXPECT_EQ(first->target.get(), GameObject::find("First/Hat"));
    EXPECT_EQ(second->target.get(), GameObject::find("Second/Hat"));
    EXPECT_EQ(first->peer.get(), second);
    auto bad = load(R"({"objects":[{"prefab":"loop.json"}]})");
    EXPECT_NE(bad.error().message.find("includes itself"), std::string::npos) << bad.error().message;
}

TEST_F(SceneFileTest, ACopyPointsIntoItselfInsideAndKeepsOutsideReferences) {
    // The two references differ on purpose: target lies inside the tree to be copied and peer
    // outside it.
    auto r = load(R"({"objects":[{"name":"outside"},
        {"name":"orig","components":[{"type":"Pointer","fields":{"target":"orig/kid","peer":"outside2","count":2}}],
         "children":[{"name":"kid"}]},
        {"name":"outside2","components":[{"type":"Pointer"}]}]})");
    ASSERT_TRUE(r.ok()) << r.error().message;
    GameObject* orig = GameObject::find("orig");
    GameObject* parent = GameObject::find("outside");
    takeLog();
    GameObject* copy = instantiate(classes, *orig, &parent->transform());
    ASSERT_TRUE(copy);
    auto* p = copy->getComponent<Pointer>();
    EXPECT_EQ(p->count, 2);
    // The original's target was its own child, so the copy's must be the copy's child.
    EXPECT_EQ(p->target.get(), &copy->transform().child(0).gameObject());
    EXPECT_NE(p->target.get(), GameObject::find("orig/kid"));
    // Nothing in the copied tree corresponds to this object, so the copy shares the reference with
    // the original.
    EXPECT_EQ(p->peer.get(), GameObject::find("outside2")->getComponent<Pointer>());
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_F(SceneFileTest, APressCallsTheMethodsFoundAtLoadAndSkipsTargetsThatAreGone) {
    // Held by pointer so that the test can end the registry's life before the event is fired.
    auto own = std::make_unique<ClassRegistry>();
    own->add<Pointer>("Pointer");
    SceneFileLoader ownLoader(*own, assets, source);
    auto r = loadThrough(ownLoader, R"({"objects": [
      {"name": "a", "components": [{"type": "Pointer", "fields": {"onFire": [
          {"target": "b", "component": "Pointer", "method": "Say", "arg": "hi"},
          {"target": "a", "component": "Pointer", "method": "Bump"}]}}]},
      {"name": "b", "components": [{"type": "Pointer"}]}]})");
    ASSERT_TRUE(r.ok()) << r.error().message;
    own.reset();  // nothing is left to look a method up in
    auto* a = GameObject::find("a")->getComponent<Pointer>();
    a->onFire.invoke();
    EXPECT_EQ(GameObject::find("b")->getComponent<Pointer>()->got, "hi");
    EXPECT_EQ(a->count, 1);
    destroy(GameObject::find("b"));
    // Destruction takes effect at the end of a frame; without this step b would still be there to
    // receive the call.
    frames(1);
    a->onFire.invoke();
    // The dead binding comes first in the list, so going from 1 to 2 shows that skipping it does
    // not stop the ones after it.
    EXPECT_EQ(a->count, 2) << "the binding whose target is left still runs";
}

// Twin's table differs between the process registry and the loader's own one.
struct Twin : Component {
    int count = 0;
    void Bump() { ++count; }
};
struct ProcessOnly : Component {};

void addProcessClasses(ClassRegistry& registry) {
    registry.add<Pointer>("Pointer");
    registry.add<ProcessOnly>("ProcessOnly");
    ClassInfo* twin = registry.add<Twin>("Twin");
    // A failed ASSERT returns from this function only, which keeps the null pointer from being
    // dereferenced below.
    ASSERT_TRUE(twin);
    // Fills the table by hand for this registry alone, so the same class can have fields in one
    // registry and none in another.
    ClassBuilder<Twin>(*twin).field("count", &Twin::count).method("Bump", &Twin::Bump);
}

TEST_F(SceneFileTest, ALoaderAndTheSaverUseTheRegistryTheyAreGivenNotTheProcessOne) {
    ClassRegistry::instance().addGroup(addProcessClasses);
    classes.add<Twin>("Twin");  // without fields or methods
    SceneFileLoader processLoader(ClassRegistry::instance(), assets, source);
    // Each text must load with the process registry and fail with the fixture's own, so the error
    // can only come from the choice of registry and not from the document.
    struct Case {
        const char* text;
        const char* errorWithOwnRegistry;
    };
    const Case cases[] = {
        {R"({"objects":[{"name":"t","components":[{"type":"ProcessOnly"}]}]})",
         "component 'ProcessOnly': unknown component class"},
        {R"({"objects":[{"name":"t","components":[{"type":"Twin","fields":{"count":2}}]}]})",
         "unknown field 'count'"},
        {R"({"objects":[{"name":"t","components":[{"type":"Twin"},
            {"type":"Pointer","fields":{"onFire":[{"target":"t","component":"Twin","method":"Bump"}]}}]}]})",
         "no bindable method 'Bump'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto process = loadThrough(processLoader, c.text);
        EXPECT_TRUE(process.ok()) << process.error().message;
        auto own = load(c.text);
        EXPECT_NE(own.error().message.find(c.errorWithOwnRegistry), std::string::npos) << own.error().message;
    }

    auto r = loadThrough(processLoader, R"({"objects":[{"name":"saved","components":[
        {"type":"Twin","fields":{"count":2}}]}]})");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const GameObject& saved = *r.value().front();
    // The same object is saved twice. The process registry knows count and writes 2; in the other
    // one Twin has no fields, so the saver leaves out "fields" altogether.
    EXPECT_EQ(saveObject(ClassRegistry::instance(), saved)["components"][0]["fields"]["count"], 2);
    EXPECT_FALSE(saveObject(classes, saved)["components"][0].contains("fields"));
}

// Documents from outside: each of these once aborted the process, overflowed the stack or was
// taken with a wrong value. Every one is an error naming the file, and the load returns.
TEST_F(SceneFileTest, HostileDocumentsAreRefusedWithAnError) {
    // Used by two rows below: once for the bad name itself, once for an override whose path is not
    // a string.
    source.files["badname.json"] = R"({"objects":[{"name":5}]})";
    // Brackets that match, so the text is well-formed JSON and only its depth of 100000 is at
    // fault.
    const std::string deepArrays = std::string(100000, '[') + std::string(100000, ']');
    // The large numbers would look valid if cut to 32 bits: 4294967297 is 2^32 + 1 and would
    // become 1, -4294967296 would become 0, and 18446744073709551615 would become -1. The text is
    // a std::string because one row is put together at run time.
    const struct {
        std::string text;
        std::string mustMention;
    } cases[] = {
        {R"({"objects":[{"name":5}]})", "scene.json: object 'GameObject': \"name\" must be a string"},
        // The error names the file the object is written in.
        {R"({"objects":[{"prefab":"badname.json"}]})", "badname.json: object 'GameObject': \"name\" must be"},
        {R"({"objects":[{"name":"p","layer":4294967297}]})",
         "scene.json: object 'p': \"layer\" must be a whole number from 0 to 31"},
        {R"({"objects":[{"name":"p","layer":-4294967296}]})",
         "\"layer\" must be a whole number from 0 to 31"},
        {R"({"objects":[{"name":"p","components":[{"type":"Pointer","fields":{"count":4294967297}}]}]})",
         "field 'count': expected a number in range"},
        {R"({"objects":[{"name":"p","components":[{"type":"Pointer","fields":{"count":18446744073709551615}}]}]})",
         "field 'count': expected a number in range"},
        {R"({"objects":[{"prefab":"badname.json","overrides":[{"path":5,"type":"Pointer","fields":{}}]}]})",
         "an override needs"},
        {R"({"objects":[{"name":"p","components":[{"type":"Pointer","fields":{"words":)" + deepArrays +
             "}}]}]}",
         "nests deeper than 20016 levels"},
    };
    for (const auto& c : cases) {
        source.files["scene.json"] = c.text;
        scene().beginBuilding();
        // Goes through the source by file name, so the loader does the parsing itself and has to
        // survive the deep text; the load helper would parse it beforehand.
        auto r = loader.loadSceneFile(scene(), "scene.json");
        scene().activateLoaded();
        ASSERT_FALSE(r.ok()) << c.mustMention;
        EXPECT_NE(r.error().message.find(c.mustMention), std::string::npos) << r.error().message;
        // Keeps errors short: the deeply nested document alone has over 200000 characters, and a
        // message must not quote it whole.
        EXPECT_LT(r.error().message.size(), 1000u) << r.error().message.substr(0, 1000);
    }
}

// Builds a single chain of nested objects. For depth 2 the result is
// {"objects":[{"name":"n","children":[{"name":"n","children":[]}]}]}, so the innermost object
// carries an empty list.
std::string childrenChain(size_t depth) {
    std::string text = R"({"objects":[)";
    for (size_t i = 0; i < depth; ++i) text += R"({"name":"n","children":[)";
    for (size_t i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// A chain as deep as a file may nest loads, is saved and copied; one level more is an error.
TEST_F(SceneFileTest, ADeepChildrenChainLoadsSavesAndCopiesAndADeeperOneIsRefused) {
    const size_t depth = SceneFileLoader::kMaxObjectDepth;
    auto r = load(childrenChain(depth));
    ASSERT_TRUE(r.ok()) << r.error().message.substr(0, 500);
    ASSERT_EQ(r.value().size(), 1u);
    size_t levels = 1;
    // Follows the chain in a loop, with the root already counted as level 1, so the test itself
    // does not recurse thousands of levels deep.
    for (const Transform* t = &r.value()[0]->transform(); !t->children().empty(); t = t->children()[0])
        ++levels;
    EXPECT_EQ(levels, depth);

    json saved = saveObject(classes, *r.value()[0]);
    size_t savedLevels = 1;
    // Ends at the first object without "children", so it relies on the saver omitting that member
    // for a leaf; an empty array would be indexed at 0.
    for (const json* o = &saved; o->contains("children"); o = &(*o)["children"][0]) ++savedLevels;
    EXPECT_EQ(savedLevels, depth);
    // Copying has to cope with the same depth as loading and saving.
    EXPECT_TRUE(instantiate(classes, *r.value()[0]));

    auto deeper = load(childrenChain(depth + 1));
    ASSERT_FALSE(deeper.ok());
    // The limit is spelled out in this text while depth comes from kMaxObjectDepth, so changing
    // the constant means changing the number here as well.
    EXPECT_NE(deeper.error().message.find("children nest deeper than 10000 objects"), std::string::npos)
        << deeper.error().message.substr(0, 500);
}

}  // namespace
}  // namespace brindle::testing
