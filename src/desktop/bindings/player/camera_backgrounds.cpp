/*
 * Keeps a hash map from camera id to a weakly held texture and its uv transform, where setting a
 * null texture removes the camera's entry.
 */
#include "desktop/bindings/player/camera_backgrounds.hpp"

namespace brindle::player {

// Index 2 with generation 5 gives 0x0000000200000005, so cameras sharing an index but not a
// generation get separate entries.
uint64_t CameraBackgrounds::keyOf(const Camera& camera) {
    const ObjectId id = camera.id();
    return (uint64_t{id.index} << 32) | id.generation;
}

void CameraBackgrounds::set(const Camera& camera, std::shared_ptr<Texture> texture, gl::UvTransform uv) {
    if (!texture) {
        clear(camera);
        return;
    }
    entries_[keyOf(camera)] = {texture, uv};
}

void CameraBackgrounds::clear(const Camera& camera) {
    entries_.erase(keyOf(camera));
}

std::shared_ptr<Texture> CameraBackgrounds::find(const Camera& camera, gl::UvTransform& uv) {
    auto it = entries_.find(keyOf(camera));
    if (it == entries_.end()) return nullptr;
    std::shared_ptr<Texture> texture = it->second.texture.lock();
    if (!texture) {
        entries_.erase(it);
        return nullptr;
    }
    // Written only on success; a null result leaves the caller's uv untouched.
    uv = it->second.uv;
    return texture;
}

}  // namespace brindle::player
