/*
 * Collects pictures and media paths in a request, then moves them all to the current engine's
 * gallery in a single commit.
 */
#include "platform/gallery.hpp"

#include "platform/check.hpp"
#include "platform/engine.hpp"
#include "platform/texture.hpp"

namespace brindle {

Gallery& Gallery::current() {
    return Engine::current().services().gallery();
}

void GallerySaveRequest::addImage(const Texture2D& texture) {
    items_.images.push_back(texture.toImage());
}

Async<bool> GallerySaveRequest::commit() {
    // A second call gets an immediate false, since items_ was moved away by the first.
    if (!BRINDLE_CHECK(!committed_, "a gallery save request is committed once"))
        return Async<bool>::ready(false);
    committed_ = true;
    return Gallery::current().commit(std::move(items_));
}

}  // namespace brindle
