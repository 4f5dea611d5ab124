#pragma once
// Assets: shared, immutable-by-convention data loaded from content files (materials, meshes,
// clips, templates, ...). Components hold them through AssetRef<T>; the data layer's loaders
// fill those fields from file paths.

#include <functional>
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

/// A reference to an asset that is loaded on its first use rather than when the file naming it
/// is read: content that a run may never need (the levels after the current one) costs nothing
/// at start. Copies share one load. The loader's errors are reported when it runs; the store it
/// loads from must outlive the reference (scenes go before their world's store).
template <class T>
class LazyAssetRef {
public:
    using Loader = std::function<std::shared_ptr<Asset>()>;

    LazyAssetRef() = default;
    LazyAssetRef(std::nullptr_t) {}
    LazyAssetRef(std::shared_ptr<T> asset) {
        if (!asset) return;
        state_ = std::make_shared<State>();
        state_->asset = std::move(asset);
        state_->loaded = true;
    }
    LazyAssetRef(AssetRef<T> asset) : LazyAssetRef(asset.Shared()) {}
    /// A reference that runs `load` at its first use.
    static LazyAssetRef Deferred(std::string path, Loader load) {
        LazyAssetRef ref;
        ref.state_ = std::make_shared<State>();
        ref.state_->path = std::move(path);
        ref.state_->load = std::move(load);
        return ref;
    }

    /// Loads on the first call; null when unset or when the load failed.
    T* Get() const { return Shared().get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Whether a file or an asset was given, without loading it.
    bool IsSet() const { return state_ != nullptr; }
    /// Whether the asset is in memory (given, or loaded by a first use).
    bool IsLoaded() const { return state_ && state_->loaded; }
    /// The content path it loads (empty for an asset given in code).
    const std::string& Path() const {
        static const std::string none;
        return state_ ? state_->path : none;
    }
    std::shared_ptr<T> Shared() const {
        if (!state_) return nullptr;
        if (!state_->loaded) {
            state_->loaded = true;
            if (state_->load) state_->asset = std::dynamic_pointer_cast<T>(state_->load());
            state_->load = nullptr;
        }
        return state_->asset;
    }

private:
    struct State {
        std::string path;
        Loader load;
        std::shared_ptr<T> asset;
        bool loaded = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
