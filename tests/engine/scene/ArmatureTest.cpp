/*
 * Plays sprite-frame animations through the Director's main loop in exact microseconds and checks
 * which events arrive, when they arrive and which frame is shown. The fixture registers four
 * sprite frames and one XML description, then runs a scene. Armatures made by add() sit in that
 * scene with a callback that records events, and run() advances the test clock together with the
 * main loop, so the recorded times can be compared exactly. The later tests hand the data manager
 * damaged, out-of-range and on-disk descriptions and check what is kept, skipped, clamped or
 * logged.
 */
#include "engine/scene/Armature.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/formats/Plist.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/Scene.h"
#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tk;
namespace fs = std::filesystem;

namespace {

// "coin" plays 4 frames of 0.1 s once; "glow" loops 3 frames of 0.1 s.
const char* kDescription = R"(<?xml version="1.0"?>
<skeleton name="test">
  <armature name="coin">
    <movement name="spin" frameDuration="0.1" loop="0">
      <frame sprite="c1.png"/><frame sprite="c2.png"/><frame sprite="c3.png"/><frame sprite="c4.png"/>
    </movement>
    <movement name="rest" frameDuration="0.5" loop="1">
      <frame sprite="c1.png"/>
    </movement>
  </armature>
  <armature name="glow">
    <movement name="pulse" frameDuration="0.1" loop="1">
      <frame sprite="c1.png"/><frame sprite="c2.png"/><frame sprite="c3.png"/>
    </movement>
  </armature>
</skeleton>)";

// Defaulted equality lets a test compare whole event lists, so a missing, extra, late or reordered
// event fails one check.
struct Event {
    MovementEventType type;
    std::string movement;
    Micros at;
    bool operator==(const Event&) const = default;
};

class ArmatureTest : public ::testing::Test {
protected:
    // Order matters: the Director is reset first, the sprite frames that the description names are
    // registered next, and the scene runs last. If the ASSERT fails, GoogleTest skips the test
    // body but still calls TearDown, which copes with a null scene_.
    void SetUp() override {
        Director::reset();
        for (const char* n : {"c1.png", "c2.png", "c3.png", "c4.png"}) {
            // The pixel buffer holds 4 bytes for each of 20 x 10 texels, and this size is what the
            // content size check in the first test expects.
            auto tex = Texture2D::createWithPixels(std::vector<uint8_t>(20 * 10 * 4, 255), 20, 10, true, n);
            SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(tex, n), n);
        }
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureDescription(kDescription, "test.xml"));
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        scene_.reset();
        Director::reset();
    }
    // The armature must be in the running scene, because its time only advances through
    // mainLoop(). The callback captures the fixture and stamps events with now_. A test that sets
    // its own callback replaces this one and must record events itself if it needs them.
    RefPtr<Armature> add(const std::string& name) {
        auto a = Armature::create(name);
        scene_->addChild(a);
        a->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType t, const std::string& m) {
                events_.push_back({t, m, now_});
            });
        return a;
    }
    // Splits total into steps of at most frame, with a shorter last step so that the sum is exact:
    // run(299'999) makes 29 steps of 10'000 and one of 9'999. The clock moves before mainLoop(),
    // so callbacks see the end of the current frame. frame must be above zero, or total would
    // never shrink.
    void run(Micros total, Micros frame = 10'000) {
        for (; total > 0; total -= std::min(frame, total)) {
            now_ += std::min(frame, total);
            Director::getInstance()->mainLoop(std::min(frame, total));
        }
    }
    // A display without a sprite frame gives an empty string, which lets a test check that nothing
    // is shown without touching a null pointer.
    static std::string shownFrame(const Armature& a) {
        SpriteFrame* f = a.getDisplay()->getSpriteFrame();
        return f ? f->getName() : "";
    }

    RefPtr<Scene> scene_;
    std::vector<Event> events_;
    Micros now_ = 0; // time at the end of the frame being run
};

