/*
 * Drives the gallery from saved files to the screen: listing, showing, and deleting entries. Each
 * test writes pictures and mappings into the fixture's data folder, loads the scene, and opens the
 * gallery so that the list is built; only then do entries exist to be shown or deleted. An entry's
 * name carries its picture file and its list index, and showing and deleting both start from that
 * name. The choice for deletion travels through the settings, so it is shared state between
 * choosing and Deletemap.
 */
#include "colouring/gallery_save.hpp"

#include <gtest/gtest.h>

#include "colouring_scene_fixture.hpp"

namespace brindle::testing {
namespace {

using GallerySaveTest = ColouringSceneTest;

// Saves of one second of the file system's clock: their order comes from the save numbers.
TEST_F(GallerySaveTest, PicturesAreListedNewestFirstAndNamedByFileAndIndexWhateverTheUnlock) {
    // The numbers cross from one digit to two on purpose: compared as text, "10" and "11" would
    // come before "9", and the order expected below would not hold.
    saveToGallery(9, "Cat_Unlock");
    saveToGallery(10, "Dog");
    saveToGallery(11, "Cat");
    load();
    openGallery();
    // The children run oldest first, while the number at the end of a name counts from the newest.
    // It is the index into nameObject and texObject, so "9_Cat_.jpg_2" belongs to element 2 of
    // both.
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"9_Cat_.jpg_2", "10_Dog_.jpg_1", "11_Cat_.jpg_0"}));
    EXPECT_EQ(gallery->nameObject, (std::vector<std::string>{"11_Cat_.jpg", "10_Dog_.jpg", "9_Cat_.jpg"}));
    ASSERT_EQ(gallery->texObject.size(), 3u);
    GameObject* oldest = entry("9_Cat_.jpg_2");
    ASSERT_TRUE(oldest);
    EXPECT_TRUE(oldest->activeSelf());
    auto* image = oldest->getComponent<ui::Image>();
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->texture(), gallery->texObject[2]);
    EXPECT_EQ(image->sprite()->rect(), (Rect{0, 0, 32, 16}));
    EXPECT_EQ(gallery->thumbTexPath, data + "/TexData/Gallery/");
}

TEST_F(GallerySaveTest, EachOpeningRebuildsTheListAndATemplateInsideTheListSurvivesIt) {
    saveToGallery(1, "Cat");
    load();
    // Puts the template among the children that a rebuild clears away, so it must be spared and
    // must not be taken for an entry.
    gallery->DummyImage->transform().setParent(gallery->ContentImage.get());
    openGallery();
    saveToGallery(2, "Dog");
    menu->ClosedGallery();
    openGallery();
    // Cat was index 0 at the first opening and is 1 now, because the newer Dog takes index 0. Had
    // the old entries stayed, Cat would appear twice.
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"EntryTemplate", "1_Cat_.jpg_1", "2_Dog_.jpg_0"}));
    EXPECT_FALSE(gallery->DummyImage->activeSelf());
}

TEST_F(GallerySaveTest, TheGalleryButtonIsUsableOnlyWhileTheListHoldsAnEntry) {
    const struct {
        int saves;
        bool enabled;
        uint8_t alpha;
    } cases[] = {{0, false, 100}, {1, true, 255}, {2, true, 255}};
    for (const auto& c : cases) {
        // The cases share one data folder, so the previous case's pictures have to go before the
        // next count is set up.
        std::filesystem::remove_all(data + "/TexData");
        for (int n = 0; n < c.saves; ++n) saveToGallery(n, "Cat");
        load();
        // The capture component sets the same button from its own rule 0.1 s after the start; a
        // child opens the gallery later than that.
        frames(12);
        // Set to the opposite of what is expected, so the check can pass only if opening the
        // gallery sets the button itself.
        galleryButton->getComponent<ui::Button>()->setEnabled(!c.enabled);
        audio->starts.clear();
        openGallery();
        EXPECT_EQ(galleryButton->getComponent<ui::Button>()->enabled(), c.enabled) << c.saves;
        EXPECT_EQ(galleryButton->getComponent<ui::Image>()->color().toColor32(),
                  (Color32{255, 255, 255, c.alpha}))
            << c.saves;
        // the menu's click, then the list's
        EXPECT_EQ(clicks(), 2) << c.saves;
    }
}

