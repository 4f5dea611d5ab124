/*
 * Binds names to the UI component types and enum values, and connects fonts to the asset store.
 * RegisterUiComponents is the entry point and passes LoadFontAsset on as a callback. That loader
 * turns a JSON object into a Font by filling in file paths; it checks that the files exist but
 * does not open them. Unusable input is reported through the error list and gives a null asset.
 */
#include "engine/ui/ui_components.h"

#include <filesystem>

#include "engine/data/asset_store.h"
#include "engine/data/component_registry.h"
#include "engine/data/enum_names.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/shrink_to_fit.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// fonts/*.json: {"regular": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "bold": "..."};
// relative paths are taken from the file's folder.
std::shared_ptr<Asset> LoadFontAsset(const LoadRequest& request, ContentErrors& errors) {
    const std::string file(request.path);
    if (!request.json || !request.json->is_object()) {
        ReportContentError(errors, file, "", "a font is a .json object");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    // Writes the target only after every check has passed. An absent key returns silently, while a
    // value that is not a string or a file that does not exist is reported. Neither stops the load
    // by itself, so a bad bold entry still leaves a usable font.
    auto readPath = [&](const char* key, std::string& target) {
        auto it = request.json->find(key);
        if (it == request.json->end()) return;
        if (!it->is_string()) {
            ReportContentError(errors, file, std::string("/") + key, "expected a file path");
            return;
        }
        std::filesystem::path path(it->get<std::string>());
        // With fonts/ui.json, "faces/a.ttf" becomes fonts/faces/a.ttf. Without the join, the path
        // would depend on the process's working directory. It must come before the existence
        // check, which tests the joined path.
        if (path.is_relative()) path = request.filePath.parent_path() / path;
        if (!std::filesystem::exists(path)) {
            ReportContentError(errors, file, std::string("/") + key, "font file not found: " + path.string());
            return;
        }
        target = path.string();
    };
    readPath("regular", font->regularFile);
    readPath("bold", font->boldFile);
    // Tests the resulting path, not the key, so a regular entry that readPath rejected and left
    // empty also ends here, after its own error.
    if (font->regularFile.empty()) {
        ReportContentError(errors, file, "/regular", "a font needs a regular face");
        return nullptr;
    }
    // Covers both an absent and a rejected bold entry; it has to follow the regular check so that
    // the path copied is not empty.
    if (font->boldFile.empty()) font->boldFile = font->regularFile;
    return font;
}

// The strings are separate from the C++ identifiers: an enumerator can be renamed in code while
// its string, and content that uses it, stays the same. A new enumerator needs its own pair here
// to get a name.
void RegisterUiEnumNames() {
    RegisterTextAnchorNames();
    RegisterEnumNames<FontStyle>({{"Normal", FontStyle::Normal},
                                  {"Bold", FontStyle::Bold},
                                  {"Italic", FontStyle::Italic},
                                  {"BoldAndItalic", FontStyle::BoldAndItalic}});
    RegisterEnumNames<CanvasRenderMode>({{"ScreenOverlay", CanvasRenderMode::ScreenOverlay},
                                         {"ScreenCamera", CanvasRenderMode::ScreenCamera},
                                         {"WorldSpace", CanvasRenderMode::WorldSpace}});
    RegisterEnumNames<CanvasScaleMode>({{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                        {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize},
                                        {"ScaleWithShortSide", CanvasScaleMode::ScaleWithShortSide}});
    RegisterEnumNames<ImageType>(
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    RegisterEnumNames<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                   {"Vertical", FillMethod::Vertical},
                                   {"Radial90", FillMethod::Radial90},
                                   {"Radial180", FillMethod::Radial180},
                                   {"Radial360", FillMethod::Radial360}});
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas");
    registry.Add<UiRect>("UiRect");
    registry.Add<Image>("Image");
    registry.Add<RawImage>("RawImage");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<Toggle>("Toggle");
    registry.Add<ToggleGroup>("ToggleGroup");
    registry.Add<Mask>("Mask");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<SafeArea>("SafeArea");
    registry.Add<ShrinkToFit>("ShrinkToFit");
    registry.Add<OrientationLayout>("OrientationLayout");
    // The loader and the folder are tied together by the same type key, typeid(Font); both calls
    // must use it for files under fonts to reach LoadFontAsset.
    AssetStore::RegisterLoader(typeid(Font), LoadFontAsset);
    AssetStore::RegisterContentFolder("fonts", typeid(Font));
    RegisterUiEnumNames();
}

}  // namespace engine
