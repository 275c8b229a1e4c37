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

    // What an effect file says, read and checked once per file: every system started from the file
    // copies it, so starting an effect reads and parses nothing.
    struct Definition {
        Mode mode = Mode::Gravity;
        PositionType positionType = PositionType::Free;
        size_t maxParticles = 0;
        float duration = DURATION_INFINITY;
        float emissionRate = 0;
        float life = 0, lifeVar = 0;
        float angle = 0, angleVar = 0;
        Vec2 sourceVar;
        Color4F startColor, startColorVar, endColor, endColorVar;
        float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        // gravity mode
        Vec2 gravity;
        float speed = 0, speedVar = 0, radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0,
              tangentialAccelVar = 0;
        // radius mode
        float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0, rotatePerSecond = 0,
              rotatePerSecondVar = 0;
        BlendMode blend = BlendMode::Premultiplied;
        RefPtr<Texture2D> texture;

        // From a parsed dictionary; `dir` is where a textureFileName is looked for. Nothing when the
        // dictionary is not an effect (logged under source).
        static std::optional<Definition> read(const PlistValue& dict, const std::string& dir,
                                              const std::string& source);
    };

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
    size_t getTotalParticles() const { return def_.maxParticles; }
    float getDuration() const { return def_.duration; }
    float getEmissionRate() const { return def_.emissionRate; }
    Mode getEmitterMode() const { return def_.mode; }
    void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType t) { def_.positionType = t; }
    PositionType getPositionType() const { return def_.positionType; }
    BlendMode getBlendMode() const { return def_.blend; }
    Texture2D* getTexture() const { return def_.texture; }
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
    Definition def_;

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
