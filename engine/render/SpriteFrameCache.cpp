/*
 * Turns frame lists into named sprite frames that point into a shared texture, and finds them by
 * name. A list given by file name is read, parsed as a plist and paired with a texture from
 * TextureCache; the dictionary step then checks each entry and publishes the frames together at
 * the end. Names share one map, so a later list replaces an earlier frame of the same name. Lists
 * that loaded are remembered and not read again until removeAll, which the Director's reset hook
 * also calls.
 */
#include "engine/render/SpriteFrameCache.h"
#include "engine/base/DataRange.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include <cmath>
#include <cstdlib>

namespace tk {

namespace {
SpriteFrameCache* gInstance = nullptr;
// Largest coordinate, offset or size a frame list may give, in pixels.
constexpr double kMaxSheetCoordinate = 65536;

// Reads up to n numbers separated by commas and braces; the braces must balance.
bool parseNumbers(const std::string& s, float* out, int n) {
    // Only the balance of the braces counts, not their nesting: "{{1,2},{3,4}}" and "1 2 3 4" both
    // give four numbers.
    int depth = 0, count = 0;
    const char* p = s.c_str();
    while (*p) {
        char c = *p;
        if (c == '{') {
            ++depth, ++p;
        } else if (c == '}') {
            // A closing brace ahead of its opening one, as in "}1,2{", fails here although the
            // totals would match at the end.
            if (--depth < 0) return false;
            ++p;
        } else if (c == ',' || c == ' ' || c == '\t') {
            ++p;
        } else {
            char* end = nullptr;
            // strtod leaves end at p when no number starts there, so stray letters are refused.
            // The negated comparison below also catches NaN, for which <= is false.
            double v = std::strtod(p, &end);
            // beyond any texture, and beyond float: refused rather than turned into inf or NaN
            if (end == p || count >= n || !(std::fabs(v) <= kMaxSheetCoordinate)) return false;
            out[count++] = float(v);
            p = end;
        }
    }
    return depth == 0 && count == n;
}

// Keeps the trailing slash so that a name can be appended: "ui/a.plist" gives "ui/", and a bare
// name gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string stripExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "v1.2/sheet" stays whole, while
    // "v1.2/sheet.plist" loses ".plist".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}
} // namespace

std::optional<Rect> parseRectString(const std::string& s) {
    float v[4];
    if (!parseNumbers(s, v, 4)) return std::nullopt;
    return Rect(v[0], v[1], v[2], v[3]);
}

std::optional<Vec2> parsePointString(const std::string& s) {
    float v[2];
    if (!parseNumbers(s, v, 2)) return std::nullopt;
    return Vec2(v[0], v[1]);
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // The hook is added once per process, even if the instance is destroyed and made again. It
    // looks at gInstance when it runs, so it finds the current instance or none.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Director::addResetHook([] {
            if (gInstance) gInstance->removeAll();
        });
    }
    if (!gInstance) gInstance = new SpriteFrameCache();
    return gInstance;
}

void SpriteFrameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return load(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return load(plist, &textureFile);
}

bool SpriteFrameCache::load(const std::string& plist, const std::string* textureFile) {
    // The key is the plist string as passed; for a list already loaded, textureFile is not looked
    // at.
    if (isLoaded(plist)) return true;
    auto text = FileUtils::getInstance().getStringFromFile(plist);
    if (!text) {
        logAssetError(plist, "file not found");
        return false;
    }
    std::string err;
    auto root = parsePlist(*text, err);
    if (!root) {
        logAssetError(plist, err);
        return false;
    }
    // Checked before the texture is fetched, so a list without frames does not load an image.
    if (!root->isDict() || !root->find("frames") || !root->find("frames")->isDict()) {
        logAssetError(plist, "no \"frames\" dictionary");
        return false;
    }
    std::string texName;
    if (textureFile) {
        texName = *textureFile;
    } else {
        // For "ui/a.plist", a metadata name "b.png" gives "ui/b.png" and no name gives "ui/a.png".
        // An explicit textureFile is used as passed, without the list's directory.
        const PlistValue* meta = root->find("metadata");
        std::string named =
            meta ? meta->getString("realTextureFileName", meta->getString("textureFileName")) : "";
        texName = named.empty() ? stripExtension(plist) + ".png" : directoryOf(plist) + named;
    }
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(texName);
    if (!tex) return false; // the cache has logged the texture
    if (!addSpriteFramesWithDictionary(*root, tex, plist)) return false;
    // Recorded only after success, so a list that failed is read again on the next request.
    loaded_.insert(plist);
    return true;
}

