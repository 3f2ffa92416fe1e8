#include "colouring/gallery_names.hpp"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(GalleryNames, OnlyNamesOfTheGalleryShapeBecomePathsAndThePageIsOnePlainSegment) {
    const struct {
        const char* entry;
        bool accepted;
        const char* picture;
        const char* page;
        int index;
    } cases[] = {
        {"7_Cat_.jpg_3", true, "7_Cat_.jpg", "Cat", 3},
        {"0_Astronaut_.jpg_0", true, "0_Astronaut_.jpg", "Astronaut", 0},
        {"12_Cat fish_.jpg_10", true, "12_Cat fish_.jpg", "Cat fish", 10},
        {"7_Cat_.jpg", false, "", "", 0},                 // no list index
        {"7_Cat_.jpg_", false, "", "", 0},                // empty list index
        {"7_Cat_.jpg_-1", false, "", "", 0},              // signed index
        {"7_Cat_.jpg_99999999999", false, "", "", 0},     // an index no int holds
        {"x_Cat_.jpg_0", false, "", "", 0},               // no save number
        {"+7_Cat_.jpg_0", false, "", "", 0},              // signed save number
        {"7_Cat_.png_0", false, "", "", 0},               // not a gallery picture
        {"7__.jpg_0", false, "", "", 0},                  // no page
        {"7_Cat_Unlock_.jpg_0", false, "", "", 0},        // a page holds no "_"
        {"7_.._.jpg_0", false, "", "", 0},                // the parent folder
        {"7_._.jpg_0", false, "", "", 0},                 // the folder itself
        {"7_../../etc/passwd_.jpg_0", false, "", "", 0},  // a path
        {"7_a\\b_.jpg_0", false, "", "", 0},              // a Windows path
        {"7_a\nb_.jpg_0", false, "", "", 0},              // a control character
        {"", false, "", "", 0},
    };
    for (const auto& c : cases) {
        Result<GalleryEntryName> parsed = parseGalleryEntryName(c.entry);
        ASSERT_EQ(parsed.ok(), c.accepted) << c.entry;
        if (!c.accepted) {
            EXPECT_NE(parsed.error().message.find("gallery"), std::string::npos) << c.entry;
            continue;
        }
        EXPECT_EQ(parsed.value().picture, c.picture);
        EXPECT_EQ(parsed.value().page, c.page);
        EXPECT_EQ(parsed.value().index, c.index);
    }
    EXPECT_EQ(galleryMappingName("7_Cat_.jpg"), "7_Cat_.json");
}

TEST(GalleryNames, PicturesAreOrderedOldestFirstThenBySaveNumberAndOthersAreLeftOut) {
    std::vector<FileEntry> listing = {
        // sorted by name, as the folder listing gives them
        {"/g/10_Cat_.jpg", "10_Cat_.jpg", 100}, {"/g/11_Dog_.jpg", "11_Dog_.jpg", 100},
        {"/g/3_Cow_.jpg", "3_Cow_.jpg", 200},   {"/g/9_Cat_.jpg", "9_Cat_.jpg", 100},
        {"/g/holiday.jpg", "holiday.jpg", 50},  {"/g/1_Ant_.jpg", "1_Ant_.jpg", 300},
    };
    std::vector<std::string> order;
    for (const FileEntry& f : galleryPicturesOldestFirst(listing)) order.push_back(f.name);
    EXPECT_EQ(order, (std::vector<std::string>{"9_Cat_.jpg", "10_Cat_.jpg", "11_Dog_.jpg", "3_Cow_.jpg",
                                               "1_Ant_.jpg"}));
}

}  // namespace
}  // namespace brindle