// Pins the end of a run to the microsecond: 4 frames of 100'000 end at 400'000, so the movement is
// still playing at 399'999 and complete one microsecond later.
TEST_F(ArmatureTest, PlayOnceCompletesExactlyAtItsEnd) {
    auto a = add("coin");
    EXPECT_EQ(a->getContentSize(), Size(20, 10));
    a->getAnimation()->play("spin");
    // Ten steps reach exactly 100'000, the boundary between the first two frames; a boundary
    // already belongs to the later frame, hence c2.png.
    run(100'000);
    EXPECT_EQ(shownFrame(*a), "c2.png");
    run(299'999);
    EXPECT_EQ(shownFrame(*a), "c4.png");
    EXPECT_FALSE(a->getAnimation()->isComplete());
    run(1);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    // A further second past the end must add neither a second COMPLETE nor a restart.
    run(1'000'000);
    // START carries 10'000 rather than 0: play() does not call back itself, the event comes with
    // the first frame run after it.
    const std::vector<Event> expected{{MovementEventType::START, "spin", 10'000},
                                      {MovementEventType::COMPLETE, "spin", 400'000}};
    EXPECT_EQ(events_, expected);
    EXPECT_EQ(shownFrame(*a), "c4.png"); // stays on its last frame
}

// The 21 steps of 50'000 divide the 300'000 run evenly, so each loop event must fall on a multiple
// of 300'000: at 300'000, 600'000 and 900'000. The remaining 150'000 lies in the second frame,
// which is index 1.
TEST_F(ArmatureTest, LoopingReportsEachRunAndCarriesTheRestOfTheFrame) {
    auto a = add("glow");
    a->getAnimation()->play("pulse");
    run(1'050'000, 50'000);
    int loops = 0;
    for (auto& e : events_) {
        EXPECT_NE(e.type, MovementEventType::COMPLETE);
        if (e.type == MovementEventType::LOOP_COMPLETE) {
            ++loops;
            EXPECT_EQ(e.at % 300'000, 0) << "a run ended at " << e.at;
        }
    }
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 1); // 1.05 s = 3 runs + 0.15 s
}

// A loop argument of -1 keeps the description's own setting, 0 plays once and 1 loops. Both
// armatures are tried against their own default, so an ignored argument would show up in the
// second and fourth case.
TEST_F(ArmatureTest, LoopArgumentOverridesTheDescription) {
    struct Case {
        const char* armature;
        const char* movement;
        int loop;
        bool loops;
    };
    const Case cases[] = {
        {"coin", "spin", -1, false},
        {"coin", "spin", 1, true},
        {"glow", "pulse", -1, true},
        {"glow", "pulse", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " loop " + std::to_string(c.loop));
        auto a = add(c.armature);
        a->getAnimation()->play(c.movement, c.loop);
        // Two seconds is well past the 0.4 s and 0.3 s runs, so a movement that is still not
        // complete must be looping.
        run(2'000'000, 50'000);
        EXPECT_EQ(a->getAnimation()->isComplete(), !c.loops);
        // Takes the armature out of the scene so that it no longer runs during the next case.
        a->removeFromParent();
    }
}

TEST_F(ArmatureTest, PlayByIndexAndUnknownNames) {
    auto a = add("coin");
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 2u);
    // Indices follow the order of the movements in the description, so 1 is "rest".
    a->getAnimation()->playWithIndex(1);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "rest");
    a->getAnimation()->playWithIndex(2); // out of range: logged, nothing changes
    a->getAnimation()->playWithIndex(-1);
    a->getAnimation()->play("dance");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "rest");

    // Starts the count afresh, so that only the unknown armature name below is counted and not
    // what the failed plays above may have added.
    resetAssetErrors();
    // An unknown name still gives a usable object, with one logged error, no movements and no
    // frame shown. Callers therefore need no null check before they call play.
    auto ghost = Armature::create("nobody");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(assetErrorCount(), 1);
    ghost->getAnimation()->playWithIndex(0);
    EXPECT_FALSE(ghost->getAnimation()->isPlaying());
    EXPECT_EQ(shownFrame(*ghost), "");
}

// The callback drops the last reference while the armature's own update is still on the call
// stack, so the update has to survive its object being removed. The run goes on for 100 ms after
// the removal at 400 ms, which also exercises the scene without it.
TEST_F(ArmatureTest, CompletionCallbackMayRemoveTheArmature) {
    auto a = add("coin");
    a->getAnimation()->setMovementEventCallFunc([](Armature* self, MovementEventType t, const std::string&) {
        if (t == MovementEventType::COMPLETE) self->removeFromParent();
    });
    a->getAnimation()->play("spin");
    a.reset(); // the scene holds the last reference
    run(500'000);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// Starting a movement from inside the COMPLETE callback must not be undone when the update that
// called it continues. The new movement is requested at 400'000 and its START arrives one 10'000
// step later.
TEST_F(ArmatureTest, CallbackMayPlayTheNextMovement) {
    auto a = add("coin");
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature* self, MovementEventType t, const std::string& m) {
            events_.push_back({t, m, now_});
            if (t == MovementEventType::COMPLETE) self->getAnimation()->play("rest");
        });
    a->getAnimation()->play("spin");
    run(600'000);
    // Exactly three events: START and COMPLETE of "spin", then START of "rest". The 0.5 s loop of
    // "rest" cannot finish before the run stops at 600'000.
    ASSERT_EQ(events_.size(), 3u);
    EXPECT_EQ(events_[2], (Event{MovementEventType::START, "rest", 410'000}));
    EXPECT_TRUE(a->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, BrokenDescriptionsAreLoggedAndTheRestLoads) {
    auto* m = ArmatureDataManager::getInstance();
    resetAssetErrors();
    // A document that is cut off registers nothing, not even the armature whose opening tag was
    // read, as the check for "x" at the end shows.
    EXPECT_FALSE(m->addArmatureDescription("<skeleton><armature name=\"x\">", "cut.xml"));
    EXPECT_FALSE(m->addArmatureDescription("<other/>", "wrong.xml"));
    // The call succeeds because "half" keeps one valid movement. Its other two are skipped, one
    // for having no frames and one for having no frameDuration. "empty" is left with no valid
    // movement and is not registered at all.
    EXPECT_TRUE(m->addArmatureDescription(R"(<skeleton>
        <armature name="half">
          <movement name="ok" frameDuration="0.1"><frame sprite="c1.png"/></movement>
          <movement name="noframes" frameDuration="0.1"/>
          <movement name="nolength"><frame sprite="c1.png"/></movement>
        </armature>
        <armature name="empty"><movement name="bad" frameDuration="-1"><frame sprite="c1.png"/></movement></armature>
        <armature><movement name="anon" frameDuration="0.1"><frame sprite="c1.png"/></movement></armature>
      </skeleton>)",
                                          "partly.xml"));
    EXPECT_EQ(assetErrorCount(), 3); // one per file: cut.xml, wrong.xml, partly.xml
    ASSERT_TRUE(m->getArmatureData("half"));
    EXPECT_EQ(m->getArmatureData("half")->movements.size(), 1u);
    EXPECT_FALSE(m->getArmatureData("empty"));
    EXPECT_FALSE(m->getArmatureData("x"));
}

// Very large and very small durations are clamped and logged, while NaN and negative ones drop the
// movement without that clamp message. Values in the file are seconds and are stored as
// microseconds, so 0.1 becomes 100'000.
TEST_F(ArmatureTest, FrameDurationsOutOfRangeAreLoggedAndClamped) {
    struct Case {
        const char* frameDuration;
        Micros expected; // 0: the movement is skipped
        bool logged;
    };
    const Case cases[] = {
        {"0.1", 100'000, false},
        {"5.2e74", 3'600'000'000, true}, // at most an hour a frame
        {"inf", 3'600'000'000, true},
        {"1e-9", 1'000, true}, // at least a millisecond
        {"nan", 0, false},
        {"-5.2e74", 0, false},
    };
    auto* m = ArmatureDataManager::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameDuration);
        // Removes the previous case's data, so that a lookup below cannot find an old result.
        m->removeArmatureData("timed");
        // The second movement "ok" is valid in each case. It keeps "timed" registered when "run"
        // is skipped, so that getArmatureData() gives something to call find() on.
        std::string xml =
            std::string(R"(<skeleton><armature name="timed"><movement name="run" frameDuration=")") +
            c.frameDuration + R"("><frame sprite="c1.png"/><frame sprite="c2.png"/></movement>)" +
            R"(<movement name="ok" frameDuration="0.1"><frame sprite="c1.png"/></movement>)" +
            "</armature></skeleton>";
        // The log goes to stderr, and capturing it tells this particular message from others.
        // GoogleTest allows one capture at a time, so each start needs its matching
        // GetCapturedStderr() before the next case.
        testing::internal::CaptureStderr();
        m->addArmatureDescription(xml, "timed.xml");
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("timed.xml: frameDuration of movement 'run'") != std::string::npos, c.logged)
            << log;
        const MovementData* run = m->getArmatureData("timed")->find("run");
        if (c.expected == 0) {
            EXPECT_EQ(run, nullptr);
            continue;
        }
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->frameDuration, c.expected);
        EXPECT_EQ(run->duration(), 2 * c.expected);
    }
    // Three frames of half the maximum would make one and a half times kMaxMicros, so the product
    // has to saturate.
    MovementData saturated{"s", {"a", "b", "c"}, kMaxMicros / 2, false};
    EXPECT_EQ(saturated.duration(), kMaxMicros); // never wraps around
}

// Goes through real files: a 64 x 32 image, a plist that cuts it into two 32 x 32 frames, and a
// description that uses those frames by name.
TEST_F(ArmatureTest, RegistersFromFrameListImageAndDescriptionFiles) {
    fs::path dir = fs::path(TAVOK_BINARY_DIR) / "test_armature";
    // Clears what an earlier run left behind, so that the files loaded are the ones written here.
    fs::remove_all(dir);
    fs::create_directories(dir / "skeleton");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    IMG_SavePNG(s, (dir / "skeleton/spark.png").c_str());
    SDL_FreeSurface(s);
    PlistValue root = PlistValue::dict();
    for (int i = 0; i < 2; ++i) {
        PlistValue f = PlistValue::dict();
        f["frame"] = std::string(i == 0 ? "{{0,0},{32,32}}" : "{{32,0},{32,32}}");
        f["offset"] = std::string("{0,0}");
        f["rotated"] = false;
        f["sourceSize"] = std::string("{32,32}");
        root["frames"]["spark_0" + std::to_string(i + 1) + ".png"] = f;
    }
    root["metadata"]["format"] = 2;
    root["metadata"]["textureFileName"] = std::string("spark.png");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(dir / "skeleton/spark.plist") << writePlist(root);
    // The content is XML in spite of the file's extension, so loading must not depend on the
    // extension. The movement has no loop attribute, which means it plays once, as the last check
    // confirms.
    std::ofstream(dir / "skeleton/spark.ExportJson") << R"(<skeleton name="spark"><armature name="sparkle">
        <movement name="play" frameDuration="0.05"><frame sprite="spark_01.png"/><frame sprite="spark_02.png"/></movement>
      </armature></skeleton>)";

    // Search paths belong to the shared FileUtils object, so they are saved here and put back
    // before the checks.
    auto saved = FileUtils::getInstance().getSearchPaths();
    FileUtils::getInstance().setSearchPaths({dir.string() + "/"});
    resetAssetErrors();
    bool ok = ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "skeleton/spark.png", "skeleton/spark.plist", "skeleton/spark.ExportJson");
    bool missing = ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "skeleton/none.png", "skeleton/none.plist", "skeleton/none.xml");
    FileUtils::getInstance().setSearchPaths(saved);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(missing);
    // Only a lower bound, since three files are missing and the number of errors logged for them
    // is not part of the contract.
    EXPECT_GE(assetErrorCount(), 1);

    auto a = add("sparkle");
    EXPECT_EQ(a->getContentSize(), Size(32, 32));
    a->getAnimation()->playWithIndex(0);
    // Each frame lasts 50'000, so the second one shows exactly here and the movement completes
    // after the next 50'000.
    run(50'000);
    EXPECT_EQ(shownFrame(*a), "spark_02.png");
    run(50'000);
    EXPECT_TRUE(a->getAnimation()->isComplete());
}

} // namespace
