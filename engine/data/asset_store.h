#pragma once
// AssetStore: the running world's cache of assets loaded from content files. Each asset class
// has a loader in a process-wide table; each content folder names the kind of asset its files
// hold, which is how the content checker knows how to load a file.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/data/content_error.h"

namespace engine {

class AssetStore;

/// One file handed to a loader.
struct LoadRequest {
    /// Content path, e.g. "materials/robot_core.json".
    std::string_view path;
    /// The parsed file for .json files, null otherwise.
    const Json* json = nullptr;
    /// The raw file contents.
    std::string_view bytes;
    /// Absolute path on disk.
    std::filesystem::path filePath;
    /// The store that is loading; loaders load the files they refer to through it.
    AssetStore* store = nullptr;
};

/// The place in a content file that names another file, for errors about the named one.
struct ContentSite {
    std::string_view file;
    std::string_view jsonPath;
    /// What the name stands for in messages ("template", "texture"); empty to say nothing.
    std::string_view kind;
};

/// Builds an asset from a file; reports problems into the list and returns null only when
/// nothing usable could be made.
using AssetLoader = std::function<std::shared_ptr<Asset>(const LoadRequest&, ContentErrors&)>;

/// A content file as read from disk.
struct ContentFile {
    std::string path;  // normalised content path
    std::filesystem::path filePath;
    std::string bytes;
    std::optional<Json> json;  // set for .json files
};

class AssetStore {
public:
    using Loader = AssetLoader;

    /// Content root from the running world's options, else $SNIPER_CONTENT_DIR, else ./content
    /// (decided at first use).
    AssetStore() = default;
    explicit AssetStore(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    const std::filesystem::path& ContentDir();

    /// The cached asset, or the file loaded now through T's loader. Null (and an error, once per
    /// file) when the file is missing, malformed or not a T; failures are cached too.
    template <class T>
    AssetRef<T> Load(std::string_view path) {
        ContentErrors errors;
        return Load<T>(path, errors);
    }
    template <class T>
    AssetRef<T> Load(std::string_view path, ContentErrors& errors) {
        std::shared_ptr<Asset> asset = LoadAny(path, typeid(T), errors);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (asset && !typed) ReportWrongKind(path, errors);
        return AssetRef<T>(std::move(typed));
    }
    /// Load of a file named at `from`: a failure is also reported there, at every place that
    /// names the file (its own errors are reported once), so each error names its referrer.
    template <class T>
    AssetRef<T> Load(std::string_view path, ContentErrors& errors, const ContentSite& from) {
        AssetRef<T> asset = Load<T>(path, errors);
        if (!asset) ReportNotLoaded(path, from, errors);
        return asset;
    }
    /// Type-erased Load: the loader of `type`, or else the loader of the file's content folder.
    std::shared_ptr<Asset> LoadAny(std::string_view path, std::type_index type, ContentErrors& errors);
    std::shared_ptr<Asset> LoadAny(std::string_view path, std::type_index type, ContentErrors& errors,
                                   const ContentSite& from);
    /// Reads (and for .json files parses) a content file without caching it.
    bool ReadFile(std::string_view path, ContentFile& file, ContentErrors& errors);
    /// Files this store has read from disk; loads served from the cache read none.
    size_t FilesRead() const { return filesRead_; }
    /// Forgets every cached asset and failure (assets in use stay alive with their users).
    void Clear() { cache_.clear(); }

    static void RegisterLoader(std::type_index type, Loader loader);
    static bool HasLoader(std::type_index type);
    /// Files under content/<folder>/ hold assets of `type` (folder "" for top-level files).
    static void RegisterContentFolder(std::string folder, std::type_index type);
    static std::optional<std::type_index> ContentFolderType(std::string_view folder);

    /// "a/./b.json" -> "a/b.json"; nullopt for empty, absolute or escaping ("../x") paths.
    static std::optional<std::string> NormalizePath(std::string_view path);

private:
    struct Entry {
        std::shared_ptr<Asset> asset;
        bool loading = false;
    };
    static void ReportWrongKind(std::string_view path, ContentErrors& errors);
    static void ReportNotLoaded(std::string_view path, const ContentSite& from, ContentErrors& errors);

    std::filesystem::path contentDir_;
    std::map<std::pair<std::string, std::type_index>, Entry> cache_;
    size_t filesRead_ = 0;
};

/// The running world's asset store.
AssetStore& Assets();

}  // namespace engine
