#pragma once
// BackgroundScript: shows the current level's background material on a full-screen UI image of
// its own scene object.

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace sniper {

class BackgroundScript : public engine::Behaviour {
public:
    /// The material the background image shows.
    engine::AssetRef<engine::Material> material;

    /// The instance; the first access finds it and takes the image's material. Null when the
    /// scene has none.
    static BackgroundScript* Instance();

    /// Remembers the material and puts it on the background image.
    void SetMaterial(engine::AssetRef<engine::Material> newMaterial);
    /// "_TopLeftColor" and "_TopRightColor" take `top`, "_BottomLeftColor" and
    /// "_BottomRightColor" take `down`.
    void SetColor(const engine::Color& top, const engine::Color& down);

    void OnCreate() override;

private:
    static BackgroundScript* Init();
    void Initialize();
};

}  // namespace sniper
