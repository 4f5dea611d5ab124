#pragma once
// CameraShot: a screen-capture tool. A capture (requested by Shot() or the space key) reads the
// rendered frame into a texture and shows it on up to three raw images fitted to their parents.

#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/raw_image.h"

namespace sniper {

class CameraShot : public engine::Behaviour {
public:
    /// A capture is requested for the end of the next rendered frame.
    bool grab = false;
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::RawImage> rawImage2;
    engine::Ref<engine::RawImage> rawImage3;
    /// Size of the last capture (pixels); the screen size at capture time.
    int32_t width = 1024;
    int32_t height = 1500;

    /// The registered instance; when none is, the first one of the scene.
    static CameraShot* Instance();

    void Shot();
    /// The last captured picture (null before the first capture).
    const std::shared_ptr<engine::Texture2D>& LastCapture() const { return lastCapture_; }

    void OnCreate() override;
    void OnFrame() override;
    void OnAfterRender() override;
    void Reflect(engine::Fields& f) override;

private:
    void Capture();

    std::shared_ptr<engine::Texture2D> lastCapture_;
};

}  // namespace sniper
