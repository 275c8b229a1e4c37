/*
 * Checks a replacement art folder against a generated pack and returns a list of findings sorted
 * by kind. The pack decides what must exist for fonts, particles, skeletons, sounds and texts,
 * while the manifest lists the images and sheets; pack files also supply the reference sizes,
 * glyphs, movements and strings. Art files are mostly opened with the engine's loaders, whose
 * logged errors are collected and turned into findings. Those loaders work through process-wide
 * singletons (search paths, frame cache, texture cache, armature manager), so the checks run one
 * after another and clear that state between files.
 */
#include "tools/assetgen/ArtCheck.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/font/BMFontConfig.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/ParticleSystem.h"
#include "tools/assetgen/LanguageFile.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tinyxml2.h>

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// Gives nothing when the file cannot be opened; an empty file gives an empty string, so callers
// can tell the two apart. Binary mode keeps the bytes of images and compressed files unchanged.
std::optional<std::string> readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return std::nullopt;
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string sizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// Asset errors the engine logs while a loader runs, in order.
class ErrorCapture {
public:
    // Old errors are reset before the observer is set, so they cannot be mistaken for those of the
    // loader about to run. The observer holds this object's address, so the object has to stay
    // where it was built.
    ErrorCapture() {
        tk::resetAssetErrors();
        tk::setAssetErrorObserver([this](const std::string& name, const std::string& reason) {
            lines_.push_back(name + ": " + reason);
        });
    }
    // Clears the observer instead of putting an earlier one back, so captures must not be nested:
    // the inner one would end the outer one's recording.
    ~ErrorCapture() {
        tk::setAssetErrorObserver(nullptr);
        tk::resetAssetErrors();
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

struct DecodedSize {
    int width = 0, height = 0;
};

// The image decoded as the game decodes it; nothing with the reason when it will not load.
std::optional<DecodedSize> decodeFile(const fs::path& p, std::string& err) {
    auto bytes = readFile(p);
    if (!bytes) {
        err = "cannot read the file";
        return std::nullopt;
    }
    std::vector<uint8_t> data(bytes->begin(), bytes->end());
    auto img = tk::TextureCache::decodeImage(data, err);
    if (!img) return std::nullopt;
    return DecodedSize{img->width, img->height};
}

// A sheet's frames with the size each stands for (its untrimmed size), read by the engine's frame
// list reader; the texture is decoded for real when decodeTexture is set.
struct Sheet {
    std::map<std::string, tk::Size> frames;
    std::vector<std::string> errors; // the frame list's and the texture's
};

// Gives nothing only when the plist cannot be read, which the caller reports as a missing sheet. A
// plist that will not parse still gives a Sheet, with the error and no frames, so the caller can
// tell a broken sheet from an absent one. Texture faults do not stop the frames from being read.
std::optional<Sheet> readSheet(const fs::path& dir, const std::string& base) {
    fs::path plist = dir / (base + ".plist");
    auto text = readFile(plist);
    if (!text) return std::nullopt;
    Sheet sheet;
    std::string err;
    auto root = tk::parsePlist(*text, err);
    if (!root) {
        sheet.errors.push_back(base + ".plist: " + err);
        return sheet;
    }
    // The texture name is taken from realTextureFileName, then textureFileName, then the sheet's
    // own name with .png. A name from the metadata is relative to the plist's folder: for base
    // pvr/x, a texture named x.png is looked for as pvr/x.png.
    const tk::PlistValue* meta = root->find("metadata");
    std::string texName =
        meta ? meta->getString("realTextureFileName", meta->getString("textureFileName")) : "";
    fs::path texPath = texName.empty() ? dir / (base + ".png") : plist.parent_path() / texName;
    std::string texShown = fs::relative(texPath, dir).generic_string();
    std::string why;
    if (!fs::exists(texPath))
        sheet.errors.push_back(texShown + ": the sheet's texture is missing");
    else if (!decodeFile(texPath, why))
        sheet.errors.push_back(texShown + ": " + why);
    // frames are checked against a texture as large as any: the texture's own faults are above
    auto stand = tk::Texture2D::createDeferred(16384, 16384, true, texShown,
                                               [](std::string& e) -> std::optional<std::vector<uint8_t>> {
                                                   e = "not decoded by the art check";
                                                   return std::nullopt;
                                               });
    // Starts after the texture was test-decoded above, so these lines hold what is logged while
    // frames are added and looked up.
    ErrorCapture capture;
    auto* cache = tk::SpriteFrameCache::getInstance();
    // The cache is shared and looked up by frame name alone. Without clearing it, a frame left
    // over from an earlier sheet could answer for one this sheet lacks.
    cache->removeAll();
    if (cache->addSpriteFramesWithDictionary(*root, stand, base + ".plist")) {
        if (const tk::PlistValue* frames = root->find("frames"))
            for (const auto& [name, value] : frames->entries())
                if (tk::SpriteFrame* f = cache->getSpriteFrameByName(name))
                    sheet.frames[name] = f->getOriginalSize();
    }
    for (const auto& l : capture.lines()) sheet.errors.push_back(l);
    cache->removeAll();
    return sheet;
}

// Lists files directly in one subfolder as "sub/name", a form that can be appended to either the
// pack or the art folder. The extension is compared exactly, including case. A missing subfolder
// sets the error code and gives an empty list, so a pack without that kind of asset skips the
// check. Sorting is needed because directory order is unspecified.
std::vector<std::string> filesUnder(const fs::path& dir, const std::string& sub, const std::string& ext) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / sub, ec))
        if (e.is_regular_file() && e.path().extension() == ext)
            out.push_back(sub + "/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Codes from space (0x20) to 0x7e are shown as the character in quotes, so 65 becomes 'A'; control
// characters have no visible form and are shown by number.
std::string printable(uint32_t id) {
    if (id >= 0x20 && id < 0x7f) return std::string("'") + char(id) + "'";
    return "U+" + std::to_string(id);
}

} // namespace

