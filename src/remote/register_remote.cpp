/*
 * Makes the remote components known to a class registry by name. The public function hands over
 * the adding function as a group and adds no class itself.
 */
#include "remote/register_remote.hpp"

#include "platform/class_registry.hpp"
#include "remote/api_get_file_sample.hpp"
#include "remote/get_token_url.hpp"
#include "remote/story_telling.hpp"

namespace brindle {

namespace {
void addRemoteClasses(ClassRegistry& registry) {
    registry.add<GetTokenURL>("GetTokenURL");
    registry.add<APIGetFileSample>("APIGetFileSample");
    registry.add<StoryTelling>("StoryTelling");
}
}  // namespace

void registerRemoteClasses(ClassRegistry& registry) {
    registry.addGroup(addRemoteClasses);
}

}  // namespace brindle
