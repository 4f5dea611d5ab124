#pragma once
// DataTypes: developer tools that walk the reflected fields of a component (or any record with
// Reflect), in declaration order, and save, resolve or rename every binding found — directly,
// inside lists and inside nested records. Each step is written to the log.

#include <functional>
#include <string_view>

#include "engine/core/fields.h"

namespace sniper {

class DataTypes {
public:
    using Reflector = std::function<void(engine::Fields&)>;

    /// SaveName on every binding.
    template <class T>
    static void GetNamesAll(T& mono) {
        GetNamesAll(ReflectorOf(mono));
    }
    /// LoadByName on every binding.
    template <class T>
    static void FindByNamesAll(T& mono) {
        FindByNamesAll(ReflectorOf(mono));
    }
    /// LoadByRootChildName on every binding, with `rootName` (or `nameOfMono` when it is empty).
    template <class T>
    static void FindByRootNamesChildren(std::string_view nameOfMono, T& mono, std::string_view rootName) {
        FindByRootNamesChildren(nameOfMono, ReflectorOf(mono), rootName);
    }
    /// LoadByParentChildName on every binding, with `parentName` (or `nameOfMono` when empty).
    template <class T>
    static void FindByParentNamesChildren(std::string_view nameOfMono, T& mono, std::string_view parentName) {
        FindByParentNamesChildren(nameOfMono, ReflectorOf(mono), parentName);
    }
    /// Renames each bound object after the field holding its binding (m_playButton ->
    /// "PlayButton", element 2 of a list -> "PlayButton (2)") and binds it again by that name.
    template <class T>
    static void RenameObjectsLikeScriptNames(T& mono, std::string_view forListOnly = {}) {
        RenameObjectsLikeScriptNames(ReflectorOf(mono), forListOnly);
    }

    static void GetNamesAll(const Reflector& mono);
    static void FindByNamesAll(const Reflector& mono);
    static void FindByRootNamesChildren(std::string_view nameOfMono, const Reflector& mono,
                                        std::string_view rootName);
    static void FindByParentNamesChildren(std::string_view nameOfMono, const Reflector& mono,
                                          std::string_view parentName);
    static void RenameObjectsLikeScriptNames(const Reflector& mono, std::string_view forListOnly);

    /// The object name RenameObjectsLikeScriptNames gives the binding in field `fieldName`.
    static std::string ScriptName(std::string_view fieldName, std::string_view forListOnly);

private:
    template <class T>
    static Reflector ReflectorOf(T& mono) {
        return [&mono](engine::Fields& fields) { mono.Reflect(fields); };
    }
};

}  // namespace sniper
