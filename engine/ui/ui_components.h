#pragma once
// Registration of the UI components by the names content files use, and of the font loader.

namespace engine {

class ComponentRegistry;

/// Canvas, UiRect, Image, RawImage, Text, Button, Toggle, ToggleGroup, Mask, CanvasGroup and the
/// layout drivers SafeArea, ShrinkToFit and OrientationLayout; also the loader of fonts/*.json
/// ({"regular": ttf path, "bold": ttf path}). Safe to call more than once.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
