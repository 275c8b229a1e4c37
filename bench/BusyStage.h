#pragma once
// The engine set-up and the save of a player about to play the busy stage (10-3: a full room, four
// kitchenware, drinks and snacks), shared by the benchmarks that play it.
#include "app/AppDelegate.h"
#include "data/ConfigXml.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/HeadlessDriver.h"
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace busy_stage {

constexpr int kWidth = 1080, kHeight = 2340;
constexpr int kLevel = 10, kStage = 3;
constexpr int kShiftLayerTag = 103; // the shift layer's tag in its scene

inline void resetEngine(const std::filesystem::path& save) {
    tk::Director::reset();
    tk::resetAssetErrors();
    tk::Size frame(kWidth, kHeight);
    tk::Device::getInstance().setFrameSize(frame);
    tk::Director::getInstance()->setFrameSize(frame);
    tk::Random::getInstance().seed(5489u);
    tk::FileUtils::getInstance().setWritablePath(save.string());
    tk::FileUtils::getInstance().setSearchPaths({defaultAssetsDir()});
    tk::Clock::getInstance().useFake("2026-12-20 12:00:00");
    tk::AudioEngine::getInstance().setBackend(std::make_unique<tk::HeadlessAudioBackend>());
}

// Every earlier stage three-starred, the level open, full power, the lessons done. Written through the
// game's own save while it runs.
inline void writeSaveKeys() {
    ConfigXml::setProp("ABCD", "AAA", std::to_string(kLevel), false);
    ConfigXml::setProp("ABCD", "FFF", "15", false);
    for (int l = 1; l <= kLevel; ++l)
        for (int st = 1; st <= 3 && (l < kLevel || st < kStage); ++st)
            ConfigXml::setProp("ABCD", ("LLL_" + std::to_string(l) + "_" + std::to_string(st)).c_str(), "3",
                               false);
    ConfigXml::setProp("ABCD", "CCC", std::to_string(3 * (kLevel - 1) + kStage), false);
    ConfigXml::setProp("ABCD", "PPP", "1", false);
    ConfigXml::setProp("ABCD", "QQQ", "1", false);
}

// A fresh save directory under the temporary folder holding that save; false when the game did not start.
inline bool prepareSave(const std::filesystem::path& save) {
    namespace fs = std::filesystem;
    fs::remove_all(save);
    fs::create_directories(save);
    resetEngine(save);
    // a first start writes the save with its defaults; the keys then go into it
    std::unique_ptr<tk::Application> first = createApplication();
    Options o;
    o.headless = true;
    std::ostringstream ignored;
    HeadlessDriver driver(*first, o, ignored);
    if (!driver.launch()) return false;
    writeSaveKeys();
    resetEngine(save);
    return true;
}

} // namespace busy_stage
