/*
 * Loads content files into assets and remembers the outcome, good or bad, per path and asset type.
 * A request is normalised, matched to a loader by its type or else by its folder, looked up in the
 * cache, then read, parsed when it is JSON and handed to the loader, which may come back here for
 * the files it refers to. The loader and folder tables are shared by the whole process, while the
 * cache, content root and read count belong to one store. Register loaders before the first load
 * that needs them, since a failure stays cached until Clear.
 */
#include "engine/data/asset_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/data/json_parse.h"
#include "engine/data/scene_file.h"
#include "engine/data/template.h"
#include "engine/loop/world.h"

namespace engine {

namespace {

struct AssetTables {
    std::unordered_map<std::type_index, AssetLoader> loaders;
    std::vector<std::pair<std::string, std::type_index>> folders;
};

// Built on the first call, so registrations that run during static initialisation find the tables
// ready.
AssetTables& Tables() {
    // The data layer's own kinds are known from the start; other modules add theirs in their
    // registration functions.
    static AssetTables tables = [] {
        AssetTables t;
        t.loaders.emplace(typeid(Template), &LoadTemplateAsset);
        t.folders.emplace_back("prefabs", typeid(Template));
        t.folders.emplace_back("levels", typeid(Template));
        return t;
    }();
    return tables;
}

// The first non-empty source wins, and a variable set to nothing counts as unset. The last
// fallback is relative, so it depends on the working directory.
std::filesystem::path DefaultContentDir() {
    if (World* world = World::TryCurrent(); world && !world->Options().contentDir.empty()) {
        return world->Options().contentDir;
    }
    if (const char* dir = std::getenv("SNIPER_CONTENT_DIR"); dir && *dir) return dir;
    return "content";
}

// Nearly every content path is written plainly ("prefabs/city/block.json"): names without "." or
// ".." parts, one slash between them and none that another system reads as a separator or a
// drive. Such a path is its own normal form, which spares building a filesystem path per load.
bool IsPlainPath(std::string_view path) {
    if (path.find_first_of("\\:") != std::string_view::npos) return false;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // A leading, doubled or trailing slash shows up as an empty part: "a//b" leaves "/b" after
        // the first step, and "a/" leaves nothing. An empty path fails the same way.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

// NotFound also covers folders, pipes and other things that are not regular files. Unreadable
// means that opening, checking or reading an existing file failed.
enum class FileRead { Done, NotFound, Unreadable };

// Closes the descriptor it holds.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// One open, one status and one read for each file: a start opens well over a hundred of them.
// Opened without blocking, so that a pipe in the content folder cannot stall the game; anything
// but a regular file is not found.
FileRead ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
    OpenFile file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        // Tells a file that exists but cannot be opened, for want of permission say, from one that
        // is not there. With the error_code, a failed lookup gives false instead of throwing.
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec) ? FileRead::Unreadable : FileRead::NotFound;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return FileRead::Unreadable;
    if (!S_ISREG(status.st_mode)) return FileRead::NotFound;
    // The size taken here is the most that is read, so bytes appended later are left out. An empty
    // file skips the loop and is Done with no bytes.
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the read before any byte arrived, so the same range is asked for
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FileRead::Unreadable;
        if (got == 0) break;  // cut short while it was read: what it held is kept
        // A read may return less than asked: of 100 bytes, a first read of 60 leaves 40 for the
        // next round.
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return FileRead::Done;
}

// "prefabs/city/block.json" gives "prefabs"; a top-level file gives an empty name, which can
// itself be registered as a folder.
std::string_view FolderOf(std::string_view path) {
    size_t slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

}  // namespace

const std::filesystem::path& AssetStore::ContentDir() {
    // Empty means not decided yet. Once set, later changes to the options or the environment do
    // not move this store.
    if (contentDir_.empty()) contentDir_ = DefaultContentDir();
    return contentDir_;
}

std::optional<std::string> AssetStore::NormalizePath(std::string_view path) {
    if (path.empty()) return std::nullopt;
    if (IsPlainPath(path)) return std::string(path);
    std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return std::nullopt;
    // Works on the text alone, so the file need not exist: "a/./b/../c.json" becomes "a/c.json",
    // while "a/../../x" becomes "../x" and is refused below.
    p = p.lexically_normal();
    if (p.empty() || *p.begin() == ".." || p == ".") return std::nullopt;
    std::string normal = p.generic_string();
    // A trailing slash survives normalising and names a folder, not a file.
    if (normal.ends_with('/')) return std::nullopt;
    return normal;
}

bool AssetStore::ReadFile(std::string_view path, ContentFile& file, ContentErrors& errors) {
    std::optional<std::string> normal = NormalizePath(path);
    if (!normal) {
        ReportContentError(errors, std::string(path), "", "not a path inside the content folder");
        return false;
    }
    file.path = *normal;
    file.filePath = ContentDir() / file.path;
    // The caller may reuse a ContentFile, so JSON parsed from an earlier file must not linger.
    file.json.reset();
    switch (ReadWholeFile(file.filePath, file.bytes)) {
        case FileRead::Done:
            break;
        case FileRead::NotFound:
            ReportContentError(errors, file.path, "", "file not found");
            return false;
        case FileRead::Unreadable:
            ReportContentError(errors, file.path, "", "cannot read the file");
            return false;
    }
    // Counted before parsing, so a file with malformed JSON still counts as read.
    ++filesRead_;
    if (file.filePath.extension() == ".json") {
        file.json = ParseContentJson(file.bytes, file.path, errors);
        if (!file.json) return false;
    }
    return true;
}

std::shared_ptr<Asset> AssetStore::LoadAny(std::string_view path, std::type_index type,
                                           ContentErrors& errors) {
    std::optional<std::string> normal = NormalizePath(path);
    if (!normal) {
        ReportContentError(errors, std::string(path), "", "not a path inside the content folder");
        return nullptr;
    }
    auto& tables = Tables();
    auto loader = tables.loaders.find(type);
    if (loader == tables.loaders.end()) {
        // The type itself is replaced, not just the loader, so the cache key below names the
        // folder's kind. A request through a class without a loader then shares its entry with a
        // request for that kind.
        if (auto folderType = ContentFolderType(FolderOf(*normal))) {
            type = *folderType;
            loader = tables.loaders.find(type);
        }
    }

    auto key = std::make_pair(*normal, type);
    if (auto it = cache_.find(key); it != cache_.end()) {
        // Only a nested call from a loader further up can see this flag: a file that loads another
        // which names the first arrives here instead of recursing without end.
        if (it->second.loading) {
            ReportContentError(errors, *normal, "",
                               "the file refers to itself (directly or through other files)");
            return nullptr;
        }
        return it->second.asset;  // null for a cached failure: its errors were reported once
    }
    // The entry is made before anything can fail. Each early return below leaves it with a null
    // asset and loading off, which is what a cached failure looks like.
    Entry& entry = cache_[key];
    if (loader == tables.loaders.end()) {
        ReportContentError(errors, *normal, "", "no loader for this kind of asset");
        return nullptr;
    }

    ContentFile file;
    if (!ReadFile(*normal, file, errors)) return nullptr;
    // The request holds views and a pointer into the local `file`, so a loader must copy whatever
    // its asset keeps.
    LoadRequest request{file.path, file.json ? &*file.json : nullptr, file.bytes, file.filePath, this};
    entry.loading = true;
    std::shared_ptr<Asset> asset;
    try {
        asset = loader->second(request, errors);
    } catch (const std::exception& e) {
        // Turning the exception into an error lets control reach the reset of `loading`; otherwise
        // later requests would be reported as self-references.
        ReportContentError(errors, file.path, "", std::string("loading failed: ") + e.what());
        asset = nullptr;
    }
    // The loader may have loaded other files; the map keeps references to entries stable.
    entry.loading = false;
    if (asset) asset->SetAssetPath(file.path);
    entry.asset = asset;
    return asset;
}

std::shared_ptr<Asset> AssetStore::LoadAny(std::string_view path, std::type_index type, ContentErrors& errors,
                                           const ContentSite& from) {
    std::shared_ptr<Asset> asset = LoadAny(path, type, errors);
    // Runs for cached failures too, so each referrer gets its own error although the file's are
    // not repeated.
    if (!asset) ReportNotLoaded(path, from, errors);
    return asset;
}

void AssetStore::ReportNotLoaded(std::string_view path, const ContentSite& from, ContentErrors& errors) {
    // The space comes with the kind: "template" gives cannot load template "x.json", and no kind
    // gives cannot load "x.json".
    std::string what = from.kind.empty() ? std::string() : std::string(from.kind) + ' ';
    ReportContentError(errors, std::string(from.file), std::string(from.jsonPath),
                       fmt::format("cannot load {}\"{}\"", what, path));
}

void AssetStore::ReportWrongKind(std::string_view path, ContentErrors& errors) {
    ReportContentError(errors, NormalizePath(path).value_or(std::string(path)), "",
                       "the file holds another kind of asset than the one asked for");
}

void AssetStore::RegisterLoader(std::type_index type, Loader loader) {
    // A later registration replaces the loader, but assets already cached stay as they are.
    Tables().loaders.insert_or_assign(type, std::move(loader));
}

bool AssetStore::HasLoader(std::type_index type) {
    return Tables().loaders.contains(type);
}

void AssetStore::RegisterContentFolder(std::string folder, std::type_index type) {
    auto& folders = Tables().folders;
    for (auto& [name, kind] : folders) {
        // Names stay unique, so the lookup can stop at its first match; registering a folder again
        // changes its kind.
        if (name == folder) {
            kind = type;
            return;
        }
    }
    folders.emplace_back(std::move(folder), type);
}

std::optional<std::type_index> AssetStore::ContentFolderType(std::string_view folder) {
    for (const auto& [name, kind] : Tables().folders) {
        if (name == folder) return kind;
    }
    return std::nullopt;
}

AssetStore& Assets() {
    // Looked up in the running world on every call, so a reference should not be kept across a
    // change of world.
    return World::Current().Statics<AssetStore>();
}

}  // namespace engine
