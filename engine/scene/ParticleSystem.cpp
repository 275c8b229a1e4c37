/*
 * Turns a property-list description of a particle effect into a Definition and plays it as a
 * stream of textured quads. Loading clamps the numbers, picks texture and blend mode, then copies
 * the result into the node and resets its run. Once the node has entered the scene, update ages
 * particles, drops the dead and emits those now due through emitUntil and emit; draw turns the
 * survivors into quads. Remaining life and elapsed time are kept in microseconds, so every step
 * converts from seconds first. The caches and the seed counter are shared by all systems and
 * emptied by a Director reset hook.
 */
#include "engine/scene/ParticleSystem.h"
#include "engine/base/DataRange.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/formats/Plist.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <zlib.h>

namespace tk {

namespace {

// Effect files give blend factors as OpenGL enum numbers; particleBlendMode compares against these
// two.
constexpr int GL_ONE = 1;
constexpr int GL_SRC_ALPHA = 0x0302;

// Raised once per init, so after a reset the same order of creation gives each system the same
// random stream again.
uint64_t gSeedCounter = 0;
// Emissions counted past this (beyond 2^64 at the most rate over any span) stop counting.
constexpr double kMaxEmissionCount = 1.8e19;
// Textures embedded in effect files, decoded once per file.
std::unordered_map<std::string, RefPtr<Texture2D>>& embeddedTextures() {
    // Keyed by the source string given to Definition::read, so two dictionaries read under one
    // source share the texture decoded first.
    static std::unordered_map<std::string, RefPtr<Texture2D>> cache;
    return cache;
}

// Effect files loaded once per name: games start the same few effects on every tap and coin, and a
// shipped game's assets do not change while it runs. A missing or damaged file is kept as nothing (its
// error was logged when it was first asked for).
std::unordered_map<std::string, std::optional<ParticleSystem::Definition>>& definitions() {
    static std::unordered_map<std::string, std::optional<ParticleSystem::Definition>> cache;
    return cache;
}

// The flag lets every init call this while the hook is added just once.
void registerReset() {
    static bool done = false;
    if (done) return;
    done = true;
    Director::addResetHook([] {
        gSeedCounter = 0;
        embeddedTextures().clear();
        definitions().clear();
    });
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

Color4F clampColor(Color4F c) {
    auto f = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

// Bounds of what an effect file may say; beyond them a value is logged and clamped. Wide enough for any
// designed effect, narrow enough that the arithmetic stays finite.
constexpr double kMaxSeconds = 1e6; // duration, life
constexpr double kMaxRate = 1e6;    // emissions per second
constexpr double kMaxLength = 1e6;  // px, px/s, px/s²
constexpr double kMaxDegrees = 1e6; // angles and spins, degrees and degrees/s
constexpr double kMaxSize = 1e4;    // px

// Colour channels lie in [0, 1]; their variances in [-1, 1].
Color4F readColor(const PlistValue& d, const std::string& prefix, const std::string& source, bool variance) {
    // Builds the key from both parts: prefix "startColor" and name "Red" read "startColorRed".
    auto channel = [&](const char* name) {
        std::string key = prefix + name;
        return float(clampLoaded(source, key, d.getReal(key), variance ? -1 : 0, 1));
    };
    return {channel("Red"), channel("Green"), channel("Blue"), channel("Alpha")};
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/coin.plist" gives
// "fx/", and a bare "coin.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::optional<ParticleSystem::Definition> loadDefinition(const std::string& file) {
    auto text = FileUtils::getInstance().getStringFromFile(file);
    if (!text) {
        logAssetError(file, "particle file not found");
        return std::nullopt;
    }
    std::string error;
    auto root = parsePlist(*text, error);
    if (!root || !root->isDict()) {
        logAssetError(file, root ? "particle file is not a dictionary" : "damaged particle file: " + error);
        return std::nullopt;
    }
    return ParticleSystem::Definition::read(*root, directoryOf(file), file);
}

} // namespace

// The order of the tests matters: a destination of GL_ONE gives Additive whatever the source
// factor or texture. Otherwise a source of GL_ONE gives Premultiplied even over a texture without
// premultiplied alpha, and the remaining pairs follow the texture.
BlendMode particleBlendMode(int source, int destination, bool premultipliedTexture) {
    if (destination == GL_ONE) return BlendMode::Additive;
    if (source == GL_ONE) return BlendMode::Premultiplied;
    // SRC_ALPHA over a texture whose colours already carry alpha would darken the edges twice.
    if (source == GL_SRC_ALPHA && premultipliedTexture) return BlendMode::Premultiplied;
    return premultipliedTexture ? BlendMode::Premultiplied : BlendMode::NonPremultiplied;
}

// Unpacks in 16 KiB pieces because the final size is not known beforehand. The result counts only
// if zlib reached the end of the stream; a damaged or cut-off input gives nothing, not the part
// unpacked so far.
std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& compressed) {
    if (compressed.empty()) return std::nullopt;
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt; // +32: gzip or zlib header
    std::vector<uint8_t> out;
    uint8_t buf[16384];
    // zlib only reads through next_in; the cast is needed because the field is not const by
    // default.
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = static_cast<uInt>(compressed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
        // Spare room in the buffer shows that zlib had no more output to give. If the buffer
        // filled exactly, the loop goes round again, since output may still be pending; with none
        // left, inflate returns an error code and the loop ends as a failure.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR; // the stream ended early
        }
    }
    // Reached on success and on error alike, because the loop breaks instead of returning; it
    // frees what inflateInit2 allocated.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

void ParticleSystem::resetSeedCounter() {
    gSeedCounter = 0;
}

// The result of the load is not passed on: a missing or damaged file still yields a node, and the
// failure shows only in the log.
RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto p = makeRef<ParticleSystem>();
    if (p) p->initWithFile(plistFile);
    return p;
}

bool ParticleSystem::init() {
    registerReset();
    // splitmix64 stream per system: a fresh seed from the counter, spread over the whole state
    rng_ = 0x243F6A8885A308D3ull ^ (++gSeedCounter * 0x9E3779B97F4A7C15ull);
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // Set before loading, so describe reports the name even when the load fails. A failed load
    // leaves def_ as it was.
    file_ = plistFile;
    noteChange();
    registerReset();
    auto& cache = definitions();
    auto it = cache.find(plistFile);
    // A failure is stored too, as an empty optional, so a second request for a bad file neither
    // reads nor logs again.
    if (it == cache.end()) it = cache.emplace(plistFile, loadDefinition(plistFile)).first;
    if (!it->second) return false;
    // Each system owns a copy of the numbers, while the texture behind the RefPtr is shared.
    def_ = *it->second;
    loaded_ = true;
    resetSystem();
    return true;
}

// Reads the dictionary anew on every call, without the per-name cache that initWithFile uses; only
// an embedded texture is remembered, under the source name.
bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& dir,
                                        const std::string& source) {
    file_ = source;
    noteChange();
    std::optional<Definition> def = Definition::read(d, dir, source);
    if (!def) return false;
    def_ = std::move(*def);
    loaded_ = true;
    resetSystem();
    return true;
}