// The manifest is held by reference, so it must outlive this object; the two folder names are the
// object's own.
ArtCheck::ArtCheck(const Manifest& manifest, std::string packDir, std::string artDir)
    : manifest_(manifest), pack_(std::move(packDir)), art_(std::move(artDir)) {}

// Can be called again: findings start empty on each run. The checks append in a fixed order, and
// the stable sort at the end groups findings by kind while keeping that order within a kind.
std::vector<ArtFinding> ArtCheck::run() {
    findings_.clear();
    // the engine's loaders look in the art folder only, as the game would with it alone
    auto& files = tk::FileUtils::getInstance();
    // The search paths belong to the whole process, so they are saved here and put back once the
    // checks are done. A new check belongs between the two calls, and an early return there would
    // leave the engine looking in the art folder.
    auto savedPaths = files.getSearchPaths();
    files.setSearchPaths({art_});
    checkSheets();
    checkStandaloneImages();
    checkBitmapFonts();
    checkParticles();
    checkArmatures();
    checkSounds();
    checkVectorFonts();
    checkTexts();
    checkUnreadFormats();
    files.setSearchPaths(savedPaths);
    // Drops textures cached while the art folder was the search path, so later code cannot pick
    // them up by name.
    tk::TextureCache::getInstance()->removeAllTextures();
    std::stable_sort(findings_.begin(), findings_.end(), [](const ArtFinding& a, const ArtFinding& b) {
        static const std::vector<std::string> order = {"missing", "frame", "size", "format", "text"};
        auto rank = [](const std::string& k) {
            // The position in the list is the rank, so "missing" is 0 and "text" is 4. A kind that
            // is not listed ranks 5 and sorts last.
            return std::find(order.begin(), order.end(), k) - order.begin();
        };
        return rank(a.kind) < rank(b.kind);
    });
    return findings_;
}

