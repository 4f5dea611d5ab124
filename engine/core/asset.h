#pragma once
// Assets: shared, immutable-by-convention data loaded from content files (materials, meshes,
// clips, templates, ...). Components hold them through AssetRef<T>; the data layer's loaders
// fill those fields from file paths.

#include <memory>
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    /// Content path the asset was loaded from ("materials/robot_core.json"), empty if made in code.
    const std::string& AssetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

private:
    std::string assetPath_;
};

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}

    T* Get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    T& operator*() const { return *asset_; }
    explicit operator bool() const { return static_cast<bool>(asset_); }
    bool operator==(const AssetRef& other) const { return asset_ == other.asset_; }
    const std::shared_ptr<T>& Shared() const { return asset_; }

private:
    std::shared_ptr<T> asset_;
};

}  // namespace engine
