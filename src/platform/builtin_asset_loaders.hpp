// Loaders for the asset kinds of the object model, for an AssetDatabase.
//
// registerBuiltinAssetLoaders() adds:
//   Mesh               "models/cube.obj", or inline {"primitive": "groundQuad"}: a 1 x 1 quad in the
//                      x-z plane facing +y, uv from (0, 0) at (-0.5, 0, -0.5) to (1, 1) at (0.5, 0, 0.5)
//   AnimationClip      "anims/anim2.anim.json", or the clip object inline (animation_clip.hpp)
//   AnimatorController "anims/rec.controller.json", or inline (animator_controller.hpp)
//   Material           "materials/card.mat.json", or inline:
//                      {"shader": "dobelSided", "textures": {"_MainTex": "cards/00.png"},
//                       "colors": {"_Color": [1, 1, 1, 1]}, "floats": {...}, "vectors": {...},
//                       "matrices": {"_M": [16 numbers, column by column]}}
//   Sprite             an image path (the whole picture), "ui/x.sprite.json", or inline
//                      {"texture": "ui/atlas.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5]}
//   Font               a family name ("Noto Sans"), a font file ("fonts/a.ttf"), or
//                      {"family": ..., "file": ...}
//   RenderTexture      {"width": 512, "height": 512, "depth": 0} inline or in a .json file
//   Texture            a render texture description as above, or a picture (via Texture2D)
// registerTextureLoader() adds Texture2D from PNG and JPEG files through `codec`, which must
// outlive the database and the textures it loads; a picture longer than 1280 pixels is halved until
// it is not (image_halving.hpp): the print-size colouring pages are drawn far smaller than they are
// printed. A whole PNG has its size from its header at once and is decoded when its pixels are first
// used (Texture2D::setDeferredImage); a JPEG is decoded at load. Loaders report errors with the path
// and never throw.
#pragma once

namespace brindle {

class AssetDatabase;
class ImageCodec;

void registerBuiltinAssetLoaders(AssetDatabase& database);
void registerTextureLoader(AssetDatabase& database, ImageCodec& codec);

}  // namespace brindle
