// The showcase parts of the AR card scene: the showcase target, its carousel, its panel and the
// parental gate that links out of the scene pass.
//
//   ShowCase            the target (ImageTargetBehaviour "ShowCase", ImageTrackerShowcase, the
//                       audio source AS); child 0 "Stage" (the cards' upright turn and holder
//                       scale) > "Edit" (objEdit, turned about y and zoomed) > "Parent" (ParentObject)
//   ShowcaseTemplates   inactive; one template per carousel object: the character's model with an
//                       objectLink holding its encyclopedia address
//   Canvas/Showcase     inactive panel with ShowcaseModule: Title, Link, Prev, Next, TapHint
//                       (OnActive: the hint switches itself off after 2 s)
//   LinkGate            ParentalGate; Canvas/Gate its panel (keyed title, the sum, three answers,
//                       Cancel)
// The carousel is the content index's "showcase" entry: its objects' characters, title pictures
// and link-button pictures.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace brindle::scene_gen {

void addShowcaseParts(nlohmann::json& objects, const nlohmann::json& contentIndex,
                      const nlohmann::json& definition, const std::filesystem::path& streamingAssets);

}  // namespace brindle::scene_gen
