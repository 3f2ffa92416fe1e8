#include "remote/register_remote.hpp"

#include "remote/api_get_file_sample.hpp"
#include "remote/get_token_url.hpp"

namespace brindle {

void registerRemoteClasses(ClassRegistry& registry) {
    registry.add<GetTokenURL>("GetTokenURL");
    registry.add<APIGetFileSample>("APIGetFileSample");
}

}  // namespace brindle
