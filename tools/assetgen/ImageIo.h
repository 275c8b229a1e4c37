#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// PNG in and out through SDL2_image (straight-alpha RGBA8 rows, top first).
class ImageIo {
public:
    static bool savePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                        std::string& error);
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    static std::optional<Image> loadPng(const std::string& path, std::string& error);
    // Writes bytes to a file, creating its folders; the file appears whole or not at all.
    static bool writeFile(const std::string& path, const std::string& bytes, std::string& error);
};

} // namespace assetgen
