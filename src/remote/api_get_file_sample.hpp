// APIGetFileSample: an example of the signed-URL service's use, bound to a button. It posts an
// example form to the development content server and maps the whole answer into `_Response`.
// The system's downloads go through GetTokenURL instead; these forms carry no access key, so a
// server that checks keys refuses them.
#pragma once

#include <string>
#include <vector>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/web.hpp"
#include "remote/signed_url_response.hpp"

namespace brindle {

class APIGetFileSample : public Component {
  public:
    // The development content server's service (brindle-content-server's default address).
    static constexpr const char* API_DATA = "http://127.0.0.1:8787/api/v2/getFileSignedUrl";

    Response _Response;

    void GetAPIData();
    Routine GetAPIRoutine();

    static WebForm GetFormSample1();
    static WebForm GetFormSample2();
    static WebForm GetFormSample3();
    static WebForm GetFormSample4();
    // ["a", "b"]: each path quoted as it is, ", " between them.
    static std::string FormatingMultipleInput(const std::vector<std::string>& paths);

    static void describe(ClassBuilder<APIGetFileSample>& c);
};

}  // namespace brindle
