/*
 * Builds frame lists from frames, cached names or image files, and converts their delays into the
 * integer times that Animate plays from. Delays are kept as units and scaled only when times are
 * asked for, so the unit length can be set after the frames are added.
 */
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include <algorithm>

namespace tk {

RefPtr<Animation> Animation::createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delayPerUnit, unsigned loops) {
    auto a = create();
    for (auto& f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(RefPtr<SpriteFrame> frame, float delayUnits) {
    if (!frame) return;
    frames_.push_back({std::move(frame), delayUnits > 0 ? delayUnits : 0});
}

void Animation::addSpriteFrameWithName(const std::string& frameName) {
    RefPtr<SpriteFrame> f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        logAssetError(frameName, "sprite frame not found");
        return;
    }
    addSpriteFrame(f);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(file);
    if (tex) addSpriteFrame(SpriteFrame::createWithTexture(tex, file));
}

std::vector<Micros> Animation::frameStartsMicros() const {
    std::vector<Micros> starts;
    starts.reserve(frames_.size());
    float units = 0;
    // from the summed units, so rounding does not pile up frame by frame
    for (auto& f : frames_) {
        // Each start is taken before adding the frame's own delay: units 1, 2, 1 at 0.1 s start at
        // 0, 0.1 and 0.3 s, and the loop lasts 0.4 s.
        starts.push_back(secondsToMicros(units * delayPerUnit_));
        units += f.delayUnits;
    }
    return starts;
}

Micros Animation::loopMicros() const {
    float units = 0;
    for (auto& f : frames_) units += f.delayUnits;
    return secondsToMicros(units * delayPerUnit_);
}

RefPtr<Animation> Animation::clone() const {
    auto a = create();
    a->frames_ = frames_;
    a->delayPerUnit_ = delayPerUnit_;
    a->loops_ = loops_;
    a->restore_ = restore_;
    return a;
}

size_t animationFrameAt(const std::vector<Micros>& starts, Micros loopLength, unsigned loops,
                        Micros elapsed) {
    if (starts.empty()) return 0;
    if (loopLength <= 0 || elapsed >= loopLength * Micros(loops)) return starts.size() - 1;
    Micros pos = elapsed < 0 ? 0 : elapsed % loopLength;
    // With starts 0, 100000, 300000, a loop of 400000, two loops and elapsed 550000, pos is
    // 150000; the first later start is index 2, so frame 1 shows. Frames of zero length share a
    // start with the next one and are passed over. The first start must be 0, or the subtraction
    // could wrap.
    auto it = std::upper_bound(starts.begin(), starts.end(), pos);
    return size_t(it - starts.begin()) - 1;
}

} // namespace tk
