#pragma once
// Clip and controller files (JSON under content/clips/ and content/controllers/).
//
// A clip:
//
//   { "name": "scope_shot",            (optional: the file name without ".json")
//     "length": 0.5, "loop": false,    (length optional: the last key or event time)
//     "curves": [
//       { "path": "", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1]] },
//       { "path": "Title", "component": "Image", "property": "color.a",
//         "interpolation": "linear", "keys": [{ "time": 0, "value": 0 }, { "time": 0.5, "value": 1 }] },
//       { "path": "Body", "component": "MeshRenderer", "property": "material._EmissionColor.r", "keys": [...]
//       }, { "path": "Flash", "property": "active", "keys": [[0, 1], [0.1, 0]] } ],
//     "events": [ { "time": 0.5, "function": "OnShot", "float": 0, "int": 0, "string": "" } ] }
//
// Keys are [time, value], [time, value, inTangent, outTangent] or objects with those names, as
// in every other curve of the content. "interpolation" is "smooth" (the keys' tangents, the
// default), "linear" (straight between keys) or "step" (each key holds to the next); "active"
// curves always step.
//
// A controller:
//
//   { "parameters": [ { "name": "IsShow", "type": "bool", "default": false },
//                     { "name": "Show", "type": "trigger" }, { "name": "Speed", "type": "float", "default": 1
//                     } ],
//     "defaultState": "Idle",                (optional: the first state)
//     "states": [ { "name": "Idle", "clip": "clips/panel_idle.json", "speed": 1,
//                   "speedParameter": "Speed", "loop": true } ],
//     "transitions": [ { "from": "Idle", "to": "Show", "conditions": [ { "parameter": "IsShow", "mode":
//     "true" } ],
//                        "hasExitTime": false, "exitTime": 1, "duration": 0.1, "offset": 0,
//                        "canTransitionToSelf": false } ] }
//
// "from": "*" is any state. Condition modes: "true", "false" (bools), "trigger" (the default for
// triggers; "true" means the same), "greater", "less", "equals", "notEquals" with "value" (ints
// and floats).
//
// Every value is read by the field reader (field_reader.h), so mistakes read as in any content
// file. Parameter types, condition modes and interpolations are names (their numbers are accepted
// too). A parameter, curve, event or transition with a value that cannot be read is left out and
// reported; a state is kept, so the transitions that name it still hold.

#include <memory>
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/data/asset_store.h"

namespace engine {

/// A clip from its JSON; problems are reported and skipped. Null only when `json` is no object.
std::shared_ptr<AnimationClip> LoadAnimationClip(const Json& json, std::string_view file,
                                                 ContentErrors& errors);

/// A controller from its JSON, its clips loaded through `store` (the running world's when null).
std::shared_ptr<AnimationController> LoadAnimationController(const Json& json, std::string_view file,
                                                             ContentErrors& errors,
                                                             AssetStore* store = nullptr);

/// Registers the clip and controller loaders and the "clips" and "controllers" content folders.
void RegisterAnimationAssets();

}  // namespace engine
