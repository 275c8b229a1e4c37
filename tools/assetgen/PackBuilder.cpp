/*
 * Builds the asset pack, or PNG contact sheets for looking it over. run loads the manifest and the
 * texts, draws or loads the wanted pictures into pics, packs them into sheets, and finally makes
 * fonts, effects, sounds and copied files as jobs. parallelFor spreads each stage over threads and
 * returns only when all of it is finished, which matters because the sheets read pixels left by
 * the drawing stage. Workers write to slots of their own index, and run checks those error slots
 * before going on. With a contact folder set, it ends after the images.
 */
#include "tools/assetgen/PackBuilder.h"
#include "engine/render/formats/Ccz.h"
#include "engine/render/formats/Plist.h"
#include "engine/render/formats/PvrImage.h"
#include "tools/assetgen/EffectWriter.h"
#include "tools/assetgen/FontBaker.h"
#include "tools/assetgen/ImageIo.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/SheetPacker.h"
#include "tools/assetgen/SoundSynth.h"
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace assetgen {

namespace fs = std::filesystem;

// Threads draw the next index from a shared counter, so a slow item does not hold up the rest and
// each index is handed out once. Order between items is not fixed, and fn must cope with being
// called from several threads at once.
void PackBuilder::parallelFor(size_t n, int threads, const std::function<void(size_t)>& fn) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < n; i = next++) fn(i);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works as well: with threads at 4 three are created,
    // and with 1 or less none.
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    worker();
    // The workers refer to locals of this function, so they must end before it returns.
    for (auto& t : pool) t.join();
}

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Copies an image into a larger one at (x, y).
void place(std::vector<uint8_t>& dst, int dw, const Picture& src, int x, int y) {
    // There is no clipping: the caller must make sure that src fits inside dst at (x, y). With dw
    // = 10, the row for x = 2, y = 1 starts at byte (10 + 2) * 4 = 48.
    for (int j = 0; j < src.height; ++j)
        std::copy(src.rgba.begin() + std::ptrdiff_t(size_t(j) * size_t(src.width) * 4),
                  src.rgba.begin() + std::ptrdiff_t(size_t(j + 1) * size_t(src.width) * 4),
                  dst.begin() + std::ptrdiff_t((size_t(y + j) * size_t(dw) + size_t(x)) * 4));
}

// Gives the nested form used for plist rectangles, such as {{2,4},{64,32}}.
std::string rectText(int x, int y, int w, int h) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{{%d,%d},{%d,%d}}", x, y, w, h);
    return buf;
}

// The level buttons' places from the game's table ("level,x,y" rows after '#' comments and a header);
// empty when the table is not there.
std::vector<std::pair<float, float>> readLevelPath(const std::string& path) {
    std::vector<std::pair<float, float>> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        int level = 0, x = 0, y = 0;
        // Only lines with three integers count, which is what drops the comments and the header.
        // The level number is read but not kept, so the order of rows decides which button a point
        // belongs to.
        if (std::sscanf(line.c_str(), "%d,%d,%d", &level, &x, &y) == 3) out.emplace_back(float(x), float(y));
    }
    return out;
}

} // namespace

