#pragma once
// Scene and template files (JSON under content/). An object node:
//
//   { "name": "Robot", "active": true, "layer": "Enemy", "tag": "",
//     "transform": { "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z] },
//     "components": [ { "type": "Actor.WeakPoint", "enabled": true, "_maxHP": 3 } ],
//     "children": [ ... ] }
//
// A child may instead copy another template and adjust the copy:
//
//   { "template": "prefabs/laser_robot.json", "name": "Robot A", "transform": { ... },
//     "set": { "Core:Actor.WeakPoint._maxHP": 3, "Path:Mover._waypoints.2.position": [0, 1, 0] },
//     "children": [ ... extra children ... ] }
//
// A `set` key is "objectPath:ComponentType.field": the object path is relative to the nested
// copy's root (empty for the root itself); the field may continue with record field names and
// list indices, separated by dots (an index must lie inside the list as the template has it).
//
// A file is one object (a template) or a scene: { "objects": [ roots ] }. Reference fields are
// { "ref": "A/B", "type": "ComponentType" } or null; a path names objects from the file's root:
// in a one-object file from the root's children ("" or "." is the root itself), in a scene
// file starting with a root's name. References are resolved once the whole file is built, so
// they may point forward. Field values are read by the field reader (field_reader.h), as in every
// content file; a layer is a number 0 … 31 or a layer name (layer_names.h). Every problem is
// reported with its JSON path and loading goes on.
// Objects nested too deep are left out; a file that expands to too many objects fails whole.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/data/template.h"

namespace engine {

/// The loader of Template assets (registered with the asset store).
std::shared_ptr<Asset> LoadTemplateAsset(const LoadRequest& request, ContentErrors& errors);

/// The template at a content path, through the running world's asset store (cached).
std::shared_ptr<Template> LoadTemplateFile(std::string_view path, ContentErrors& errors);

/// Builds a scene file's roots detached, references resolved, without any lifecycle. A
/// one-object file gives one root. False (and no roots) when the file cannot be read or parsed
/// at all or expands to more objects than one file may (see content_limits.h).
bool BuildSceneFile(std::string_view path, AssetStore& store,
                    std::vector<std::unique_ptr<SceneObject>>& roots, ContentErrors& errors);

/// Builds the file's roots, then puts them into `scene` together: OnCreate/OnActivate run in
/// scene order once every object of the file is in the scene. False when BuildSceneFile fails
/// (nothing is added); content errors inside the file are reported and the rest is loaded.
bool LoadSceneFile(std::string_view contentPath, Scene& scene, ContentErrors& errors);

}  // namespace engine
