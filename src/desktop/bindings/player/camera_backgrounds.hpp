// The picture drawn behind a camera's scene (the AR camera image), one per camera.
//
// Whoever has the live camera picture (the tracking backend) sets it on the camera that shows it;
// the renderer binding draws it first in that camera's pass with the "AR/CameraBackground"
// shader, through the given uv transform. Entries hold the texture weakly and are dropped when
// the camera is destroyed or the texture released.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "desktop/backends/gl/frame_description.hpp"
#include "platform/camera.hpp"

namespace brindle::player {

class CameraBackgrounds {
  public:
    struct Entry {
        std::weak_ptr<Texture> texture;
        gl::UvTransform uv;
    };

    void set(const Camera& camera, std::shared_ptr<Texture> texture, gl::UvTransform uv = {});
    void clear(const Camera& camera);
    // The camera's live picture, or null; forgets entries whose texture is gone.
    std::shared_ptr<Texture> find(const Camera& camera, gl::UvTransform& uv);
    size_t size() const { return entries_.size(); }

  private:
    static uint64_t keyOf(const Camera& camera);
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace brindle::player
