/*
 * Drives particle effects from property-list files written on the fly into a directory of the
 * test's own. Helpers write the file, start the system, add it to a running scene, advance the
 * Director by exact microseconds and render through a headless backend, so live particles and
 * drawn triangles can be counted. An effect file is loaded once and then served from memory until
 * Director::reset, which is why cases with different settings use different file names. The later
 * tests feed in damaged files and numbers out of range and check that they are logged and held
 * within limits.
 */
#include "engine/scene/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/formats/Plist.h"
#include "engine/render/headless/HeadlessRenderBackend.h"
#include "engine/scene/Scene.h"
#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace tk;
namespace fs = std::filesystem;

namespace {

// A small effect: fixed life, no variances, so counts and times are exact.
PlistValue effect(double maxParticles, double life, double duration) {
    PlistValue d = PlistValue::dict();
    d["maxParticles"] = maxParticles;
    d["particleLifespan"] = life;
    d["particleLifespanVariance"] = 0.0;
    d["duration"] = duration;
    d["emitterType"] = 0;
    d["angle"] = 90.0;
    d["speed"] = 0.0;
    d["startParticleSize"] = 10.0;
    d["finishParticleSize"] = -1.0;
    // Builds keys such as startColorRed, leaving both colours at full value in all four channels.
    for (const char* c : {"startColor", "finishColor"}) {
        for (const char* ch : {"Red", "Green", "Blue", "Alpha"}) d[std::string(c) + ch] = 1.0;
    }
    d["blendFuncSource"] = 770;
    d["blendFuncDestination"] = 1;
    // SetUp writes this picture into lz, the directory the effect files go to as well, so it is
    // found next to them.
    d["textureFileName"] = "spark.png";
    return d;
}

// Encodes a plain white picture in memory, so no image file has to ship with the tests.
std::vector<uint8_t> pngBytes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    // A fixed 64 KiB, ample for the few pixels asked for here; a much larger picture would need
    // more room.
    std::vector<uint8_t> out(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    // The last argument leaves the stream open, since its position is still needed to learn how
    // many bytes were written.
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& raw) {
    z_stream zs{};
    // Window bits of 15 plus 16 ask zlib for a gzip header and trailer in place of its own.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // compressBound allows for zlib's shorter wrapper, so 64 bytes are added for the gzip one.
    // With room for the worst case a single deflate call finishes the stream.
    std::vector<uint8_t> out(compressBound(uLong(raw.size())) + 64);
    zs.next_in = const_cast<Bytef*>(raw.data());
    zs.avail_in = uInt(raw.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        // One directory per test name, emptied first, so neither another test nor an earlier run
        // leaves files behind.
        dir_ = fs::path(TAVOK_BINARY_DIR) / "test_particles" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "lz");
        // The search paths belong to a FileUtils shared by the whole program, so they are saved
        // here and put back in TearDown.
        savedPaths_ = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        write("lz/spark.png", pngBytes(8, 8));
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        scene_.reset();
        Director::reset();
        FileUtils::getInstance().setSearchPaths(savedPaths_);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before anything reads it.
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    RefPtr<ParticleSystem> add(const std::string& name, const PlistValue& d) {
        write(name, writePlist(d));
        auto ps = ParticleSystem::create(name);
        scene_->addChild(ps);
        return ps;
    }
    // Advances in frames and shortens the last one so that the sum is exact: 50,000 runs as 16,667
    // + 16,667 + 16,666.
    static void run(Micros total, Micros frame = 16'667) {
        for (; total > 0; total -= std::min(frame, total))
            Director::getInstance()->mainLoop(std::min(frame, total));
    }
    // Renders the whole scene, so systems still attached from earlier cases would be counted as
    // well.
    size_t trianglesDrawn() {
        Renderer r(std::make_unique<HeadlessRenderBackend>());
        r.render(*scene_);
        return r.trianglesLastFrame();
    }

    fs::path dir_;
    std::vector<std::string> savedPaths_;
    RefPtr<Scene> scene_;
};

TEST_F(ParticleSystemTest, FinishedSystemRemovesItselfWhenItsLastParticleDies) {
    auto ps = add("lz/burst.plist", effect(50, 0.3, 0.5));
    ps->setAutoRemoveOnFinish(true);
    // Good only while the scene holds the system; after the last run it has been destroyed and
    // must not be used.
    ParticleSystem* raw = ps;
    ps.reset(); // the scene holds it now
    run(499'000);
    EXPECT_TRUE(raw->isActive());
    run(1'000);
    EXPECT_FALSE(raw->isActive()); // emission ends at 0.5 s
    run(250'000);
    // At 0.75 s the particles born late are still alive. The assertion also guards the raw pointer
    // used on the next line.
    ASSERT_EQ(scene_->getChildrenCount(), 1u);
    EXPECT_GT(raw->getParticleCount(), 0u);
    run(50'000); // 0.8 s: the last particle (born before 0.5 s) has lived its 0.3 s
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveAFinishedSystemStays) {
    auto ps = add("lz/burst.plist", effect(50, 0.3, 0.5));
    run(2'000'000);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), scene_.get());
    // A finished system that is still in the scene can be started again without loading or adding
    // it anew.
    ps->resetSystem();
    run(100'000);
    EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, EmissionCounts) {
    struct Case {
        const char* name;
        double maxParticles, life, duration, rate; // rate < 0: from maxParticles / life
        Micros runFor, frame;
        size_t expected;
    };
    // 100 particles over 10 s is 10 a second, so one second gives 10, in many short frames or in
    // one long one. 40 a second for half a second gives 20. 100 a second for 0.25 s gives 25, all
    // still alive at 1 s because they live 10 s.
    const Case cases[] = {
        {"rate from max over life", 100, 10, -1, -1, 1'000'000, 16'667, 10},
        {"one long frame gives the same", 100, 10, -1, -1, 1'000'000, 1'000'000, 10},
        {"explicit rate", 1000, 10, -1, 40, 500'000, 16'667, 20},
        {"capped at max particles", 5, 10, -1, 100, 1'000'000, 16'667, 5},
        {"duration cuts emission", 1000, 10, 0.25, 100, 1'000'000, 16'667, 25},
        // born at 0.91 .. 0.99 s; the one born at 0.9 s ends exactly at 1 s
        {"dead particles make room", 1000, 0.1, -1, 100, 1'000'000, 10'000, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlistValue d = effect(c.maxParticles, c.life, c.duration);
        // A negative rate leaves the key out of the file, so the system has to work the rate out
        // itself.
        if (c.rate >= 0) d["emissionRate"] = c.rate;
        // a file per case: a file is loaded once
        auto ps = add("lz/count" + std::to_string(&c - cases) + ".plist", d);
        run(c.runFor, c.frame);
        EXPECT_EQ(ps->getParticleCount(), c.expected);
        EXPECT_EQ(trianglesDrawn(), 2 * c.expected); // one quad per particle
        // Taken out so that the triangle count of the next case covers only its own system.
        ps->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, SameSeedCounterGivesTheSameRunAndLeavesGameRandomAlone) {
    // Runs a freshly started system with random angle, speed and size for half a second and
    // returns one number per vertex drawn.
    auto frame = [&] {
        PlistValue d = effect(30, 1, -1);
        d["angleVariance"] = 180.0;
        d["speed"] = 100.0;
        d["speedVariance"] = 50.0;
        d["startParticleSizeVariance"] = 5.0;
        auto ps = add("lz/random.plist", d);
        run(500'000);
        auto backend = std::make_unique<HeadlessRenderBackend>();
        backend->setKeepBatches(true);
        // The renderer takes over the backend, so this pointer is kept to read the batches and is
        // valid as long as the renderer lives.
        HeadlessRenderBackend* b = backend.get();
        Renderer r(std::move(backend));
        r.render(*scene_);
        std::vector<float> xs;
        for (auto& batch : b->batches()) {
            // Folds both coordinates into one float, so that a shift in x or in y changes the
            // list.
            for (auto& v : batch.vertices) xs.push_back(v.pos.x + 1000 * v.pos.y);
        }
        ps->removeFromParent();
        return xs;
    };
    Random::getInstance().seed(7);
    // Draws the first number and seeds again, so the game's generator must give this same number
    // after the effect has run, unless the effect drew from it.
    int32_t expectedDraw = Random::getInstance().next();
    Random::getInstance().seed(7);
    ParticleSystem::resetSeedCounter();
    auto first = frame();
    EXPECT_EQ(Random::getInstance().next(), expectedDraw); // the game's stream was not touched
    ParticleSystem::resetSeedCounter();
    auto second = frame();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    auto third = frame(); // the next system gets its own seed
    EXPECT_NE(first, third);
}

TEST_F(ParticleSystemTest, DamagedOrMissingFilesAreLoggedAndDrawNothing) {
    struct Case {
        const char* name;
        std::string text; // empty: the file does not exist
    };
    // A well-formed file with an empty dictionary, to tell a missing setting apart from text that
    // cannot be parsed.
    std::string noMax = writePlist(PlistValue::dict());
    const Case cases[] = {
        {"missing", ""},
        {"truncated xml", "<?xml version=\"1.0\"?><plist><dict><key>maxParticles</key><real>3"},
        {"not a plist", "hello"},
        {"array root", "<plist version=\"1.0\"><array/></plist>"},
        {"no particle count", noMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = std::string("lz/") + c.name + ".plist";
        if (!c.text.empty()) write(file, c.text);
        // Cleared for each case, so every damaged file has to be logged by itself.
        resetAssetErrors();
        auto ps = ParticleSystem::create(file);
        ASSERT_TRUE(ps); // a node that shows nothing, so callers need no special case
        EXPECT_GE(assetErrorCount(), 1);
        scene_->addChild(ps);
        run(500'000);
        EXPECT_EQ(ps->getParticleCount(), 0u);
        EXPECT_EQ(trianglesDrawn(), 0u);
        ps->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TextureEmbeddedOrNamedNextToTheFile) {
    PlistValue named = effect(10, 1, -1);
    auto a = add("lz/named.plist", named);
    ASSERT_TRUE(a->getTexture());
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 8);

    PlistValue embedded = effect(10, 1, -1);
    // Names a picture that does not exist, so a texture can come only from the embedded data.
    embedded["textureFileName"] = "not_there.png";
    // The data is a PNG, gzipped and then written as base64. Its 4 x 2 size differs from the 8 x 8
    // file, so the size tells which picture was used.
    embedded["textureImageData"] = base64Encode(gzip(pngBytes(4, 2)));
    auto b = add("lz/embedded.plist", embedded);
    ASSERT_TRUE(b->getTexture());
    EXPECT_EQ(b->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(b->getTexture()->getPixelsHigh(), 2);

    PlistValue broken = effect(10, 1, -1);
    broken["textureFileName"] = "";
    // Decodes from base64 without trouble, but the five bytes inside are no picture.
    broken["textureImageData"] = base64Encode({1, 2, 3, 4, 5});
    resetAssetErrors();
    auto c = add("lz/broken.plist", broken);
    EXPECT_FALSE(c->getTexture());
    EXPECT_GE(assetErrorCount(), 1);
    run(200'000);
    EXPECT_GT(c->getParticleCount(), 0u); // it still simulates (and can finish), it just shows nothing
    c->removeFromParent();
    // The system without a texture is gone, so what is left is two triangles for each particle of
    // the other two.
    EXPECT_EQ(trianglesDrawn(), 2 * (a->getParticleCount() + b->getParticleCount()));
}

// Effects are started on every tap and coin: a file is read, parsed and its texture found once, and
// later starts copy that without asking the disk anything, whatever became of the file. A missing file
// is logged once and stays missing; Director::reset forgets what was loaded.
TEST_F(ParticleSystemTest, AnEffectFileIsLoadedOnce) {
    const FileUtils& files = FileUtils::getInstance();
    auto first = add("lz/once.plist", effect(12, 1, -1));
    // Taken after the first load; from here on an unchanged count means that no file was looked
    // up.
    uint64_t loaded = files.lookups();
    auto same = ParticleSystem::create("lz/once.plist");
    EXPECT_EQ(files.lookups(), loaded) << "a second start reads nothing";
    EXPECT_TRUE(same->isActive());
    EXPECT_EQ(same->getTotalParticles(), 12u);
    ASSERT_TRUE(same->getTexture());
    // The very same texture object and not a second copy of it.
    EXPECT_EQ(same->getTexture(), first->getTexture());
    // The file now says 7, yet the next start still gets 12 from memory.
    write("lz/once.plist", writePlist(effect(7, 1, -1)));
    EXPECT_EQ(ParticleSystem::create("lz/once.plist")->getTotalParticles(), 12u);
    fs::remove(dir_ / "lz/once.plist");
    EXPECT_TRUE(ParticleSystem::create("lz/once.plist")->isActive());
    EXPECT_EQ(files.lookups(), loaded);

    resetAssetErrors();
    EXPECT_FALSE(ParticleSystem::create("lz/missing.plist")->isActive());
    // The first failure may look for the file; the second must be answered from what is
    // remembered.
    uint64_t missing = files.lookups();
    EXPECT_FALSE(ParticleSystem::create("lz/missing.plist")->isActive());
    EXPECT_EQ(files.lookups(), missing);
    EXPECT_EQ(assetErrorCount(), 1) << "logged when first asked for";

    Director::reset();
    // The file was deleted above, so it is written again; reading 7 now shows that the reset
    // forgot the old 12.
    write("lz/once.plist", writePlist(effect(7, 1, -1)));
    EXPECT_EQ(ParticleSystem::create("lz/once.plist")->getTotalParticles(), 7u);
}

TEST_F(ParticleSystemTest, BlendFunctionsMapToBlendModes) {
    struct Case {
        int src, dst;
        bool premultiplied;
        BlendMode expected;
    };
    // With 770 and 771 the texture decides between the premultiplied and the plain mode. A
    // destination of 1 gives the additive mode in both cases here, whatever the texture is.
    const Case cases[] = {
        {1, 771, true, BlendMode::Premultiplied},
        {770, 771, true, BlendMode::Premultiplied},
        {770, 771, false, BlendMode::NonPremultiplied},
        {770, 1, true, BlendMode::Additive},
        {1, 1, false, BlendMode::Additive},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(particleBlendMode(c.src, c.dst, c.premultiplied), c.expected) << c.src << "," << c.dst;
    }
}

TEST_F(ParticleSystemTest, RadiusModeKeepsParticlesOnTheCircle) {
    PlistValue d = effect(20, 2, -1);
    d["emitterType"] = 1;
    // Equal radii at both ends keep the distance constant while the particles turn, and the angle
    // variance spreads them round the whole circle.
    d["maxRadius"] = 100.0;
    d["minRadius"] = 100.0;
    d["rotatePerSecond"] = 90.0;
    d["angleVariance"] = 180.0;
    auto ps = add("lz/ring.plist", d);
    ps->setPosition(300, 400);
    ps->setPositionType(ParticleSystem::PositionType::Grouped);
    run(1'000'000);
    auto backend = std::make_unique<HeadlessRenderBackend>();
    backend->setKeepBatches(true);
    HeadlessRenderBackend* b = backend.get();
    Renderer r(std::move(backend));
    r.render(*scene_);
    size_t quads = 0;
    for (auto& batch : b->batches()) {
        // Four vertices make one particle. The first and the last are opposite corners, so their
        // mean is the centre even if the quad is turned.
        for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4, ++quads) {
            Vec2 centre = (batch.vertices[i].pos + batch.vertices[i + 3].pos) / 2;
            EXPECT_NEAR(centre.distance({300, 400}), 100, 0.05);
        }
    }
    // Makes sure the loop saw every live particle; with no vertices at all the distance checks
    // would pass unseen.
    EXPECT_EQ(quads, ps->getParticleCount());
}

TEST_F(ParticleSystemTest, GravityPullsFreeParticlesThatStayBehindTheEmitter) {
    PlistValue d = effect(1, 10, -1);
    d["gravityy"] = -100.0;
    auto ps = add("lz/drop.plist", d);
    ps->setPosition(100, 500);
    run(1'000'000, 10'000);    // the one particle is born at 0 and falls for 1 s
    ps->setPosition(400, 500); // moving the emitter leaves free particles where they are
    auto backend = std::make_unique<HeadlessRenderBackend>();
    backend->setKeepBatches(true);
    HeadlessRenderBackend* b = backend.get();
    Renderer r(std::move(backend));
    r.render(*scene_);
    // Both sizes are asserted because the lines below index into the batch and its vertices.
    ASSERT_EQ(b->batches().size(), 1u);
    const auto& v = b->batches()[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    Vec2 centre = (v[0].pos + v[3].pos) / 2;
    EXPECT_NEAR(centre.x, 100, 1e-3);
    // A fall of 100 / 2 * 1² = 50. The tolerance leaves room for motion in steps: 100 frames of 10
    // ms that each add speed before moving come to 50.5.
    EXPECT_NEAR(centre.y, 500 - 50, 1.0); // ½ g t²
    EXPECT_EQ(b->batches()[0].mode, BlendMode::Additive);
}

} // namespace

TEST_F(ParticleSystemTest, DamagedRatesAreBoundedByThePool) {
    struct Case {
        const char* name;
        double maxParticles, life, duration, rate; // rate < 0: from maxParticles / life
        size_t expected;                           // live particles after 3 s
    };
    // Unbounded, 1e12 a second would mean about 1.7e10 births in a single 16,667 µs frame. The
    // pool has to limit the work as well as the number left alive, or the run would not end in
    // useful time.
    const Case cases[] = {
        // 40 / 4.7e-8 s asks for 8.5e8 a second; every particle is born and gone within its frame
        {"tiny life", 40, 4.7e-8, -1, -1, 0},
        {"huge rate, endless", 40, 10, -1, 1e12, 40},
        {"huge rate, no pool", 0, 10, -1, 1e12, 0},
        {"huge rate, short life keeps the pool full", 40, 0.01, -1, 1e12, 40},
        {"huge duration", 40, 10, 1.96e13, 1e12, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlistValue d = effect(c.maxParticles, c.life, c.duration);
        if (c.rate >= 0) d["emissionRate"] = c.rate;
        testing::internal::CaptureStderr();
        auto ps = add("lz/damaged" + std::to_string(&c - cases) + ".plist", d);
        // Ends the capture and drops the text, which is not under test here. Each capture must be
        // closed before the next case starts another.
        testing::internal::GetCapturedStderr();
        run(3'000'000);
        EXPECT_EQ(ps->getParticleCount(), c.expected);
        // The system stays active even where no particle is left or can exist, since its duration
        // has not run out.
        EXPECT_TRUE(ps->isActive());
        ps->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, EffectNumbersOutOfRangeAreLoggedByNameAndClamped) {
    struct Case {
        const char* key;
        double value;
        float duration, rate; // what the system then runs with
    };
    // Where the key is neither duration nor emissionRate, the expected duration and rate are just
    // the base values -1 and 10, and the log line is what the case checks.
    const Case cases[] = {
        {"duration", 1.96e13, 1e6f, 10},      {"duration", -1e30, ParticleSystem::DURATION_INFINITY, 10},
        {"emissionRate", 1e12, -1, 1e6f},     {"emissionRate", -5, -1, 0},
        {"emissionRate", NAN, -1, 0},         {"speed", 1e300, -1, 10}, // would not fit a float
        {"startColorRed", 7, -1, 10},                                   // colours lie in [0, 1]
        {"finishParticleSize", -1e9, -1, 10}, {"angle", INFINITY, -1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        PlistValue d = effect(100, 10, -1);
        // Set before the case's own key, so a case about emissionRate overwrites it.
        d["emissionRate"] = 10.0;
        d[c.key] = c.value;
        testing::internal::CaptureStderr();
        std::string file = "lz/range" + std::to_string(&c - cases) + ".plist";
        auto ps = add(file, d);
        std::string err = testing::internal::GetCapturedStderr();
        // The message has to name both the file and the key, for example "lz/range0.plist:
        // duration ".
        EXPECT_NE(err.find(file + ": " + c.key + " "), std::string::npos) << err;
        EXPECT_EQ(ps->getDuration(), c.duration);
        EXPECT_EQ(ps->getEmissionRate(), c.rate);
        run(100'000); // and it runs
        EXPECT_LE(ps->getParticleCount(), 100u);
        ps->removeFromParent();
    }
    // values in range say nothing
    testing::internal::CaptureStderr();
    add("lz/fine.plist", effect(100, 10, 2));
    // Looks for the word used in range messages and not for empty output, so other log lines do
    // not fail the test.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("outside"), std::string::npos);
}