// For each manifest sheet, looks up its images among the frames the engine could load from the
// art, then compares sizes. The expected size is that of the pack's frame when there is one and
// the manifest's otherwise. Errors in the pack's own sheet are not reported, as the findings are
// about the art.
void ArtCheck::checkSheets() {
    for (const SheetSpec& entry : manifest_.sheets()) {
        auto art = readSheet(art_, entry.base);
        if (!art) {
            add("missing", "sheet " + entry.base + ".plist");
            continue;
        }
        for (const auto& e : art->errors) add("format", e);
        auto ref = readSheet(pack_, entry.base);
        for (const ImageSpec& img : manifest_.images()) {
            if (img.sheet != entry.id) continue;
            auto found = art->frames.find(img.name);
            if (found == art->frames.end()) {
                // a packer fed a folder keeps the folder in the names
                auto prefixed = std::find_if(art->frames.begin(), art->frames.end(), [&](const auto& f) {
                    const std::string& n = f.first;
                    // The length test comes first so that the subtraction cannot wrap. For
                    // star.png, the name icons/star.png matches because a slash stands before the
                    // suffix, but bigstar.png does not.
                    return n.size() > img.name.size() &&
                           n.compare(n.size() - img.name.size(), img.name.size(), img.name) == 0 &&
                           n[n.size() - img.name.size() - 1] == '/';
                });
                // The last branch stays silent when the sheet had errors and gave no frames at
                // all: the error is already listed, and a "lacks frame" line for each image would
                // bury it.
                if (prefixed != art->frames.end())
                    add("frame", entry.base + " names frame " + img.name + " \"" + prefixed->first +
                                     "\" (drop the folder prefix)");
                else if (art->errors.empty() || !art->frames.empty())
                    add("frame", entry.base + " lacks frame " + img.name);
                continue;
            }
            tk::Size want(float(img.width), float(img.height));
            if (ref)
                if (auto r = ref->frames.find(img.name); r != ref->frames.end()) want = r->second;
            // This is the untrimmed size, so a packer may cut transparent margins without causing
            // a size finding.
            tk::Size got = found->second;
            if (got.width != want.width || got.height != want.height)
                add("size", img.name + " (" + entry.base + ") is " +
                                sizeText(int(got.width), int(got.height)) + ", the layout gives it " +
                                sizeText(int(want.width), int(want.height)));
        }
    }
}

void ArtCheck::checkStandaloneImages() {
    for (const ImageSpec& img : manifest_.images()) {
        // A negative sheet number marks an image that is a file of its own; the others are covered
        // by the sheet check.
        if (img.sheet >= 0) continue;
        fs::path p = fs::path(art_) / img.name;
        if (!fs::exists(p)) {
            add("missing", img.name);
            continue;
        }
        std::string err;
        auto got = decodeFile(p, err);
        if (!got) {
            add("format", img.name + ": " + err);
            continue;
        }
        // The manifest size is the fallback. If the pack's file decodes, its size wins, and if it
        // does not, the reason is dropped because it says nothing about the art.
        int wantW = img.width, wantH = img.height;
        std::string ignored;
        if (auto ref = decodeFile(fs::path(pack_) / img.name, ignored))
            wantW = ref->width, wantH = ref->height;
        if (got->width != wantW || got->height != wantH)
            add("size", img.name + " is " + sizeText(got->width, got->height) + ", the layout gives it " +
                            sizeText(wantW, wantH));
    }
}

// The pack's .fnt files decide which fonts must exist. Each is parsed from the art folder, then
// its page images are decoded, then its glyphs are compared with the pack's version. A font that
// will not parse gets one finding and skips the rest, since its pages and glyphs are unknown.
void ArtCheck::checkBitmapFonts() {
    for (const std::string& name : filesUnder(pack_, "bmFont", ".fnt")) {
        auto data = readFile(fs::path(art_) / name);
        if (!data) {
            add("missing", name);
            continue;
        }
        std::string err;
        auto font = tk::BMFontConfig::parse(*data, &err);
        if (!font) {
            add("format", name + ": " + err);
            continue;
        }
        // Page names in a .fnt are relative to its own folder, so they are joined to that folder
        // and not to the art root.
        fs::path dir = (fs::path(art_) / name).parent_path();
        for (const std::string& page : font->pages()) {
            fs::path p = dir / page;
            std::string shown = fs::path(name).parent_path().generic_string() + "/" + page;
            if (!fs::exists(p))
                add("missing", shown + " (page of " + name + ")");
            else if (!decodeFile(p, err))
                add("format", shown + ": " + err);
        }
        auto refData = readFile(fs::path(pack_) / name);
        auto ref = refData ? tk::BMFontConfig::parse(*refData, nullptr) : nullptr;
        // Without a readable pack font there is no glyph list to compare with, so the check of
        // this font ends after its pages.
        if (!ref) continue;
        std::string lacking;
        for (uint32_t id = 0; id < 0x80; ++id) { // the generated fonts hold ASCII only
            // Only glyphs the pack's font has are required, and they are collected so that a font
            // gets one finding instead of one per character.
            if (ref->glyph(id) && !font->glyph(id)) lacking += (lacking.empty() ? "" : " ") + printable(id);
        }
        if (!lacking.empty()) add("missing", name + " lacks the glyphs " + lacking);
    }
}

