/*
 * Checks which sprite frame is on show as time passes, first through the bare lookup from elapsed
 * time to frame index and then through whole actions on a sprite. The fixture builds three named
 * frames plus a separate one that the sprite starts with, and steps the director's action manager
 * directly. Tests compare the name of the frame on the sprite after each step.
 */
#include "engine/action/Animate.h"
#include "engine/action/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include <gtest/gtest.h>

namespace {

TEST(AnimationFrameAt, PicksTheFrameByIntegerTimeAcrossLoops) {
    std::vector<tk::Micros> starts = {0, 100, 300}; // lengths 100, 200, 100
    // A start time belongs to the frame that begins there, so 100 gives frame 1. With two loops
    // 550 is 150 into the second one, also frame 1, while 800 is the very end and must not wrap
    // round to frame 0.
    struct Case {
        tk::Micros elapsed;
        unsigned loops;
        size_t frame;
    } cases[] = {
        {0, 1, 0},   {99, 1, 0},  {100, 1, 1}, {299, 1, 1},
        {300, 1, 2}, {399, 1, 2}, {400, 1, 2}, // the end shows the last frame
        {400, 2, 0}, {550, 2, 1}, {800, 2, 2}, {5000, 2, 2},
    };
    for (auto& c : cases)
        EXPECT_EQ(tk::animationFrameAt(starts, 400, c.loops, c.elapsed), c.frame) << c.elapsed;
    // With no frames and no length there is nothing to divide by or index, and the result is 0.
    EXPECT_EQ(tk::animationFrameAt({}, 0, 1, 10), 0u);
}

class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        tk::Director::reset();
        for (int i = 0; i < 3; ++i) {
            auto tex = tk::Texture2D::createWithPixels(std::vector<uint8_t>(16, 255), 2, 2, true, "t");
            frames_.push_back(
                tk::SpriteFrame::create(tex, {0, 0, 2, 2}, false, {}, {2, 2}, "f" + std::to_string(i)));
        }
        original_ =
            tk::SpriteFrame::create(frames_[0]->getTexture(), {0, 0, 1, 1}, false, {}, {1, 1}, "orig");
        sprite_ = tk::Sprite::createWithSpriteFrame(original_);
        // The sprite is in no scene, so the test itself has to call onEnter() and, on the way out,
        // onExit().
        sprite_->onEnter();
    }
    void TearDown() override {
        sprite_->onExit();
        sprite_.reset();
        tk::Director::reset();
    }
    void run(tk::Micros us) { tk::Director::getInstance()->getActionManager()->update(us); }
    std::string shown() const { return sprite_->getSpriteFrame()->getName(); }
    std::vector<tk::RefPtr<tk::SpriteFrame>> frames_;
    tk::RefPtr<tk::SpriteFrame> original_;
    tk::RefPtr<tk::Sprite> sprite_;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndLoops) {
    auto anim = tk::Animation::createWithSpriteFrames(frames_, 0.05f, 2);
    auto act = tk::Animate::create(anim);
    EXPECT_EQ(act->getDurationMicros(), 300000);
    sprite_->runAction(act);
    std::vector<std::string> seen;
    // Every step lands on a change of frame: 50 ms already shows f1, 150 ms starts the second loop
    // with f0, and 300 ms is the end, which holds f2.
    for (int i = 0; i < 6; ++i) {
        run(50000);
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f1", "f2", "f0", "f1", "f2", "f2"}));
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), "f2"); // no restore asked: the last frame stays
}

TEST_F(AnimateTest, RestoresTheOriginalFrameAtTheEndWhenAsked) {
    auto anim = tk::Animation::createWithSpriteFrames(frames_, 0.1f);
    anim->setRestoreOriginalFrame(true);
    sprite_->runAction(tk::Animate::create(anim));
    run(150000);
    EXPECT_EQ(shown(), "f1");
    run(150000);
    EXPECT_EQ(shown(), "orig");
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, ReverseAndCloneAndNonSpriteTargets) {
    auto anim = tk::Animation::createWithSpriteFrames({frames_[0], nullptr, frames_[1], frames_[2]}, 0.1f);
    EXPECT_EQ(anim->getFrames().size(), 3u); // the null frame is left out
    auto act = tk::Animate::create(anim);
    auto rev = act->reverse();
    sprite_->runAction(rev);
    // One microsecond is enough to show the first frame of the reversed order, f2. The next 100 ms
    // lead just past the change to f1.
    run(1);
    EXPECT_EQ(shown(), "f2");
    run(100000);
    EXPECT_EQ(shown(), "f1");
    auto node = tk::Node::create();
    node->onEnter();
    node->runAction(act->clone()); // not a sprite: runs out its time and changes nothing
    run(400000);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->onExit();
    EXPECT_EQ(tk::Animate::create(nullptr), nullptr);
}

} // namespace