bool PackBuilder::run(std::string& error) {
    auto manifest = Manifest::load(opt_.sourceDir + "/manifest.txt", error);
    if (!manifest) return false;
    auto texts = LanguageFile::load(opt_.sourceDir + "/language_.json", error);
    if (!texts) return false;
    TextRenderer text(opt_.latinFont, opt_.cjkFont);
    if (!text.ok()) {
        error = "cannot open the fonts " + opt_.latinFont + " and " + opt_.cjkFont;
        return false;
    }
    // This painter and text renderer are shared by the worker threads below, so what is called on
    // them there must allow concurrent use.
    Painter painter(*texts, text);
    painter.setLevelPath(readLevelPath(opt_.sourceDir + "/../game/data/tables/level_positions.csv"));
    const auto& images = manifest->images();
    const bool contact = !opt_.contactDir.empty();
    const std::string root = contact ? opt_.contactDir : opt_.outDir;

    // A text image without its words would ship blank: refuse it up front.
    for (const auto& desc : manifest->images())
        if (desc.language >= 0 && !desc.params.count("literal") && painter.textFor(desc).empty()) {
            error = desc.name + ": language_.json has no \"" + Manifest::languageCode(desc.language) +
                    "\" text under " + Painter::textKey(desc);
            return false;
        }

    // 1. Draw every wanted image (or take the studio's replacement from assets/art/).
    std::vector<Picture> pics(images.size());
    // One slot per image lets the workers report without a lock, and lets the scan afterwards name
    // the first failure in manifest order, whichever thread finished first.
    std::vector<std::string> errors(images.size());
    std::vector<char> want(images.size());
    for (size_t i = 0; i < images.size(); ++i)
        want[i] = wanted(images[i].name) || (images[i].sheet >= 0 && wanted("pvr/"));
    parallelFor(images.size(), opt_.threads, [&](size_t i) {
        if (!want[i]) return;
        const ImageSpec& desc = images[i];
        std::string art = opt_.sourceDir + "/art/" + desc.name;
        if (fs::exists(art)) {
            auto img = ImageIo::loadPng(art, errors[i]);
            if (!img) return;
            // The size comes from the file, not from the manifest, so a replacement with other
            // dimensions is packed at its own size.
            pics[i] = Picture{img->width, img->height, std::move(img->rgba)};
            // The studio's file goes out as it is; its pixels also go into the sheet.
            if (!contact) ImageIo::writeFile(root + "/" + desc.name, readAll(art), errors[i]);
            return;
        }
        Canvas c = painter.paint(desc);
        // Kept even after the PNG is written, because the sheets and the contact grid are composed
        // from pics.
        pics[i] = Picture{c.width(), c.height(), c.toBytes()};
        if (!contact &&
            !ImageIo::savePng(root + "/" + desc.name, pics[i].rgba, c.width(), c.height(), errors[i]))
            return;
    });
    for (size_t i = 0; i < images.size(); ++i)
        if (!errors[i].empty()) {
            error = images[i].name + ": " + errors[i];
            return false;
        }

    // 2. Sheets: pack the frames of each, write the frame list and the protected texture.
    const auto& sheets = manifest->sheets();
    std::vector<std::string> sheetErrors(sheets.size());
    parallelFor(sheets.size(), opt_.threads, [&](size_t si) {
        const SheetSpec& sheet = sheets[si];
        // Holds indexes into images and pics. Sizes are pushed in the same order, so
        // packed->rects[k] belongs to members[k].
        std::vector<size_t> members;
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i].sheet == sheet.id && want[i]) members.push_back(i);
        // With a filter set, a sheet without any wanted image is left out instead of being written
        // empty.
        if (!opt_.only.empty() && members.empty()) return;
        std::vector<std::pair<int, int>> sizes;
        for (size_t i : members) sizes.push_back({pics[i].width, pics[i].height});
        auto packed = SheetPacker::pack(sizes, 2048, 2, sheetErrors[si], SheetPacker::Fit::Tight);
        if (!packed) {
            sheetErrors[si] = sheet.base + ": " + sheetErrors[si];
            return;
        }
        // Starts as all zeros, so the gaps between frames are fully transparent.
        std::vector<uint8_t> tex(size_t(packed->width) * size_t(packed->height) * 4, 0);
        tk::PlistValue plist = tk::PlistValue::dict();
        tk::PlistValue& frames = plist["frames"];
        frames = tk::PlistValue::dict();
        for (size_t k = 0; k < members.size(); ++k) {
            const PackedRect& r = packed->rects[k];
            place(tex, packed->width, pics[members[k]], r.x, r.y);
            tk::PlistValue f = tk::PlistValue::dict();
            f["frame"] = rectText(r.x, r.y, r.w, r.h);
            // Frames are placed untrimmed and unturned, so the offset is zero and the source
            // rectangle covers the whole picture.
            f["offset"] = std::string("{0,0}");
            f["rotated"] = false;
            f["sourceColorRect"] = rectText(0, 0, r.w, r.h);
            char sz[48];
            std::snprintf(sz, sizeof sz, "{%d,%d}", r.w, r.h);
            f["sourceSize"] = std::string(sz);
            frames[images[members[k]].name] = f;
        }
        // Takes the part after the last slash: "pvr/public_food" gives "public_food". Without a
        // slash rfind returns npos, and npos + 1 wraps to 0, which keeps the whole base. The plist
        // can name its texture without a folder because both files are written side by side.
        std::string file = sheet.base.substr(sheet.base.rfind('/') + 1);
        tk::PlistValue& meta = plist["metadata"];
        meta = tk::PlistValue::dict();
        meta["format"] = 2;
        meta["realTextureFileName"] = file + ".pvr.ccz";
        char sz[48];
        std::snprintf(sz, sizeof sz, "{%d,%d}", packed->width, packed->height);
        meta["size"] = std::string(sz);
        meta["textureFileName"] = file + ".pvr.ccz";
        if (contact) {
            ImageIo::savePng(root + "/" + file + ".png", tex, packed->width, packed->height, sheetErrors[si]);
            return;
        }
        tk::PvrImage pvr;
        pvr.width = packed->width;
        pvr.height = packed->height;
        // The pixels carry straight alpha, and the texture has to say so.
        pvr.premultiplied = false;
        // tex is given away here, so nothing after this line may read it; the contact branch above
        // has already returned.
        pvr.rgba = std::move(tex);
        auto ccz = tk::encodeCcz(tk::writePvr(pvr), true, opt_.key);
        std::string e;
        // The texture is written first, and if that fails the || skips the plist, so no new frame
        // list appears for a texture that could not be written.
        if (!ImageIo::writeFile(root + "/" + sheet.base + ".pvr.ccz", std::string(ccz.begin(), ccz.end()),
                                e) ||
            !ImageIo::writeFile(root + "/" + sheet.base + ".plist", tk::writePlist(plist), e))
            sheetErrors[si] = e;
    });
    for (const auto& e : sheetErrors)
        if (!e.empty()) {
            error = e;
            return false;
        }

    if (contact) {
        // One overview of the standalone-only files, in a grid.
        std::vector<size_t> loose;
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i].sheet < 0 && want[i]) loose.push_back(i);
        std::vector<std::pair<int, int>> sizes;
        // Caps what one picture can claim in the grid. A 3000x100 picture gets a 2048x100 slot
        // that stays blank, since the loop below pastes only pictures within the limit and place
        // would run past the slot.
        for (size_t i : loose)
            sizes.push_back({std::min(pics[i].width, 2048), std::min(pics[i].height, 2048)});
        Canvas all(1, 1);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        auto packed = SheetPacker::pack(sizes, 4096, 8, error);
        if (!packed) return false;
        w = packed->width, h = packed->height;
        px.assign(size_t(w) * size_t(h) * 4, 0);
        for (size_t k = 0; k < loose.size(); ++k)
            if (pics[loose[k]].width <= 2048 && pics[loose[k]].height <= 2048)
                place(px, w, pics[loose[k]], packed->rects[k].x, packed->rects[k].y);
        return ImageIo::savePng(root + "/standalone.png", px, w, h, error);
    }

    // 3. Everything that is not an image of the manifest.
    std::vector<std::function<std::vector<OutFile>(std::string&)>> jobs;
    for (const auto& f : FontBaker::fonts()) {
        if (!wanted(f.name)) continue;
        jobs.push_back([&, f](std::string&) {
            auto baked = FontBaker::bake(f, text);
            std::string e;
            // Keeps the folder with its slash, so the page image lands beside its font file; a
            // name without a folder gives "".
            std::string dir = f.name.substr(0, f.name.rfind('/') + 1);
            ImageIo::savePng(root + "/" + dir + baked.pageName, baked.rgba, baked.width, baked.height, e);
            return std::vector<OutFile>{{f.name, baked.fnt}};
        });
    }
    for (const auto& name : EffectWriter::particleNames())
        if (wanted(name))
            jobs.push_back([&, name](std::string& e) { return EffectWriter::particle(name, painter, e); });
    for (const auto& desc : EffectWriter::armatures())
        if (wanted(desc.file))
            jobs.push_back([&, desc](std::string& e) { return EffectWriter::armature(desc, painter, e); });
    std::vector<std::string> sounds = SoundSynth::effectNames();
    // The two iterators come from separate calls, which works only while musicNames returns a
    // reference to one and the same list.
    sounds.insert(sounds.end(), SoundSynth::musicNames().begin(), SoundSynth::musicNames().end());
    for (const auto& name : sounds)
        if (wanted(name))
            jobs.push_back([name](std::string&) {
                return std::vector<OutFile>{
                    {name, Mp3Encoder::encode(SoundSynth::render(name), SoundSynth::kRate, 96)}};
            });
    if (wanted("language_.json"))
        jobs.push_back([this](std::string&) {
            return std::vector<OutFile>{{"language_.json", readAll(opt_.sourceDir + "/language_.json")}};
        });
    if (wanted("fonts/"))
        jobs.push_back([this](std::string&) {
            return std::vector<OutFile>{{"fonts/BRLNSDB.TTF", readAll(opt_.latinFont)},
                                        {"fonts/wqy-microhei.ttc", readAll(opt_.cjkFont)}};
        });
    std::vector<std::string> jobErrors(jobs.size());
    parallelFor(jobs.size(), opt_.threads, [&](size_t j) {
        auto files = jobs[j](jobErrors[j]);
        for (const auto& f : files)
            if (jobErrors[j].empty() && !ImageIo::writeFile(root + "/" + f.path, f.bytes, jobErrors[j]))
                break;
    });
    for (const auto& e : jobErrors)
        if (!e.empty()) {
            error = e;
            return false;
        }
    return true;
}

} // namespace assetgen
