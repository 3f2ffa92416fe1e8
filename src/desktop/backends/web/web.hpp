// Brindle's web access for the desktop: `WebClient` (web_client.hpp) runs HTTP and local-file
// requests off the main thread and hands finished answers back through `poll`; uri_escape.hpp
// escapes whole URIs and encodes forms. It knows nothing of the engine: the engine's web
// service wraps a `WebClient` and resumes the routines waiting on each `RequestId`.
#pragma once

#include "uri_escape.hpp"
#include "web_client.hpp"
#include "web_request.hpp"