TEST_F(GallerySaveTest, APictureThatDoesNotDecodeOrIsNotOfTheGalleryShapeIsLeftOutWithoutAGap) {
    // The rejected number 2 lies between two good saves. If it used up an index, Cat would be
    // listed as 2 instead of 1. "2_Cow_.jpg" has a proper name but no image data; "holiday.jpg"
    // already fails by its name.
    saveToGallery(1, "Cat");
    saveToGallery(3, "Dog");
    ASSERT_TRUE(FileSystem::writeText(data + "/TexData/Gallery/2_Cow_.jpg", "not a picture"));
    ASSERT_TRUE(FileSystem::writeText(data + "/TexData/Gallery/holiday.jpg", "not a gallery picture"));
    load();
    openGallery();
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"1_Cat_.jpg_1", "3_Dog_.jpg_0"}));
    EXPECT_EQ(gallery->texObject.size(), 2u);
}

TEST_F(GallerySaveTest, ShowingAnEntryPutsItOnEveryHolderWhoseNameHoldsThePage) {
    // 40 by 20 differs from the fixture's default size, so the check of the texture below shows
    // that its size follows the picture.
    saveToGallery(4, "Cat_Unlock", {250, 10, 10, 255}, 40, 20);
    saveToGallery(5, "Dog");
    load();
    openGallery();
    GameObject* cat = entry("4_Cat_.jpg_1");
    ASSERT_TRUE(cat);
    figure(0).stop();  // opening the gallery played it
    // Pressed through the button instead of calling ReviewerMap, so both bound calls run: the
    // entry is shown and also chosen for deletion.
    cat->getComponent<ui::Button>()->press();

    EXPECT_FALSE(slots[0]->activeSelf());
    EXPECT_TRUE(slots[1]->activeSelf());
    EXPECT_FALSE(slots[3]->activeSelf());
    EXPECT_TRUE(slots[4]->activeSelf());
    EXPECT_EQ(slots[2]->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(slots[2]->transform().localRotation(), Quat{});
    const SavedTextureMeta saved = metaFor(4);
    for (int k = 0; k < kPages; ++k) {
        // The match is on part of the name, so "Cat" lights up pages 1 and 2. That is also why two
        // textures are expected after the loop, one for each holder shown.
        const bool matches = pages[static_cast<size_t>(k)].find("Cat") != std::string::npos;  // Cat, Catfish
        EXPECT_EQ(holder(k).gameObject().activeSelf(), matches) << pages[static_cast<size_t>(k)];
        const Material& m = *materials[static_cast<size_t>(k)];
        EXPECT_EQ(m.shaderName(), matches ? "Sample/Coloring3D" : "dobelSided") << k;
        if (!matches) continue;
        EXPECT_EQ(m.getMatrix("_UvPints").m, saved.uvPints.m);
        EXPECT_EQ(m.getMatrix("_RenderingViewMatrix").m, saved.renderingViewMatrix.m);
        EXPECT_EQ(m.getMatrix("_RenderingProjectMatrix").m, saved.renderingProjectMatrix.m);
        auto target = std::dynamic_pointer_cast<RenderTexture>(m.mainTexture());
        ASSERT_TRUE(target);
        EXPECT_EQ(target->width(), 40);
        EXPECT_EQ(target->height(), 20);
        EXPECT_EQ(target->depthBits(), 0);
        // A JPEG of one flat colour comes back within a few levels of it.
        const Color32 middle = target->memoryPixels()[10 * 40 + 20];
        // The sample is row 10, column 20 of the 40 by 20 picture, its middle.
        EXPECT_NEAR(middle.r, 250, 6);
        EXPECT_NEAR(middle.g, 10, 6);
        EXPECT_NEAR(middle.b, 10, 6);
    }
    EXPECT_EQ(gallery->shownTextures().size(), 2u);
    EXPECT_FALSE(figure(0).isPlaying("anim2"));
    // the entry's other button chose it for deletion
    EXPECT_EQ(engine.services().settings().getString("selectdeleteobject"), "4_Cat_.jpg_1");
}

TEST_F(GallerySaveTest, EachShowingReleasesTheRenderTexturesOfThePreviousOne) {
    saveToGallery(1, "Cat");
    saveToGallery(2, "Dog");
    load();
    openGallery();
    gallery->ReviewerMap(entry("1_Cat_.jpg_1"));
    // The copied pointers keep the texture objects alive past the second showing, so they can
    // still be asked whether they were released.
    std::vector<std::shared_ptr<RenderTexture>> first = gallery->shownTextures();
    ASSERT_EQ(first.size(), 2u);
    gallery->ReviewerMap(entry("2_Dog_.jpg_0"));
    for (const auto& t : first) EXPECT_FALSE(t->isCreated());
    // Dog matches a single page, so two textures give way to one, which hangs on material 3.
    ASSERT_EQ(gallery->shownTextures().size(), 1u);
    EXPECT_TRUE(gallery->shownTextures().front()->isCreated());
    EXPECT_EQ(materials[3]->mainTexture(), gallery->shownTextures().front());
}

TEST_F(GallerySaveTest, ShowingTheAstronautPlaysAnim2OnItsModel) {
    saveToGallery(0, "Astronaut_Unlock");
    load();
    openGallery();
    // Opening the gallery already played this animation; stopping it first means that a running
    // one afterwards comes from the showing.
    figure(0).stop();
    gallery->ReviewerMap(entry("0_Astronaut_.jpg_0"));
    EXPECT_TRUE(figure(0).isPlaying("anim2"));
    EXPECT_TRUE(holder(0).gameObject().activeSelf());
    EXPECT_FALSE(holder(1).gameObject().activeSelf());
}

TEST_F(GallerySaveTest, AnEntryWhoseMappingFileIsMissingOrUnreadableIsNotShownAndTheViewStays) {
    // The three cases fail at different stages: no file to read, text that breaks off before it is
    // valid JSON, and valid JSON whose matrices have no elements.
    const struct {
        const char* what;
        const char* mapping;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"not JSON", "{\"uvPints\":"},
        {"a matrix short", R"({"uvPints":{},"renderingViewMatrix":{},"renderingProjectMatrix":{}})"}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(data + "/TexData");
        saveToGallery(1, "Dog");
        saveToGallery(2, "Cat");
        const std::string mapping = galleryMappingPath(data, 2, "Cat");
        if (c.mapping)
            ASSERT_TRUE(FileSystem::writeText(mapping, c.mapping));
        else
            std::filesystem::remove(mapping);
        load();
        openGallery();
        // A good entry is shown first so that there is something on view to lose when the next one
        // fails.
        gallery->ReviewerMap(entry("1_Dog_.jpg_1"));
        ASSERT_EQ(gallery->shownTextures().size(), 1u) << c.what;
        const auto dogTexture = gallery->shownTextures().front();

        gallery->ReviewerMap(entry("2_Cat_.jpg_0"));
        // The failed showing has to leave everything as it was: Dog's holder on, Cat's off, Cat's
        // shader untouched and Dog's texture not released. The mapping therefore has to be read
        // before the old view is taken down.
        EXPECT_TRUE(holder(3).gameObject().activeSelf()) << c.what;
        EXPECT_FALSE(holder(1).gameObject().activeSelf()) << c.what;
        EXPECT_EQ(materials[1]->shaderName(), "dobelSided") << c.what;
        EXPECT_TRUE(dogTexture->isCreated()) << c.what;
        // the list stays usable: the good entry shows again
        gallery->ReviewerMap(entry("1_Dog_.jpg_1"));
        EXPECT_EQ(gallery->shownTextures().size(), 1u) << c.what;
    }
}