std::optional<ParticleSystem::Definition>
ParticleSystem::Definition::read(const PlistValue& d, const std::string& dir, const std::string& source) {
    Definition def;
    auto real = [&](const char* key, double lo, double hi, double fallback = 0) {
        return float(clampLoaded(source, key, d.getReal(key, fallback), lo, hi));
    };
    // The fallback of -1 sends a missing key into the same error as a negative one. Zero is
    // accepted and gives an effect that never emits, since its pool is always full.
    int64_t max = d.getInt("maxParticles", -1);
    if (max < 0 || max > 100000) {
        logAssetError(source, "maxParticles missing or out of range");
        return std::nullopt;
    }
    def.maxParticles = size_t(max);
    int64_t type = d.getInt("emitterType", 0);
    if (type != 0 && type != 1) {
        logAssetError(source, "unknown emitterType " + std::to_string(type));
        return std::nullopt;
    }
    def.mode = type == 0 ? Mode::Gravity : Mode::Radius;
    def.duration = real("duration", -kMaxSeconds, kMaxSeconds, DURATION_INFINITY);
    // Any negative duration means endless, so -5 and a missing key end up the same; update applies
    // a time limit only when the duration is at least 0.
    if (def.duration < 0) def.duration = DURATION_INFINITY;
    def.life = real("particleLifespan", 0, kMaxSeconds);
    def.lifeVar = real("particleLifespanVariance", -kMaxSeconds, kMaxSeconds);
    def.angle = real("angle", -kMaxDegrees, kMaxDegrees);
    def.angleVar = real("angleVariance", -kMaxDegrees, kMaxDegrees);
    def.sourceVar = {real("sourcePositionVariancex", -kMaxLength, kMaxLength),
                     real("sourcePositionVariancey", -kMaxLength, kMaxLength)};
    def.startColor = readColor(d, "startColor", source, false);
    def.startColorVar = readColor(d, "startColorVariance", source, true);
    def.endColor = readColor(d, "finishColor", source, false);
    def.endColorVar = readColor(d, "finishColorVariance", source, true);
    def.startSize = real("startParticleSize", -kMaxSize, kMaxSize);
    def.startSizeVar = real("startParticleSizeVariance", -kMaxSize, kMaxSize);
    // A negative finish size, which is also the fallback, makes emit set no size change, so the
    // particle keeps its start size.
    def.endSize = real("finishParticleSize", -kMaxSize, kMaxSize, -1);
    def.endSizeVar = real("finishParticleSizeVariance", -kMaxSize, kMaxSize);
    def.startSpin = real("rotationStart", -kMaxDegrees, kMaxDegrees);
    def.startSpinVar = real("rotationStartVariance", -kMaxDegrees, kMaxDegrees);
    def.endSpin = real("rotationEnd", -kMaxDegrees, kMaxDegrees);
    def.endSpinVar = real("rotationEndVariance", -kMaxDegrees, kMaxDegrees);
    def.gravity = {real("gravityx", -kMaxLength, kMaxLength), real("gravityy", -kMaxLength, kMaxLength)};
    def.speed = real("speed", -kMaxLength, kMaxLength);
    def.speedVar = real("speedVariance", -kMaxLength, kMaxLength);
    def.radialAccel = real("radialAcceleration", -kMaxLength, kMaxLength);
    def.radialAccelVar = real("radialAccelVariance", -kMaxLength, kMaxLength);
    def.tangentialAccel = real("tangentialAcceleration", -kMaxLength, kMaxLength);
    def.tangentialAccelVar = real("tangentialAccelVariance", -kMaxLength, kMaxLength);
    // The start radius comes from the "max" key and the end radius from the "min" key, but nothing
    // orders them: with a larger minRadius the particles move outwards.
    def.startRadius = real("maxRadius", -kMaxLength, kMaxLength);
    def.startRadiusVar = real("maxRadiusVariance", -kMaxLength, kMaxLength);
    def.endRadius = real("minRadius", -kMaxLength, kMaxLength);
    def.endRadiusVar = real("minRadiusVariance", -kMaxLength, kMaxLength);
    def.rotatePerSecond = real("rotatePerSecond", -kMaxDegrees, kMaxDegrees);
    def.rotatePerSecondVar = real("rotatePerSecondVariance", -kMaxDegrees, kMaxDegrees);
    int64_t pt = d.getInt("positionType", 0);
    def.positionType = pt == 1   ? PositionType::Relative
                       : pt == 2 ? PositionType::Grouped
                                 : PositionType::Free;
    // Without a given rate, the pool is spread over one lifespan: 100 particles living 2 s give 50
    // per second. A lifespan of 0 gives rate 0, which also avoids the division and makes update
    // skip emission.
    if (d.find("emissionRate"))
        def.emissionRate = real("emissionRate", 0, kMaxRate);
    else
        def.emissionRate = def.life > 0 ? float(std::min(double(def.maxParticles) / def.life, kMaxRate)) : 0;

    // Texture: the named file next to the effect, else the one embedded in it.
    std::string texName = d.getString("textureFileName");
    FileUtils& fu = FileUtils::getInstance();
    if (!texName.empty()) {
        // The file beside the effect wins; otherwise the name is tried as it stands.
        std::string path = fu.isFileExist(dir + texName) ? dir + texName : texName;
        if (fu.isFileExist(path)) def.texture = TextureCache::getInstance()->addImage(path);
    }
    std::string data = d.getString("textureImageData");
    if (!def.texture && !data.empty()) {
        auto& cache = embeddedTextures();
        auto it = cache.find(source);
        if (it != cache.end()) {
            def.texture = it->second;
        } else {
            auto packed = base64Decode(data);
            auto raw = packed ? inflateBytes(*packed) : std::nullopt;
            // Preset for base64Decode and inflateBytes, which give no reason when they fail;
            // decodeImage receives the string so that it can put in its own.
            std::string error = "bad base64 or gzip data";
            auto image = raw ? TextureCache::decodeImage(*raw, error) : std::nullopt;
            if (image) {
                def.texture = Texture2D::createWithPixels(std::move(image->rgba), image->width, image->height,
                                                          true, source + "#textureImageData");
                cache.emplace(source, def.texture);
            } else {
                logAssetError(source, "embedded texture: " + error);
            }
        }
    }
    // A missing texture is logged but does not fail the read: the system still runs and draw
    // returns early.
    if (!def.texture) logAssetError(texName.empty() ? source : dir + texName, "particle texture not found");
    bool premultiplied = !def.texture || def.texture->hasPremultipliedAlpha();
    def.blend = particleBlendMode(int(d.getInt("blendFuncSource", GL_ONE)),
                                  int(d.getInt("blendFuncDestination", 771)), premultiplied);
    return def;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Ends emission only. Particles already alive play out in update, which then removes the node if
// autoRemove_ is set.
void ParticleSystem::stopSystem() {
    active_ = false;
}

// Leaves rng_ alone, so a second run of the same system continues the random stream and looks
// different from the first. A system with no definition loaded stays inactive.
void ParticleSystem::resetSystem() {
    particles_.clear();
    particles_.reserve(def_.maxParticles); // emitting never allocates
    elapsed_ = 0;
    nextEmitIn_ = 0;
    emitted_ = 0;
    active_ = loaded_;
}

// Advances a splitmix64 state and keeps the top 24 bits, as many as a float holds exactly. The
// result lies in [0, 1); the largest is 16777215/16777216.
float ParticleSystem::random01() {
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(z >> 40) * (1.0f / 16777216.0f);
}

// The space of the result depends on the position type: world for Free, the parent's for Relative,
// the node's own for Grouped. draw undoes the same transform, so the two must change together.
Vec2 ParticleSystem::emissionOrigin() const {
    switch (def_.positionType) {
    case PositionType::Free:
        return getNodeToWorldTransform().apply({0, 0});
    case PositionType::Relative:
        return getNodeToParentTransform().apply({0, 0});
    case PositionType::Grouped:
        break;
    }
    return {0, 0};
}

// Creates one particle that was due ageSeconds before the end of the frame. The random draws form
// one stream, so adding, removing or reordering them changes every later particle of a seeded run.
void ParticleSystem::emit(float ageSeconds) {
    Particle p;
    float life = std::max(0.0f, def_.life + def_.lifeVar * random11());
    // A life of 0.01 s and an age of 0.012 s leave 10000 - 12000 = -2000 microseconds, so the
    // particle is dropped after a single random draw.
    p.left = secondsToMicros(life) - secondsToMicros(ageSeconds);
    if (p.left <= 0) return; // born and gone within this frame
    p.origin = emissionOrigin();
    p.pos = {def_.sourceVar.x * random11(), def_.sourceVar.y * random11()};
    Color4F s = clampColor({def_.startColor.r + def_.startColorVar.r * random11(),
                            def_.startColor.g + def_.startColorVar.g * random11(),
                            def_.startColor.b + def_.startColorVar.b * random11(),
                            def_.startColor.a + def_.startColorVar.a * random11()});
    Color4F e = clampColor({def_.endColor.r + def_.endColorVar.r * random11(),
                            def_.endColor.g + def_.endColorVar.g * random11(),
                            def_.endColor.b + def_.endColorVar.b * random11(),
                            def_.endColor.a + def_.endColorVar.a * random11()});
    // Turns a whole-life change into a change per second: growing from 10 to 30 over 4 s gives a
    // deltaSize of 5.
    float inv = life > 0 ? 1.0f / life : 0.0f;
    p.color = s;
    p.deltaColor = {(e.r - s.r) * inv, (e.g - s.g) * inv, (e.b - s.b) * inv, (e.a - s.a) * inv};
    p.size = std::max(0.0f, def_.startSize + def_.startSizeVar * random11());
    if (def_.endSize >= 0)
        p.deltaSize = (std::max(0.0f, def_.endSize + def_.endSizeVar * random11()) - p.size) * inv;
    p.rotation = def_.startSpin + def_.startSpinVar * random11();
    p.deltaRotation = (def_.endSpin + def_.endSpinVar * random11() - p.rotation) * inv;
    float a = radians(def_.angle + def_.angleVar * random11());
    if (def_.mode == Mode::Gravity) {
        float speed = def_.speed + def_.speedVar * random11();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = def_.radialAccel + def_.radialAccelVar * random11();
        p.tangentialAccel = def_.tangentialAccel + def_.tangentialAccelVar * random11();
    } else {
        p.radius = def_.startRadius + def_.startRadiusVar * random11();
        p.deltaRadius = (def_.endRadius + def_.endRadiusVar * random11() - p.radius) * inv;
        p.angle = a;
        // Holds radians per second despite its name, because advance adds it to an angle in
        // radians.
        p.degreesPerSecond = radians(def_.rotatePerSecond + def_.rotatePerSecondVar * random11());
        // Replaces the position drawn from sourceVar, which has no effect in this mode. The minus
        // signs put the particle opposite its angle: angle 0 with radius 10 starts at (-10, 0).
        p.pos = {-std::cos(a) * p.radius, -std::sin(a) * p.radius};
    }
    // Catches up on the part of the frame already lived, in one step, so particles born in the
    // same frame are spread along their paths instead of bunched at the origin.
    if (ageSeconds > 0) advance(p, ageSeconds);
    particles_.push_back(p);
}

// Needs a rate above 0, which update checks, since skipTo divides by it. At 100 per second with
// end at 50000, the births fall at 0, 10000, 20000, 30000 and 40000: five, matching ceil(5). One
// due exactly at end waits for the next frame.
void ParticleSystem::emitUntil(Micros end, Micros now) {
    // Bounded by the pool: at most maxParticles tries a frame (a try may give nothing when the
    // particle is born and gone within the frame), none once the pool is full, so a huge rate or
    // a tiny life costs no more than a full pool. Emission k falls at k / rate, so those before
    // `end` number ceil(end · rate); when more are due than the pool holds, only the youngest can
    // still be alive at `end` and the older ones are dropped unseen.
    double rate = def_.emissionRate;
    auto dueBefore = [&] {
        // The cap comes before the cast because converting a double too large for uint64_t is
        // undefined.
        return uint64_t(std::min(std::ceil(double(end) * rate / 1e6), kMaxEmissionCount));
    };
    auto skipTo = [&](uint64_t k) {
        emitted_ = std::max(emitted_, k);
        // nextEmitIn_ is a moment counted from the reset, not a delay. Working it out from the
        // count each time keeps rounding errors from adding up.
        nextEmitIn_ = double(emitted_) * 1e6 / rate;
    };
    if (nextEmitIn_ >= double(end)) return;
    uint64_t due = dueBefore();
    // With 1000 due, 200 already counted and a pool of 100, this jumps to 900 and leaves 100 to
    // try. The first test keeps the unsigned subtraction from wrapping.
    if (due > emitted_ && due - emitted_ > def_.maxParticles) skipTo(due - def_.maxParticles);
    size_t tries = 0;
    while (nextEmitIn_ < double(end) && particles_.size() < def_.maxParticles && tries < def_.maxParticles) {
        // Age runs to now, not to end, so in the frame where the duration runs out a particle is
        // still moved up to the frame's end.
        emit(float((double(now) - nextEmitIn_) / 1e6));
        ++tries;
        skipTo(emitted_ + 1);
    }
    // The pool filled up or the tries ran out. The remaining births are counted as done, otherwise
    // they would burst out late once room appeared; the max then holds the next one at end or
    // later despite rounding or the count cap.
    if (nextEmitIn_ < double(end)) {
        skipTo(due);
        nextEmitIn_ = std::max(nextEmitIn_, double(end));
    }
}

void ParticleSystem::advance(Particle& p, float dt) {
    if (def_.mode == Mode::Gravity) {
        Vec2 radial;
        float len = p.pos.length();
        // At the exact emission point there is no outward direction, and dividing by the length
        // would give NaN.
        if (len > 0) radial = p.pos / len;
        // The outward direction turned a quarter turn, (x, y) to (-y, x), so a positive value
        // pushes the particle counterclockwise with y up.
        Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
        // Velocity changes first and the position then uses the new value: dir.y 50 with gravity
        // -100 over 0.1 s becomes 40, and the particle rises 4. Swapping the lines would change
        // every path.
        p.dir += (radial * p.radialAccel + tangential + def_.gravity) * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dtSeconds) {
    Micros dt = secondsToMicros(dtSeconds);
    if (dt > 0) {
        float s = float(dt) / 1e6f;
        // Ageing comes before emission: emit has already moved new particles to the frame's end,
        // so they must not be advanced again here, and removing the dead first frees pool room for
        // them.
        for (auto& p : particles_) {
            p.left -= dt;
            if (p.left > 0) advance(p, s);
        }
        std::erase_if(particles_, [](const Particle& p) { return p.left <= 0; });

        if (active_) {
            // Emission k falls at k / rate seconds; this frame covers (elapsed, elapsed + dt],
            // cut at the duration.
            Micros end = elapsed_ + dt;
            // With 0.95 s elapsed, a step of 0.1 s and a duration of 1 s, births stop at 1 s,
            // while the uncut 1.05 s is still passed as now.
            if (def_.duration >= 0) end = std::min(end, secondsToMicros(def_.duration));
            if (def_.emissionRate > 0) emitUntil(end, elapsed_ + dt);
            elapsed_ += dt;
            if (def_.duration >= 0 && elapsed_ >= secondsToMicros(def_.duration)) stopSystem();
        }
    }
    // Outside the dt test, so a finished system is also removed in a frame of zero length.
    if (!active_ && particles_.empty() && autoRemove_ && parent_) {
        RefPtr<Node> self(this); // the parent may hold the last reference
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world) {
    if (!def_.texture || particles_.empty() || displayedOpacity_ == 0) return;
    // Where particle origins live, seen from this node: they stay put when the emitter moves
    // (free, relative) or move with it (grouped).
    AffineTransform toLocal;
    // The world transform is applied again to each corner, so this inverse cancels it for the
    // origin alone. The offset p.pos is still turned and scaled with the node.
    if (def_.positionType == PositionType::Free)
        toLocal = world.inverse();
    else if (def_.positionType == PositionType::Relative)
        toLocal = getNodeToParentTransform().inverse();
    bool premultiply = def_.blend == BlendMode::Premultiplied;
    float opacity = float(displayedOpacity_) / 255.0f;
    for (const auto& p : particles_) {
        Vec2 c = toLocal.apply(p.origin) + p.pos;
        float h = p.size / 2;
        // The corner formula turns counterclockwise for positive angles with y up, hence the minus
        // sign.
        float r = -radians(p.rotation); // clockwise degrees
        float cs = std::cos(r), sn = std::sin(r);
        auto corner = [&](float x, float y) {
            return world.apply({c.x + x * cs - y * sn, c.y + x * sn + y * cs});
        };
        Color4F col = clampColor(p.color);
        float a = col.a * opacity;
        // Premultiplied blending expects colours already multiplied by alpha: white at alpha 0.5
        // and full opacity is sent as 128 in all four channels. The other modes keep the full
        // colour and pass alpha separately.
        float m = premultiply ? a : 1.0f;
        auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        Color4B vc{byte(col.r * m), byte(col.g * m), byte(col.b * m), byte(a)};
        // Corners go bottom left, bottom right, top left, top right with y up; v runs the other
        // way, 1 at the bottom and 0 at the top.
        Vertex q[4] = {{corner(-h, -h), vc, {0, 1}},
                       {corner(h, -h), vc, {1, 1}},
                       {corner(-h, h), vc, {0, 0}},
                       {corner(h, h), vc, {1, 0}}};
        renderer.drawQuad(def_.texture, def_.blend, q);
    }
}

void ParticleSystem::describe(NodeInfo& info) const {
    // Reports the effect's file or source name, not its texture, which is why both load functions
    // call noteChange as soon as they set file_.
    info.image = file_;
}

} // namespace tk
