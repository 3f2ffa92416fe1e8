/*
 * Creates each listed component class through a ClassRegistry and passes JSON values through its
 * reflected fields, base class fields included. A fake context takes the place of loader and
 * saver: it finds objects in the current scene and makes assets on request. For each field the
 * test writes the current value, reads it back, then tries the candidates from changedValues until
 * one alters what is written. The object that references point to has to be in the scene before
 * that loop starts, because references are resolved against the live scene.
 */
#include "platform/builtin_classes.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/animator_controller.hpp"
#include "platform/audio_clip.hpp"
#include "platform/class_registry.hpp"
#include "platform/font.hpp"
#include "platform/material.hpp"
#include "platform/mesh.hpp"
#include "platform/sprite.hpp"
#include "scene_fixture.hpp"

namespace brindle {
namespace {

const char* kBuiltinClassNames[] = {"Camera",      "MeshRenderer",   "SkinnedMeshRenderer",
                                    "MeshFilter",  "BoxCollider",    "MeshCollider",
                                    "AudioSource", "AudioListener",  "Animation",
                                    "Animator",    "Canvas",         "RectTransform",
                                    "Text",        "Image",          "RawImage",
                                    "Button",      "GridLayoutGroup"};

// Objects by name in the current scene, classes from `classes`, assets of every kind made on
// request ("asset").
class FakeContext final : public LoadContext, public SaveContext {
  public:
    explicit FakeContext(const ClassRegistry& classes) : classes_(classes) {}
    GameObject* resolveObject(std::string_view path) override { return GameObject::find(path); }
    // The walk climbs from the component's own class through `base`, so the name of a base class
    // matches a derived component too. The first match in component order wins, and null means
    // that nothing matched.
    Component* resolveComponent(GameObject& object, std::string_view typeName) override {
        for (auto& c : object.components())
            for (const ClassInfo* info = classes_.findFor(*c); info; info = info->base)
                if (info->name == typeName) return c.get();
        return nullptr;
    }
    // Null stands both for a class the registry does not know and for a method that the class
    // lacks.
    const MethodInfo* resolveMethod(const Component& target, std::string_view method) override {
        const ClassInfo* info = classes_.findFor(target);
        return info ? info->findMethod(method) : nullptr;
    }
    std::shared_ptr<Asset> loadAsset(std::type_index type, const nlohmann::json& value,
                                     std::string& error) override {
        // Other values, numbers and null included, fail with an error text. That is how an asset
        // field turns down a candidate meant for another kind of field.
        if (value != "asset") {
            error = "only \"asset\" is known";
            return nullptr;
        }
        auto texture = makeAsset<Texture2D>(2, 2);
        // Texture and Texture2D map to the same object, so a field of the base type still gets a
        // concrete texture. The map is built anew on each call, so two loads never share an asset.
        std::map<std::type_index, std::shared_ptr<Asset>> made = {
            {typeid(Texture), texture},
            {typeid(Texture2D), texture},
            {typeid(RenderTexture), makeAsset<RenderTexture>(4, 4)},
            {typeid(Material), makeAsset<Material>("Unlit/Texture")},
            {typeid(Mesh), makeAsset<Mesh>()},
            {typeid(AudioClip), AudioClip::makeSilent("clip", 1)},
            {typeid(AnimationClip), makeAsset<AnimationClip>()},
            {typeid(AnimatorController), makeAsset<AnimatorController>()},
            {typeid(Sprite), Sprite::create(texture)},
            {typeid(Font), makeAsset<Font>("Sans", "")},
        };
        auto it = made.find(type);
        if (it == made.end()) error = std::string("no fake asset of type ") + type.name();
        return it == made.end() ? nullptr : it->second;
    }
    nlohmann::json objectRef(const GameObject* object) override { return object->name(); }
    // Every asset is written as the same string, so replacing one asset with another does not show
    // in the JSON. Only going between null and an asset does.
    nlohmann::json assetRef(const std::shared_ptr<Asset>& asset) override {
        return asset ? nlohmann::json("asset") : nlohmann::json(nullptr);
    }
    std::string componentTypeName(const Component& c) override { return classes_.findFor(c)->name; }