TEST_F(GallerySaveTest, DeletingAnEntryRemovesItsPictureAndThePageSnapshotAndKeepsTheOthers) {
    // Two saves of the same page, 7 and 8, so that deleting one shows whether the other is left
    // alone.
    saveToGallery(6, "Dog");
    saveToGallery(7, "Cat_Unlock");
    saveToGallery(8, "Cat");
    ASSERT_TRUE(FileSystem::writeText(pageSnapshotPath(data, "Cat"), "snapshot"));
    ASSERT_TRUE(FileSystem::writeText(pageSnapshotPath(data, "Cat_Unlock"), "snapshot"));
    load();
    openGallery();
    GameObject* chosen = entry("7_Cat_.jpg_1");
    ASSERT_TRUE(chosen);
    // Only records the choice; the files go when Deletemap is called. The frame stepped after it
    // lets the destroyed entry leave the list.
    gallery->checkDelObject(chosen->getComponent<ui::Button>());
    gallery->Deletemap();
    frames(1);
    // The remaining entries keep their names, 2 and 0, and are not renumbered to close the gap.
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"6_Dog_.jpg_2", "8_Cat_.jpg_0"}));
    EXPECT_FALSE(FileSystem::exists(galleryPicturePath(data, 7, "Cat")));
    // The mapping file stays on disk after the deletion; the picture and the page's snapshot are
    // what go.
    EXPECT_TRUE(FileSystem::exists(galleryMappingPath(data, 7, "Cat")));
    EXPECT_FALSE(FileSystem::exists(pageSnapshotPath(data, "Cat")));
    EXPECT_TRUE(FileSystem::exists(pageSnapshotPath(data, "Cat_Unlock")));
    EXPECT_TRUE(FileSystem::exists(galleryPicturePath(data, 8, "Cat")));
    EXPECT_EQ(gallery->nameObject.size(), 3u);  // the list stays as it is until the next rebuild
    // deleting what is gone already does nothing
    gallery->Deletemap();
    EXPECT_TRUE(FileSystem::exists(galleryPicturePath(data, 8, "Cat")));
}

