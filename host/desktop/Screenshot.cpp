/*
 * Draws the running scene afresh into an offscreen surface of the given size and saves that as a
 * PNG. Nothing is read back from a window. Each early return sets the reason and leaves the target
 * file alone.
 */
#include "Screenshot.h"
#include "engine/core/Director.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include <filesystem>

bool writeScreenshot(const std::string& path, int frameWidth, int frameHeight, std::string& error) {
    namespace fs = std::filesystem;
    tk::Scene* scene = tk::Director::getInstance()->getRunningScene();
    if (!scene) {
        error = "no running scene to take a screenshot of";
        return false;
    }
    // The surface can fail to be made, so it is tested before the scene is drawn.
    auto offscreen = tk::OffscreenRenderer::create(frameWidth, frameHeight);
    if (!offscreen) {
        error = "cannot make an offscreen surface of " + std::to_string(frameWidth) + "x" +
                std::to_string(frameHeight);
        return false;
    }
    offscreen->render(*scene);
    std::error_code ec;
    fs::path p(path);
    // A bare file name has no parent to create. A folder that cannot be made shows up as a failed
    // save below.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // through a temporary file, so a reader never sees half a picture
    std::string tmp = path + ".tmp.png";
    if (!offscreen->savePng(tmp)) {
        fs::remove(tmp, ec);
        error = "cannot write " + path;
        return false;
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        error = "cannot write " + path + ": " + ec.message();
        return false;
    }
    return true;
}
