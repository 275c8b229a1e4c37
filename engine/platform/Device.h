#pragma once
#include "engine/base/Types.h"
#include <functional>
#include <string>
#include <vector>

namespace tk {

// What the host tells the game about the device, and the few things the game asks of it.
class Device {
public:
    static Device& getInstance();
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size s) { frameSize_ = s; }
    // On the desktop a message box is logged (and recorded for tests).
    void messageBox(const std::string& message, const std::string& title);
    const std::vector<std::pair<std::string, std::string>>& messageBoxes() const { return boxes_; }
    void clearMessageBoxes() { boxes_.clear(); }

private:
    Size frameSize_{1080, 2340};
    std::vector<std::pair<std::string, std::string>> boxes_;
};

} // namespace tk