TEST_F(GallerySaveTest, ANameThatWouldLeaveTheGalleryFolderDeletesNothing) {
    saveToGallery(7, "Cat");
    ASSERT_TRUE(FileSystem::writeText(pageSnapshotPath(data, "Cat"), "snapshot"));
    // The gallery folder is two levels below the data folder, so one file is placed at each level
    // above it, where a name with ".." could lead.
    ASSERT_TRUE(FileSystem::writeText(data + "/victim.jpg", "keep"));
    ASSERT_TRUE(FileSystem::writeText(data + "/TexData/victim.jpg", "keep"));
    load();
    openGallery();
    const char* names[] = {"../../victim.jpg_0",
                           "7_../victim_.jpg_0",
                           "7_.._.jpg_0",
                           "7_/victim_.jpg_0",
                           "../7_Cat_.jpg_0",
                           "7_Cat_.jpg",
                           "",
                           "7_Cat_.json_0",
                           "7_Cat_.jpg_0/../../x",
                           "7_Cat_Unlock_.jpg_0"};
    for (const char* name : names) {
        // Written straight into the settings, not through checkDelObject, because Deletemap takes
        // its name from there and must check it itself.
        engine.services().settings().setString("selectdeleteobject", name);
        gallery->Deletemap();
        frames(1);
        EXPECT_TRUE(FileSystem::exists(data + "/victim.jpg")) << name;
        EXPECT_TRUE(FileSystem::exists(data + "/TexData/victim.jpg")) << name;
        EXPECT_TRUE(FileSystem::exists(galleryPicturePath(data, 7, "Cat"))) << name;
        EXPECT_TRUE(FileSystem::exists(pageSnapshotPath(data, "Cat"))) << name;
        // A refused name must not remove the entry from the list either.
        EXPECT_EQ(entryNames().size(), 1u) << name;
    }
}

}  // namespace
}  // namespace brindle::testing
