/*
 * Opens a content bundle from a folder or a zip archive and loads JSON scenes and assets from it
 * by name. The Open functions pick the storage class, whose open() must read a manifest object
 * before the bundle is handed out. A load then looks the name up in a manifest section, takes the
 * path found there, reads it through the virtual ReadEntry and parses the text. Failures come back
 * as a null pointer or an empty optional with the reason in error.
 */
#include "engine/bundles/AssetBundle.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

// Both storage classes apply this to each path before reading, including paths taken from the
// manifest. "scenes/farm.json" passes; "/a", "a//b" and "a/../b" do not. A NUL is refused because
// c_str() would end the path there for the zip library.
bool AssetBundle::IsSafeEntry(const std::string& path) {
    if (path.empty() || path.size() > 512 || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    // getline yields no empty last part for "a/", so the loop misses a trailing slash and this
    // test catches it.
    return path.back() != '/';
}

// Called from open() rather than a base constructor, because ReadEntry is virtual and needs the
// derived class's folder or archive in place.
bool AssetBundle::readManifest(std::string& error) {
    auto text = ReadEntry("manifest.json");
    if (!text) {
        error = "the bundle has no manifest.json";
        return false;
    }
    try {
        manifest_ = Json::parse(*text);
    } catch (const Json::exception& e) {
        error = std::string("its manifest is malformed: ") + e.what();
        return false;
    }
    if (!manifest_.is_object()) {
        error = "its manifest is not an object";
        return false;
    }
    return true;
}

std::vector<std::string> AssetBundle::SceneNames() const {
    std::vector<std::string> out;
    if (auto s = manifest_.find("scenes"); s != manifest_.end() && s->is_object())
        for (auto it = s->begin(); it != s->end(); ++it) out.push_back(it.key());
    return out;
}

bool AssetBundle::HasScene(const std::string& scene) const {
    auto s = manifest_.find("scenes");
    // contains must come before the index: the const operator[] of the JSON library does not
    // accept a missing key.
    return s != manifest_.end() && s->is_object() && s->contains(scene) && (*s)[scene].is_string();
}

std::optional<Json> AssetBundle::loadNamed(const char* section, const std::string& name, std::string& error) const {
    auto s = manifest_.find(section);
    if (s == manifest_.end() || !s->is_object() || !s->contains(name) || !(*s)[name].is_string()) {
        // Wrapping the literal in std::string compares the text; two plain char pointers would
        // compare addresses.
        error = "the bundle holds no " + std::string(section == std::string("scenes") ? "scene" : "asset") + " '" +
                name + "'";
        return std::nullopt;
    }
    const std::string path = (*s)[name].get<std::string>();
    auto text = ReadEntry(path);
    if (!text) {
        error = "the bundle's file '" + path + "' is missing or not allowed";
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const Json::exception& e) {
        error = "the bundle's file '" + path + "' is malformed: " + e.what();
        return std::nullopt;
    }
}

std::optional<Json> AssetBundle::LoadScene(const std::string& scene, std::string& error) const {
    return loadNamed("scenes", scene, error);
}

std::optional<Json> AssetBundle::LoadAsset(const std::string& asset, std::string& error) const {
    return loadNamed("assets", asset, error);
}

namespace {

// Serves entries straight from disk, reading the file anew at each call. The root must already be
// canonical, as OpenFolder makes it, for the containment check in ReadEntry to work.
class FolderBundle : public AssetBundle {
public:
    explicit FolderBundle(fs::path root) : root_(std::move(root)) {}
    bool open(std::string& error) { return readManifest(error); }

    std::optional<std::string> ReadEntry(const std::string& path) const override {
        if (!IsSafeEntry(path)) return std::nullopt;
        std::error_code ec;
        // Resolves links and dots in whatever part of the path exists. With root /data/b, an entry
        // linked to /etc/y becomes ../../etc/y relative to the root and is refused.
        fs::path file = fs::weakly_canonical(root_ / path, ec);
        if (ec) return std::nullopt;
        // A link inside the folder may still point outside it.
        auto rel = file.lexically_relative(root_);
        if (rel.empty() || rel.begin()->string() == "..") return std::nullopt;
        // On failure file_size returns the largest value of its type, so an unreadable size is
        // refused as too big.
        if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxBytes) return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

private:
    fs::path root_;
};

class ZipBundle : public AssetBundle {
public:
    explicit ZipBundle(std::string bytes) : bytes_(std::move(bytes)) {}
    ~ZipBundle() override {
        // Discarding closes the archive without writing. It runs in the destructor body, before
        // the members are destroyed, so the buffer outlives the archive that reads from it.
        if (archive_) zip_discard(archive_);
    }

    bool open(std::string& error) {
        zip_error_t err;
        zip_error_init(&err);
        // The 0 tells libzip not to free the buffer; bytes_ keeps ownership and must not change
        // while the archive is open.
        zip_source_t* src = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &err);
        if (!src) {
            error = std::string("cannot read the archive: ") + zip_error_strerror(&err);
            zip_error_fini(&err);
            return false;
        }
        archive_ = zip_open_from_source(src, ZIP_RDONLY, &err);
        if (!archive_) {
            // A successful open hands the source to the archive; after a failed one it is still
            // ours to free.
            zip_source_free(src);
            error = std::string("not a zip archive: ") + zip_error_strerror(&err);
            zip_error_fini(&err);
            return false;
        }
        zip_error_fini(&err);
        return readManifest(error);
    }

    std::optional<std::string> ReadEntry(const std::string& path) const override {
        if (!archive_ || !IsSafeEntry(path)) return std::nullopt;
        zip_stat_t st;
        zip_stat_init(&st);
        // The unpacked size is checked before memory is set aside for it, so a small archive
        // cannot ask for a huge string.
        if (zip_stat(archive_, path.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxBytes)
            return std::nullopt;
        zip_file_t* f = zip_fopen(archive_, path.c_str(), 0);
        if (!f) return std::nullopt;
        std::string out(static_cast<size_t>(st.size), '\0');
        zip_int64_t got = zip_fread(f, out.data(), out.size());
        zip_fclose(f);
        // A short or failed read gives nothing rather than a text padded with zero bytes.
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return std::nullopt;
        return out;
    }

private:
    std::string bytes_;  // the archive reads from it for as long as it is open
    zip_t* archive_ = nullptr;
};

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::OpenFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::path(folder), ec);
    if (ec || !fs::is_directory(root, ec)) {
        error = "no bundle folder at " + folder;
        return nullptr;
    }
    auto b = std::make_shared<FolderBundle>(root);
    // When the manifest cannot be read the bundle is dropped here, so callers receive either null
    // or one with a manifest object.
    return b->open(error) ? b : nullptr;
}

std::shared_ptr<AssetBundle> AssetBundle::OpenZip(std::string bytes, std::string& error) {
    // Limits the packed bytes; ReadEntry applies the same limit to each unpacked entry.
    if (bytes.size() > kMaxBytes) {
        error = "the archive is larger than a bundle may be";
        return nullptr;
    }
    auto b = std::make_shared<ZipBundle>(std::move(bytes));
    return b->open(error) ? b : nullptr;
}

std::shared_ptr<AssetBundle> AssetBundle::OpenPath(const std::string& path, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return OpenFolder(path, error);
    if (!fs::is_regular_file(path, ec)) {
        error = "no bundle at " + path;
        return nullptr;
    }
    // Tested before reading, so an oversized file is never loaded into memory just for OpenZip to
    // refuse it.
    if (fs::file_size(path, ec) > kMaxBytes) {
        error = "the bundle at " + path + " is larger than a bundle may be";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return OpenZip(bytes.str(), error);
}

}  // namespace engine