// Also serves callers that have parsed a list themselves: source only labels the log messages, and
// the list is not marked as loaded. The texture must not be null, as its size is read for each
// entry's bounds check.
bool SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& root, RefPtr<Texture2D> tex,
                                                     const std::string& source) {
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        logAssetError(source, "no \"frames\" dictionary");
        return false;
    }
    const PlistValue* meta = root.find("metadata");
    int format = meta ? int(meta->getInt("format", 0)) : 0;
    if (format < 0 || format > 3) {
        logAssetError(source, "unsupported frame list format " + std::to_string(format));
        return false;
    }
    // Parse everything first, so a damaged entry leaves the cache as it was.
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> parsed;
    for (auto& [name, f] : frames->entries()) {
        auto fail = [&, n = name](const std::string& what) {
            logAssetError(source, "frame \"" + n + "\": " + what);
            return false;
        };
        if (!f.isDict()) return fail("not a dictionary");
        auto clamped = [&, n = name](const std::string& key, double v, double lo) {
            return float(clampLoaded(source, "frame \"" + n + "\" " + key, v, lo, kMaxSheetCoordinate));
        };
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        std::vector<std::string> aliases;
        if (format == 0) {
            for (const char* k : {"x", "y", "width", "height"})
                if (!f.find(k)) return fail(std::string("missing \"") + k + "\"");
            // A width of 70000 or NaN becomes -1 and so fails the area check, which refuses the
            // whole list.
            auto number = [&dict = f](const char* key) {
                double v = dict.getReal(key);
                return float(std::fabs(v) <= kMaxSheetCoordinate ? v : -1); // refused below as outside
            };
            rect = Rect(number("x"), number("y"), number("width"), number("height"));
            offset = Vec2(clamped("offsetX", f.getReal("offsetX"), -kMaxSheetCoordinate),
                          clamped("offsetY", f.getReal("offsetY"), -kMaxSheetCoordinate));
            original = Size(clamped("originalWidth", f.getReal("originalWidth", rect.size.width), 0),
                            clamped("originalHeight", f.getReal("originalHeight", rect.size.height), 0));
        } else {
            const bool v3 = format == 3;
            const char* rectKey = v3 ? "textureRect" : "frame";
            const char* offKey = v3 ? "spriteOffset" : "offset";
            const char* sizeKey = v3 ? "spriteSourceSize" : "sourceSize";
            auto r = parseRectString(f.getString(rectKey));
            if (!r) return fail(std::string("missing or bad \"") + rectKey + "\"");
            rect = *r;
            // An absent offset or source size falls back to a default, but one that is present and
            // malformed refuses the list.
            if (f.find(offKey)) {
                auto o = parsePointString(f.getString(offKey));
                if (!o) return fail(std::string("bad \"") + offKey + "\"");
                offset = *o;
            }
            original = rect.size;
            if (f.find(sizeKey)) {
                auto s = parsePointString(f.getString(sizeKey));
                if (!s) return fail(std::string("bad \"") + sizeKey + "\"");
                original = Size(clamped(std::string(sizeKey) + " width", s->x, 0),
                                clamped(std::string(sizeKey) + " height", s->y, 0));
            }
            rotated = f.getBool(v3 ? "textureRotated" : "rotated");
            if (v3) {
                // spriteSize replaces only the size taken from textureRect; the origin stays. The
                // fallback for the original size was set above and still comes from textureRect.
                if (auto* sz = f.find("spriteSize")) {
                    auto s = parsePointString(sz->asString());
                    if (!s) return fail("bad \"spriteSize\"");
                    rect.size = Size(s->x, s->y);
                }
                if (auto* al = f.find("aliases"))
                    for (auto& a : al->items()) aliases.push_back(a.asString());
            }
        }
        // the area the frame covers in the sheet must lie inside the texture
        float sw = rotated ? rect.size.height : rect.size.width;
        float sh = rotated ? rect.size.width : rect.size.height;
        // A rotated 30 by 50 frame at (100, 0) covers 50 pixels across and 30 down, so the texture
        // must be at least 150 wide. Ending exactly on the edge is allowed.
        if (rect.origin.x < 0 || rect.origin.y < 0 || sw < 0 || sh < 0 ||
            rect.origin.x + sw > float(tex->getPixelsWide()) ||
            rect.origin.y + sh > float(tex->getPixelsHigh()))
            return fail("rectangle lies outside the texture");
        auto frame = SpriteFrame::create(tex, rect, rotated, offset, original, name);
        parsed.emplace_back(name, frame);
        // Aliases are further names for the same frame object, whose getName still gives the
        // entry's own name.
        for (auto& a : aliases) parsed.emplace_back(a, frame);
    }
    // On a name clash the later pair wins, whether the earlier frame came from this list or was
    // cached before.
    for (auto& [name, frame] : parsed) frames_[name] = frame;
    return true;
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
    frames_[name] = std::move(frame);
}

// The pointer is borrowed from the map: removing or replacing the name may free the frame unless
// the caller holds a reference.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // An unknown name is ignored. loaded_ is not touched, so adding the same list again does not
    // bring the frame back.
    frames_.erase(name);
}

void SpriteFrameCache::removeAll() {
    // Both go together: if loaded_ were kept, a list asked for again would report success without
    // its frames.
    frames_.clear();
    loaded_.clear();
}

} // namespace tk