void ArtCheck::checkParticles() {
    for (const std::string& name : filesUnder(pack_, "lz", ".plist")) {
        if (!fs::exists(fs::path(art_) / name)) {
            add("missing", name);
            continue;
        }
        // Must exist before the system is created, because the findings come solely from what is
        // logged. It is rebuilt for each file, so errors are not counted again for the next one.
        ErrorCapture capture;
        auto system = tk::ParticleSystem::create(name);
        if (system && system->getTexture())
            system->getTexture()->getPixels(); // its body decodes on first use
        for (const auto& l : capture.lines()) add("format", l);
    }
}

// Needs the xml, plist and png of a skeleton together. The pack's xml is read as plain XML for the
// armature and movement names that must exist, while the art's files go through the engine.
// Afterwards each frame named by the art's own movements is looked up among the frames of the
// art's plist.
void ArtCheck::checkArmatures() {
    for (const std::string& name : filesUnder(pack_, "skeleton", ".xml")) {
        // Cuts the four characters of ".xml", so skeleton/a.xml becomes skeleton/a.
        std::string stem = name.substr(0, name.size() - 4);
        bool whole = true;
        for (const char* ext : {".xml", ".plist", ".png"})
            if (!fs::exists(fs::path(art_) / (stem + ext))) {
                add("missing", stem + ext);
                whole = false;
            }
        // All absent parts are listed first; loading an incomplete set would add errors that
        // merely repeat them.
        if (!whole) continue;
        tinyxml2::XMLDocument ref;
        auto refText = readFile(fs::path(pack_) / name);
        if (!refText || ref.Parse(refText->c_str(), refText->size()) != tinyxml2::XML_SUCCESS) continue;
        ErrorCapture capture;
        // Empties the shared cache so that the frame lookups below can be answered only by this
        // skeleton's plist.
        tk::SpriteFrameCache::getInstance()->removeAll();
        auto* armatures = tk::ArmatureDataManager::getInstance();
        armatures->addArmatureFileInfo(stem + ".png", stem + ".plist", name);
        // Read right after loading, so messages logged by the lookups further down do not become
        // findings.
        for (const auto& l : capture.lines()) add("format", l);
        const tinyxml2::XMLElement* root = ref.RootElement();
        for (auto* a = root ? root->FirstChildElement("armature") : nullptr; a;
             a = a->NextSiblingElement("armature")) {
            const char* armName = a->Attribute("name");
            if (!armName) continue;
            const tk::ArmatureData* data = armatures->getArmatureData(armName);
            if (!data) {
                add("missing", "armature " + std::string(armName) + " in " + name);
                continue;
            }
            for (auto* m = a->FirstChildElement("movement"); m; m = m->NextSiblingElement("movement")) {
                const char* movement = m->Attribute("name");
                if (movement && !data->find(movement))
                    add("missing",
                        "movement " + std::string(movement) + " of armature " + armName + " in " + name);
            }
            // Movements often reuse frames, so this set limits each absent frame to one finding
            // per armature.
            std::set<std::string> reported;
            for (const auto& mv : data->movements)
                for (const auto& frame : mv.frames)
                    if (!tk::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) &&
                        reported.insert(frame).second)
                        add("frame", stem + ".plist lacks frame " + frame + " (armature " + armName + ")");
            // Armatures are found by name across files. Removing this one keeps it from standing
            // in for an armature of the same name that a later file lacks.
            armatures->removeArmatureData(armName);
        }
        tk::SpriteFrameCache::getInstance()->removeAll();
    }
    tk::ArmatureDataManager::destroyInstance();
}

