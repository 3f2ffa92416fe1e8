/*
 * Checks in which order component hooks run as objects are created, loaded, activated, reparented
 * and destroyed, and what lookups and handles return along the way. Probe components append
 * "label.hook" entries to one shared log, and takeLog returns that log and empties it, so an
 * expectation covers just what ran since the last take. SetUp loads the scene "main" first; a test
 * then builds straight into that active scene, or assigns build and loads "other" to take the load
 * path. Time moves only when frames steps the engine.
 */
#include <gtest/gtest.h>

#include "probe.hpp"

namespace brindle::testing {
namespace {

using Log = std::vector<std::string>;

TEST_F(EngineTest, ObjectsAddedToAnActiveSceneWakeAtOnceAndStartBeforeTheirFirstUpdate) {
    GameObject& a = scene().createObject("a");
    a.addComponent<Probe>("a");
    // No frame has run yet, so both hooks must have been called inside addComponent; start is
    // still owed.
    EXPECT_EQ(takeLog(), (Log{"a.awake", "a.onEnable"}));
    frames(2);
    EXPECT_EQ(takeLog(), (Log{"a.start", "a.update", "a.update"}));
}

TEST_F(EngineTest, ALoadedTreeWakesParentsBeforeChildrenOnceEveryObjectExists) {
    // The builder installed by SetUp calls whatever build holds at that moment, so it has to be
    // assigned before loadNow.
    build = [](Scene& s) {
        GameObject& root = s.createObject("root");
        GameObject& child = s.createObject("child", &root.transform());
        GameObject& off = s.createObject("off", &root.transform());
        // Deactivated before its probe is added, so "off" appears in neither log.
        off.setActive(false);
        root.addComponent<Probe>("root");
        child.addComponent<Probe>("child");
        off.addComponent<Probe>("off");
        // A disabled component on an active object still gets awake, but no onEnable, and in the
        // frame below neither start nor update.
        child.addComponent<Probe>("child2").setEnabled(false);
    };
    engine.scenes().loadNow("other");
    EXPECT_EQ(takeLog(),
              (Log{"root.awake", "root.onEnable", "child.awake", "child.onEnable", "child2.awake"}));
    // Within a frame all pending starts come before the first update, so root.update follows
    // child.start and not root.start.
    frames(1);
    EXPECT_EQ(takeLog(), (Log{"root.start", "child.start", "root.update", "child.update"}));
}

// Looks objects up from awake, as a scene controller does, then hides one of them.
class Lookup : public Component {
  public:
    // Handed to GameObject::find at the end of awake; when empty, nothing is hidden.
    std::string hide;
    // The hook runs in the middle of loadNow, so its results are kept in fields for the test to
    // compare once the load has returned.
    GameObject* byName = nullptr;
    GameObject* byPath = nullptr;
    Probe* byType = nullptr;

