#pragma once
#include "engine/render/Texture2D.h"
#include "engine/render/formats/PvrImage.h"
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tk {

// Decoded pixels, made off the main thread; becomes a Texture2D on the main thread.
struct DecodedImage {
    std::vector<uint8_t> rgba; // premultiplied
    int width = 0, height = 0;
    std::optional<PvrSurface> stored; // a PVR page's own pixels, when a GPU takes their layout as it is
};

// Every loaded texture by full path. Loads are synchronous (addImage) or run on a worker thread
// (addImageAsync) whose result is handed over on the main thread in the first frame step after
// the Director's frame count has moved past the one the request was made in (a request from a
// step completes in the next frame; one from a touch, between frames, in the frame after that).
// The main thread waits for the worker at that point, so a run never depends on thread timing.
class TextureCache {
public:
    using AsyncCallback = std::function<void(Texture2D*)>;
    static TextureCache* getInstance();
    // Drops every texture and pending load (Director::reset and tests).
    static void destroyInstance();

    // Null (logged once per name) when the file is missing or cannot be decoded. PNG and PVR files whose
    // header reads load without their pixels: damage past the header is logged by the first reader.
    Texture2D* addImage(const std::string& file);
    // The callback gets null for a file that cannot be loaded, so a caller counting completions
    // still sees every request finish.
    void addImageAsync(const std::string& file, AsyncCallback callback);
    Texture2D* getTextureForKey(const std::string& file) const;
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    size_t textureCount() const { return textures_.size(); }
    size_t pendingAsyncCount() const { return pending_.size(); }
    // Completes the requests that are due; the scheduler step calls it every frame.
    void processAsync();

    // PNG/JPEG through SDL_image, .pvr and .pvr.ccz through our codecs; thread-safe.
    static std::optional<DecodedImage> decodeImage(const std::vector<uint8_t>& bytes, std::string& errorOut);

private:
    TextureCache() = default;
    ~TextureCache();
    // A file read for a texture: its bytes, with the pixels decoded or only the size its header gives.
    struct LoadedImage {
        DecodedImage image;
        bool decoded = false; // false: decoding waits for the first reader
        std::shared_ptr<const std::vector<uint8_t>> encoded;
        std::string path;
        std::optional<PvrInfo> pvr; // of an encoded PVR page
    };
    static std::optional<LoadedImage> loadFile(const std::string& fullPath, std::string& errorOut);
    static RefPtr<Texture2D> makeTexture(LoadedImage&& loaded, const std::string& name);
    struct Pending {
        std::string file, fullPath;
        uint64_t requestFrame;
        std::future<std::optional<LoadedImage>> result;
        std::shared_ptr<std::string> error;
        AsyncCallback callback;
    };
    void ensureScheduled();
    void dropPending();
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::vector<Pending> pending_;
};

} // namespace tk