void ArtCheck::checkSounds() {
    std::vector<std::string> sounds = filesUnder(pack_, "mp3", ".mp3");
    if (sounds.empty()) return;
    // SDL_mixer needs an open device before it can load a chunk. Where audio cannot be opened, as
    // on a machine without sound, missing files are still reported but none are decoded.
    bool audio =
        SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    for (const std::string& name : sounds) {
        fs::path p = fs::path(art_) / name;
        if (!fs::exists(p)) {
            add("missing", name);
            continue;
        }
        if (!audio) continue;
        Mix_Chunk* chunk = Mix_LoadWAV(p.string().c_str());
        if (!chunk)
            add("format", name + ": " + Mix_GetError());
        else
            Mix_FreeChunk(chunk);
    }
    // The mixer is closed before the SDL audio subsystem it runs on.
    if (audio) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The three passes are needed because the extension is matched by exact case. A font is opened
// only if the caller has already initialised SDL_ttf; otherwise just its presence is checked.
void ArtCheck::checkVectorFonts() {
    std::vector<std::string> fonts = filesUnder(pack_, "fonts", ".TTF");
    for (const auto& f : filesUnder(pack_, "fonts", ".ttf")) fonts.push_back(f);
    for (const auto& f : filesUnder(pack_, "fonts", ".ttc")) fonts.push_back(f);
    for (const std::string& name : fonts) {
        fs::path p = fs::path(art_) / name;
        if (!fs::exists(p)) {
            add("missing", name);
            continue;
        }
        TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(p.string().c_str(), 20) : nullptr;
        if (TTF_WasInit() && !font) add("format", name + ": " + TTF_GetError());
        if (font) TTF_CloseFont(font);
    }
}

void ArtCheck::checkTexts() {
    std::string err;
    // Without a readable pack text file there is nothing to compare with, so no finding is made.
    auto ref = LanguageFile::load(pack_ + "/language_.json", err);
    if (!ref) return;
    if (!fs::exists(fs::path(art_) / "language_.json")) {
        add("missing", "language_.json");
        return;
    }
    auto art = LanguageFile::load(art_ + "/language_.json", err);
    if (!art) {
        add("format", "language_.json: " + err);
        return;
    }
    std::map<std::string, std::vector<std::string>> lacking; // language code -> keys without it
    size_t keys = 0;
    for (const auto& [key, texts] : ref->all()) {
        if (!art->has(key)) {
            add("text", "key " + key + " is missing");
            continue;
        }
        // Counts only keys the art also has, because only those can appear in the lists compared
        // with this number below.
        ++keys;
        for (int lang : Manifest::languages()) {
            const char* code = Manifest::languageCode(lang);
            // A text counts as lacking only if the pack has it, so a language the pack leaves
            // empty for a key is not demanded.
            if (!ref->get(key, code).empty() && art->get(key, code).empty()) lacking[code].push_back(key);
        }
    }
    for (const auto& [code, list] : lacking) {
        // Folds a wholly absent language into one line. With 40 shared keys, a code lacking in all
        // 40 gives one finding and a code lacking in 3 gives three. A single shared key is
        // reported by name, as it cannot show that the language is gone.
        if (list.size() == keys && keys > 1) {
            add("text", "language " + code + " is missing (no key has it)");
            continue;
        }
        for (const auto& key : list) add("text", "key " + key + " has no " + code + " text");
    }
}

// Walks the whole art folder, whatever the pack holds. The extension is the last suffix in lower
// case, so x.PVR.CCZ is judged as .ccz, and a file with no extension is reported.
void ArtCheck::checkUnreadFormats() {
    static const std::set<std::string> kRead = {".png", ".jpg", ".jpeg", ".pvr", ".ccz", ".plist",
                                                ".fnt", ".xml", ".json", ".mp3", ".ogg", ".wav",
                                                ".ttf", ".ttc", ".txt",  ".md"};
    std::error_code ec;
    std::vector<std::string> unread;
    // The error code form ends the walk on a failure instead of throwing, so an absent art folder
    // yields no findings here.
    for (auto it = fs::recursive_directory_iterator(art_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().filename().string().front() == '.') continue; // build stamps
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (!kRead.count(ext)) unread.push_back(fs::relative(it->path(), art_).generic_string());
    }
    std::sort(unread.begin(), unread.end());
    for (const auto& f : unread)
        add("format",
            f + ": the game reads no such file (images: PNG, JPEG, PVR, PVR.CCZ; fonts: .fnt; sounds: MP3)");
}

} // namespace assetgen
