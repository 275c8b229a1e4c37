#pragma once
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk {

class PlistValue;

// A particle-designer effect (.plist): gravity or radius emitter, simulated on the game clock
// through scheduleUpdate. Randomness comes from the system's own generator, seeded from a
// process-wide counter (reset with the Director), so runs repeat and game draws are untouched.
// A missing or damaged file is logged and gives a system that emits and draws nothing.
class ParticleSystem : public Node {
public:
    enum class Mode { Gravity, Radius };
    // Free: particles stay where they were born in the world; Relative: they follow the parent;
    // Grouped: they move with the emitter.
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float DURATION_INFINITY = -1;

    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    bool init() override;
    bool initWithFile(const std::string& plistFile);
    // From an already parsed dictionary; `dir` is where a textureFileName is looked for.
    bool initWithDictionary(const PlistValue& dict, const std::string& dir, const std::string& source);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;
    void describe(NodeInfo& info) const override;

    void stopSystem();  // stops emitting; live particles finish their lives
    void resetSystem(); // starts over: no particles, emitting from time 0
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    size_t getTotalParticles() const { return maxParticles_; }
    float getDuration() const { return duration_; }
    float getEmissionRate() const { return emissionRate_; }
    Mode getEmitterMode() const { return mode_; }
    void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    BlendMode getBlendMode() const { return blend_; }
    Texture2D* getTexture() const { return texture_; }
    const std::string& getFile() const { return file_; }

    // Seeds of later systems start from here again (Director::reset does it).
    static void resetSeedCounter();

private:
    struct Particle {
        Vec2 origin; // emission point, in the space of the position type
        Vec2 pos;    // offset from origin
        Vec2 dir;    // gravity mode: velocity
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0; // radius mode
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        Micros left = 0; // life left
    };
    float random01();
    float random11() { return random01() * 2 - 1; }
    void emit(float ageSeconds);
    // Emissions due before `end` (µs since the start), at the latest frame time `now`.
    void emitUntil(Micros end, Micros now);
    void advance(Particle& p, float dt);
    AffineTransform spaceToWorld(const AffineTransform& world) const;
    Vec2 emissionOrigin() const;

    std::string file_;
    bool loaded_ = false;
    Mode mode_ = Mode::Gravity;
    PositionType positionType_ = PositionType::Free;
    size_t maxParticles_ = 0;
    float duration_ = DURATION_INFINITY;
    float emissionRate_ = 0;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    Vec2 sourceVar_;
    Color4F startColor_, startColorVar_, endColor_, endColorVar_;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    // gravity mode
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0, radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0,
          tangentialAccelVar_ = 0;
    // radius mode
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0, rotatePerSecond_ = 0,
          rotatePerSecondVar_ = 0;
    BlendMode blend_ = BlendMode::Premultiplied;
    RefPtr<Texture2D> texture_;

    std::vector<Particle> particles_;
    bool active_ = false;
    bool autoRemove_ = false;
    Micros elapsed_ = 0;
    double nextEmitIn_ = 0; // µs from the start to the next emission
    uint64_t emitted_ = 0;  // emissions so far, counting those dropped while full
    uint64_t rng_ = 0;
};

// particle-designer blend factors (GL enums) as one of our blend modes
BlendMode particleBlendMode(int source, int destination, bool premultipliedTexture);
// gzip or zlib stream to bytes; nothing when damaged
std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& compressed);

} // namespace tk