  protected:
    void awake() override {
        callLog().push_back("lookup.awake");
        byName = GameObject::find("deep");
        byPath = GameObject::find("later/deep");
        byType = findObjectOfType<Probe>();
        if (GameObject* go = hide.empty() ? nullptr : GameObject::find(hide)) go->setActive(false);
    }
};

// A file whose first root looks up objects of later roots: "later/deep" (active) and "off"
// (inactive itself).
void buildLookupFile(Scene& s, Lookup*& lookup, std::string hide) {
    // The component is passed out through the reference because the test needs it after the load.
    lookup = &s.createObject("first").addComponent<Lookup>();
    // Must be set while the scene is still being built: awake reads it during the load, and after
    // loadNow it would be too late.
    lookup->hide = std::move(hide);
    GameObject& later = s.createObject("later");
    // As a child of "later", this object can be found both by its bare name and by its path.
    s.createObject("deep", &later.transform()).addComponent<Probe>("deep");
    GameObject& off = s.createObject("off");
    off.setActive(false);
    off.addComponent<Probe>("off");
}

TEST_F(EngineTest, AnAwakeOfALoadedSceneFindsActiveObjectsLaterInTheFileByNameAndType) {
    Lookup* lookup = nullptr;
    build = [&](Scene& s) { buildLookupFile(s, lookup, ""); };
    engine.scenes().loadNow("other");
    GameObject* deep = GameObject::find("later/deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(lookup->byName, deep);
    EXPECT_EQ(lookup->byPath, deep);
    EXPECT_EQ(lookup->byType, deep->getComponent<Probe>());  // not the inactive one of "off"
    // The hooks themselves still run root by root in file order.
    EXPECT_EQ(takeLog(), (Log{"lookup.awake", "deep.awake", "deep.onEnable"}));
}

TEST_F(EngineTest, AnAwakeOfALoadedSceneThatHidesALaterObjectKeepsItFromWaking) {
    Lookup* lookup = nullptr;
    build = [&](Scene& s) { buildLookupFile(s, lookup, "later"); };
    engine.scenes().loadNow("other");
    // GameObject::find skips inactive objects and "later" is hidden by now, so the test searches
    // the root list instead.
    Transform* later = nullptr;
    for (GameObject* root : scene().rootObjects())
        if (root->name() == "later") later = &root->transform();
    ASSERT_NE(later, nullptr);
    // Only "later" has its own flag cleared; "deep" is inactive solely through its parent.
    EXPECT_FALSE(later->gameObject().activeSelf());
    EXPECT_FALSE(later->child(0).gameObject().activeInHierarchy());
    EXPECT_EQ(takeLog(), (Log{"lookup.awake"}));
    // A further frame shows that the wake was dropped and not merely postponed.
    frames(1);
    EXPECT_EQ(takeLog(), (Log{}));
}

// One row of the table below: act changes the tree and expected lists the hooks that must have run
// by the time it returns. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct ActivationCase {
    const char* name;
    // Receives three active objects, each the parent of the next, with one Probe apiece.
    std::function<void(GameObject& root, GameObject& mid, GameObject& leaf)> act;
    Log expected;
};

class ActivationTest : public EngineTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, ActivationChangesCallHooksAtOnceInsideTheCall) {
    GameObject& root = scene().createObject("root");
    GameObject& mid = scene().createObject("mid", &root.transform());
    GameObject& leaf = scene().createObject("leaf", &mid.transform());
    root.addComponent<Probe>("root");
    mid.addComponent<Probe>("mid");
    leaf.addComponent<Probe>("leaf");
    // Drops the awake and onEnable entries of the setup, leaving only what act causes.
    takeLog();
    GetParam().act(root, mid, leaf);
    // No frame is stepped after act, so a hook put off until the next frame would be missing here.
    EXPECT_EQ(takeLog(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Nested, ActivationTest,
    ::testing::Values(ActivationCase{"deactivating_the_root_disables_parent_first",
                                     [](GameObject& r, GameObject&, GameObject&) { r.setActive(false); },
                                     {"root.onDisable", "mid.onDisable", "leaf.onDisable"}},
                      ActivationCase{"a_child_inactive_itself_stays_silent_when_its_parent_returns",
                                     [](GameObject& r, GameObject&, GameObject& l) {
                                         // The leaf logs its onDisable here, so switching the root
                                         // off adds only root and mid. When the root returns, the
                                         // leaf's own flag is still false and it stays silent.
                                         l.setActive(false);
                                         r.setActive(false);
                                         r.setActive(true);
                                     },
                                     {"leaf.onDisable", "root.onDisable", "mid.onDisable", "root.onEnable",
                                      "mid.onEnable"}},
                      ActivationCase{"activating_an_already_active_object_does_nothing",
                                     [](GameObject& r, GameObject&, GameObject&) { r.setActive(true); },
                                     {}},
                      ActivationCase{"reparenting_under_an_inactive_object_disables",
                                     [](GameObject& r, GameObject& m, GameObject& l) {
                                         // Takes the leaf down with it. Moving the leaf under the
                                         // active root enables it, and moving it back disables it
                                         // again; mid logs once because its own state changes
                                         // once.
                                         m.setActive(false);
                                         l.transform().setParent(&r.transform());
                                         l.transform().setParent(&m.transform());
                                     },
                                     {"mid.onDisable", "leaf.onDisable", "leaf.onEnable", "leaf.onDisable"}},
                      ActivationCase{"disabling_a_component_only_calls_its_own_hook",
                                     [](GameObject&, GameObject& m, GameObject&) {
                                         // The object stays active while its component is toggled,
                                         // so the leaf below it logs nothing.
                                         m.getComponent<Probe>()->setEnabled(false);
                                         m.getComponent<Probe>()->setEnabled(true);
                                     },
                                     {"mid.onDisable", "mid.onEnable"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EngineTest, AComponentFirstEnabledUnderAnInactiveParentWakesWhenTheParentDoes) {
    GameObject& root = scene().createObject("root");
    // The parent is switched off first, so adding the probe below cannot wake it.
    root.setActive(false);
    GameObject& child = scene().createObject("child", &root.transform());
    child.addComponent<Probe>("c");
    EXPECT_TRUE(takeLog().empty());
    EXPECT_FALSE(child.activeInHierarchy());
    // The first time the child becomes active it gets awake as well as onEnable; later activations
    // bring onEnable alone.
    root.setActive(true);
    EXPECT_EQ(takeLog(), (Log{"c.awake", "c.onEnable"}));
    EXPECT_TRUE(child.activeInHierarchy());
}

class SelfDeactivator : public Component {
  public:
    Ref<GameObject> other;

  protected:
    void onEnable() override {
        // A hook that changes the tree mid-walk: the sibling's own hooks must see the final state.
        if (other) other->setActive(false);
    }
};

TEST_F(EngineTest, AHookThatDeactivatesALaterObjectIsNotUndoneByTheOngoingWalk) {
    GameObject& root = scene().createObject("root");
    GameObject& a = scene().createObject("a", &root.transform());
    // Created after a, so the activation walk reaches a first and a's hook can still affect b.
    GameObject& b = scene().createObject("b", &root.transform());
    b.addComponent<Probe>("b");
    root.setActive(false);
    // The root is inactive, so onEnable has not run yet and there is time to set other. In an
    // active tree the hook would run inside addComponent, with other still empty.
    a.addComponent<SelfDeactivator>().other = &b;
    takeLog();
    root.setActive(true);
    EXPECT_FALSE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    // b was already inactive through the root and is switched off before the walk reaches it, so
    // it gets neither onEnable nor a matching onDisable.
    EXPECT_EQ(takeLog(), (Log{}));
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadNull) {
    GameObject& a = scene().createObject("a");
    GameObject& child = scene().createObject("child", &a.transform());
    a.addComponent<Probe>("a");
    child.addComponent<Probe>("child");
    // Handles to the object, to its child and to a component, since destroying a must clear all
    // three kinds.
    Ref<GameObject> ra = &a, rc = &child;
    Ref<Probe> rp = a.getComponent<Probe>();
    frames(1);
    takeLog();
    destroy(a);
    EXPECT_TRUE(ra);  // still there until the frame ends
    EXPECT_TRUE(GameObject::find("a"));
    EXPECT_TRUE(takeLog().empty());
    frames(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rp);
    // The doomed objects still get their update in this last frame. Teardown then goes parent
    // before child, with onDisable directly ahead of onDestroy on each.
    EXPECT_EQ(takeLog(), (Log{"a.update", "child.update", "a.onDisable", "a.onDestroy", "child.onDisable",
                              "child.onDestroy"}));
    EXPECT_EQ(GameObject::find("a"), nullptr);
}

TEST_F(EngineTest, ADestroyedComponentLeavesItsObjectAtTheEndOfTheFrame) {
    GameObject& a = scene().createObject("a");
    Probe& p = a.addComponent<Probe>("p");
    Ref<Probe> rp = &p;
    destroy(p);
    // Like an object, a component can still be found until the frame ends.
    EXPECT_TRUE(a.getComponent<Probe>());
    frames(1);
    EXPECT_FALSE(rp);
    EXPECT_EQ(a.getComponent<Probe>(), nullptr);
    EXPECT_EQ(a.components().size(), 1u);  // the transform
}

TEST_F(EngineTest, OldHandlesDoNotResolveToANewObjectInTheSameSlot) {
    Ref<GameObject> old = &scene().createObject("a");
    destroy(old.get());
    frames(1);
    GameObject& fresh = scene().createObject("b");
    // Makes sure the slot really was reused; otherwise the next check would prove nothing, because
    // an equal index alone must not make the old handle resolve.
    EXPECT_EQ(old.id().index, fresh.id().index);
    EXPECT_FALSE(old);
}

TEST_F(EngineTest, FindersSeeActiveObjectsUnlessAskedForInactiveOnes) {
    GameObject& root = scene().createObject("root");
    GameObject& hidden = scene().createObject("hidden", &root.transform());
    hidden.addComponent<Probe>("h");
    hidden.setActive(false);
    EXPECT_EQ(GameObject::find("hidden"), nullptr);
    EXPECT_EQ(GameObject::find("root/hidden"), nullptr);
    EXPECT_EQ(findObjectOfType<Probe>(), nullptr);
    // The flag widens the search to inactive objects, here and in getComponentsInChildren.
    EXPECT_EQ(findObjectOfType<Probe>(true), hidden.getComponent<Probe>());
    EXPECT_EQ(root.getComponentsInChildren<Probe>().size(), 0u);
    EXPECT_EQ(root.getComponentsInChildren<Probe>(true).size(), 1u);
    // The same name and path now succeed, so the earlier nulls came from inactivity and not from a
    // wrong path.
    hidden.setActive(true);
    EXPECT_EQ(GameObject::find("root/hidden"), &hidden);
    EXPECT_EQ(GameObject::find("hidden"), &hidden);
}

}  // namespace
}  // namespace brindle::testing