  private:
    const ClassRegistry& classes_;
};

// Values unlike `current`, in the order to try them.
std::vector<nlohmann::json> changedValues(const nlohmann::json& current) {
    using nlohmann::json;
    if (current.is_boolean()) return {!current.get<bool>()};
    // This has to come before is_number, which is true for integers as well and would offer them
    // fractions.
    if (current.is_number_integer()) return {current.get<int>() + 1};
    // Two candidates cover a field with a range: if one limited to 0..1 starts at 1 and clamps 1.5
    // back to 1, the second candidate, 0.5, still counts as a change.
    if (current.is_number()) return {current.get<float>() + 0.5f, current.get<float>() * 0.5f};
    // A field that accepts only certain names refuses the free text. The numbers follow for fields
    // that take those, and there are two because one may equal the current value.
    if (current.is_string()) return {"changed text", 1, 0};
    if (current.is_null()) return {"asset", "Target"};
    // An empty list does not show its element type, so an asset, an object name and a listener
    // entry are tried in turn. The listener entry works only if "Target" carries an AudioSource.
    if (current.is_array() && current.empty())
        return {json::array({"asset"}), json::array({"Target"}),
                json::array({{{"target", "Target"}, {"component", "AudioSource"}, {"method", "Play"}}})};
    if (current.is_array()) {
        // The elements have to be numbers, as get<float> throws on anything else. A step of 0.25
        // is exact in binary, so 0.5 becomes exactly 0.75.
        json changed = current;
        for (auto& v : changed) v = v.get<float>() + 0.25f;
        return {changed};
    }
    return {};
}

using BuiltinClasses = testing::SceneFixture;

TEST_F(BuiltinClasses, EveryClassIsMadeByNameAndEachFieldReadsBackWhatWasWritten) {
    ClassRegistry classes;
    registerBuiltinClasses(classes);
    GameObject* holder = nullptr;
    load([&](Scene& s) {
        auto& target = s.createObject("Target");
        target.addComponent(classes.find("Image")->create());
        target.addComponent(classes.find("AudioSource")->create());
        holder = &s.createObject("Holder");
    });
    FakeContext ctx(classes);
    int fieldsChecked = 0;
    for (const char* name : kBuiltinClassNames) {
        SCOPED_TRACE(name);
        const ClassInfo* info = classes.find(name);
        ASSERT_TRUE(info && info->create);
        Component& c = holder->addComponent(info->create());
        EXPECT_EQ(classes.findFor(c), info);
        // Fields of a shared base class are checked again for each class that inherits them, and
        // counted each time.
        for (const ClassInfo* level = info; level; level = level->base)
            for (const FieldInfo& field : level->fields) {
                SCOPED_TRACE(field.name);
                ++fieldsChecked;
                nlohmann::json original = field.write(c, ctx);
                EXPECT_EQ(field.read(c, original, ctx), "");
                EXPECT_EQ(field.write(c, ctx), original) << "the current value reads back";
                bool changed = false;
                for (const nlohmann::json& candidate : changedValues(original)) {
                    if (!field.read(c, candidate, ctx).empty()) continue;
                    nlohmann::json written = field.write(c, ctx);
                    // A candidate can be accepted and still change nothing, for example when it is
                    // clamped to the old value, so the next one gets its turn.
                    if (written == original) continue;
                    // The written form is read back rather than the candidate, since the two may
                    // differ: a field may take a number and write a name.
                    EXPECT_EQ(field.read(c, written, ctx), "");
                    EXPECT_EQ(field.write(c, ctx), written);
                    changed = true;
                    break;
                }
                EXPECT_TRUE(changed) << "no other value took, from " << original.dump();
            }
    }
    // The fixed total makes the test fail when a field is added to or dropped from a class, which
    // the loop alone would not notice.
    EXPECT_EQ(fieldsChecked, 87) << "every field of every class, base class fields included";
}

}  // namespace
}  // namespace brindle
