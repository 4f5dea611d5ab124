#pragma once
// TextRenderer3D: text in the world (floating score numbers, labels over things), drawn with the
// UI's fonts and glyph atlas in the world pass: depth-tested against the scene, alpha-blended,
// seen from both sides, optionally turned to face the camera. The text lies in its object's
// plane (x right, y up) with the alignment's point at the object's position.
//
// The glyphs come from the backend's atlas, so the backend lays the text out and bakes it; this
// component holds what to draw and where.

#include <cstdint>
#include <string>

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/renderer.h"
#include "engine/render/text_anchor.h"

namespace engine {

class TextRenderer3D : public Renderer {
public:
    /// Starts with the shared sprite material (unlit, alpha-blended).
    TextRenderer3D();

    /// Rich-text tags (<b>, <i>, <color=…>, <size=…>) apply when richText is on; "\n" breaks lines.
    std::string text;
    bool richText = true;
    /// A font file of content/fonts/ (the UI's Font asset); the UI's default font when unset.
    AssetRef<Asset> font;
    /// Em height in world units (before the object's scale); <size=N> tags scale it by N / 100.
    float fontSize = 0.5f;
    Color color = Color::White;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Line height as a multiple of the font's.
    float lineSpacing = 1.0f;
    /// Turn the text to lie in the camera's screen plane.
    bool billboard = false;

    /// The rich-text size that stands for fontSize: layout happens in units of fontSize / kEm.
    static constexpr int kEm = 100;

    /// From the text's plane (world units, alignment point at the origin) to the world.
    Mat4 TextToWorld(const Camera& camera) const;
    /// A box estimated from the characters and lines (the glyphs' exact sizes are the atlas's).
    Bounds GetBounds() const override;
    void Reflect(Fields& fields) override;
};

}  // namespace engine
