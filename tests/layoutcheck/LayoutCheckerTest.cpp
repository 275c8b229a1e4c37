/*
 * Exercises the layout tools on hand-made input: a small manifest, node lists, a JSON tree dump, a
 * raw pixel buffer and allow-list text. The manifest is parsed into asset kinds, which tell the
 * layout checker how to treat an image by its file name; each table case then compares the rule
 * names of the findings, in order, with an expected list. The kinds tests and the checker tests
 * share one manifest, so changing an entry can move the results of several cases at once.
 */
#include "tools/layoutcheck/LayoutChecker.h"
#include "tools/layoutcheck/AllowList.h"
#include "tools/layoutcheck/AssetKinds.h"
#include "tools/layoutcheck/Coverage.h"

#include <gtest/gtest.h>

using namespace layoutcheck;

namespace {

// These sizes and flags feed expected values further down: band=26 on a 104 high image gives the
// 0.25 text share, and the 600x900 panel has the size of the panel box in the checker cases.
const char* kManifest = R"(# kinds of a few images
sheet 1 pvr/x
panel_bg.png 600x900 panel
ok_btn.png 220x84 button
title_%d.png 300x64 text @lang style=title
map_tw_%02d.png 108x104 text @lang band=26
back.png 1040x1385 backdrop
star.png 48x48 icon icon=star
)";

LayoutNode node(const std::string& cls, const std::string& image, const std::string& text, Box box) {
    LayoutNode n;
    n.className = cls;
    n.image = image;
    n.text = text;
    n.box = box;
    return n;
}

// Keeps order and duplicates, so a case that expects one overlap fails if the same rule is
// reported twice.
std::vector<std::string> rules(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.rule);
    return out;
}

} // namespace

TEST(AssetKindsTest, PatternsAndBandsComeFromTheManifest) {
    AssetKinds k = AssetKinds::fromManifest(kManifest);
    EXPECT_EQ(k.kindOf("panel_bg.png"), "panel");
    EXPECT_TRUE(k.isText("title_21.png"));
    EXPECT_TRUE(k.isText("map_tw_09.png"));
    // The %d in title_%d.png stands for digits: 21 matches and x does not.
    EXPECT_FALSE(k.isText("title_x.png"));
    EXPECT_EQ(k.kindOf("unknown.png"), "");
    // A button counts as a panel too, which is how a label can be held to the button it sits on.
    EXPECT_TRUE(k.isPanel("ok_btn.png"));
    EXPECT_TRUE(k.isBackground("back.png"));
    EXPECT_TRUE(k.isOpaque("panel_bg.png"));
    EXPECT_FALSE(k.isOpaque("ok_btn.png"));
    EXPECT_FLOAT_EQ(k.textBandShare("map_tw_01.png"), 0.25f);
    // With no band in the manifest, the whole height counts as text.
    EXPECT_FLOAT_EQ(k.textBandShare("title_0.png"), 1.0f);
}

// Nodes are listed from back to front, with boxes as x, y, width, height. The panel spans x 20 to
// 620, so the label at 540 with width 100 ends at 640: outside the panel but still within the 640
// wide frame, which isolates the panel rule. The label hanging off its button starts at y 290, ten
// units before the button's 300, while staying inside the panel. In the band case the two boxes
// share y 86 to 104, yet just a quarter of each height is words.
TEST(LayoutCheckerTest, EachRuleFindsItsFaultAndOnlyThat) {
    AssetKinds kinds = AssetKinds::fromManifest(kManifest);
    const LayoutNode panel = node("Sprite", "panel_bg.png", "", {20, 200, 600, 900});
    struct Case {
        const char* what;
        std::vector<LayoutNode> nodes;
        std::vector<std::string> expected;
    } cases[] = {
        {"two labels apart",
         {node("Label", "", "A", {100, 500, 50, 20}), node("Label", "", "B", {200, 500, 50, 20})},
         {}},
        {"two labels overlapping",
         {node("Label", "", "Small gift", {100, 500, 80, 20}),
          node("Label", "", "Big gift", {150, 505, 80, 20})},
         {"overlap"}},
        {"a shadow copy under its label",
         {node("Label", "", "10", {100, 500, 30, 20}), node("Label", "", "10", {101, 499, 30, 20})},
         {}},
        {"a text image and a label overlapping",
         {node("Sprite", "title_0.png", "", {100, 500, 300, 64}),
          node("Label", "", "10", {120, 520, 30, 20})},
         {"overlap"}},
        {"a label inside its panel", {panel, node("Label", "", "Hello", {100, 500, 100, 24})}, {}},
        {"a label running out of its panel",
         {panel, node("Label", "", "Hello", {540, 500, 100, 24})},
         {"outside-panel"}},
        {"a label on a button on the panel",
         {panel, node("Sprite", "ok_btn.png", "", {200, 300, 220, 84}),
          node("Label", "", "OK", {260, 320, 40, 30})},
         {}},
        {"a label hanging below its button",
         {panel, node("Sprite", "ok_btn.png", "", {200, 300, 220, 84}),
          node("Label", "", "Reset", {260, 290, 80, 30})},
         {"outside-panel"}},
        {"a button past the right edge",
         {node("Sprite", "ok_btn.png", "", {600, 100, 220, 84})},
         {"off-frame"}},
        {"a backdrop wider than the frame", {node("Sprite", "back.png", "", {-200, 0, 1040, 1385})}, {}},
        {"a button parked wholly off screen", {node("Sprite", "ok_btn.png", "", {700, 100, 220, 84})}, {}},
        {"a label wholly under a later panel",
         {node("Label", "", "A", {100, 500, 80, 20}), node("Label", "", "B", {150, 505, 80, 20}), panel},
         {}},
        {"words under a popup's dimming layer and words on the popup",
         {node("Label", "", "A", {100, 500, 80, 20}), node("LayerColor", "", "", {0, 0, 640, 1385}),
          node("Label", "", "B", {150, 505, 80, 20})},
         {}},
        {"a text image whose words sit in its band",
         {node("Sprite", "map_tw_01.png", "", {0, 0, 108, 104}),
          node("Sprite", "map_tw_02.png", "", {0, 86, 108, 104})},
         {}},
    };
    for (const auto& c : cases) {
        auto found = LayoutChecker(kinds, 640, 1385).check(c.nodes);
        EXPECT_EQ(rules(found), c.expected) << c.what;
    }
}

TEST(LayoutCheckerTest, ClippedNodesMayLeaveTheFrameButStillOverlap) {
    AssetKinds kinds = AssetKinds::fromManifest(kManifest);
    // The box runs from x 600 to 820, past the 640 wide frame. Unclipped, the same box is the
    // off-frame case of the table above, so the flag alone makes the difference.
    LayoutNode cut = node("Sprite", "ok_btn.png", "", {600, 100, 220, 84});
    cut.clipped = true;
    EXPECT_TRUE(LayoutChecker(kinds, 640, 1385).check({cut}).empty());
    // wider frame: the same button is inside
    EXPECT_TRUE(LayoutChecker(kinds, 1039, 1385)
                    .check({node("Sprite", "ok_btn.png", "", {600, 100, 220, 84})})
                    .empty());
}

TEST(LayoutNodeTest, ParsesADumpInDrawOrderAndMarksClippedChildren) {
    std::string error;
    auto nodes = parseTree(R"({"class":"Scene","box":[0,0,640,1385],"opacity":255,"visible":true,"actions":0,
        "children":[{"class":"TableView","box":[0,0,600,800],"children":[
            {"class":"Label","text":"row","box":[10,10,50,20],"opacity":200,"visible":false}]},
          {"class":"Sprite","image":"a.png","box":[1,2,3,4]}]})",
                           error);
    // Parents come before their children and siblings keep their order: Scene 0, TableView 1,
    // Label 2, Sprite 3. The assertion ends the test on a failed parse, because the lines below
    // index into the list.
    ASSERT_EQ(nodes.size(), 4u) << error;
    EXPECT_EQ(nodes[2].text, "row");
    // The label is clipped because it sits inside the TableView; the sprite beside the table is
    // not.
    EXPECT_TRUE(nodes[2].clipped);
    EXPECT_FALSE(nodes[2].visible);
    EXPECT_EQ(nodes[2].parent, 1);
    EXPECT_FALSE(nodes[3].clipped);
    EXPECT_FLOAT_EQ(nodes[3].box.h, 4);
    // A root that is not an object yields an empty list and a message.
    EXPECT_TRUE(parseTree("[1,2]", error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(CoverageTest, CountsOnlyBlocksThatAreBlackThroughout) {
    const int w = 16, h = 8;
    std::vector<uint8_t> px(size_t(w * h * 4), 0);
    // the right half is drawn (dark brown, not black); one pixel of the left half too
    for (int y = 0; y < h; ++y)
        for (int x = 8; x < w; ++x) {
            uint8_t* p = &px[size_t((y * w + x) * 4)];
            p[0] = 40, p[1] = 30, p[2] = 20, p[3] = 255;
        }
    // Pixel 1,1 falls in the top-left 4x4 block. Only its red byte is set, so one non-black
    // channel is enough even with zero alpha.
    px[size_t((1 * w + 1) * 4)] = 200;
    Coverage shot(w, h, px);
    std::string where;
    // 4x4 blocks: of the four on the left, the one holding the drawn pixel is not black
    EXPECT_EQ(shot.blackCells(4, 8, where), 3);
    // The area named is the whole left half, including the block with the drawn pixel.
    EXPECT_EQ(where, "0,0 8x8");
}

TEST(AllowListTest, AnEntryNeedsItsReasonAndMatchesByScreenRuleAndNode) {
    AllowList allow;
    std::string error;
    EXPECT_FALSE(AllowList::parse("*/map/roulette overlap Label", "allowed.txt", allow, error));
    EXPECT_NE(error.find("allowed.txt:1"), std::string::npos);
    // This line does carry a reason, so a reason alone does not make an entry valid.
    EXPECT_FALSE(AllowList::parse("* sideways x # why", "allowed.txt", allow, error));
    ASSERT_TRUE(
        AllowList::parse("# comment\n\n*/preview/notice off-frame tsxx_bg.png # drops from the top edge\n",
                         "allowed.txt", allow, error))
        << error;
    // The star has to cover "180x320/0", slash included, and the image name matches a description
    // that also holds the class and the box.
    EXPECT_TRUE(
        allow.allows("180x320/0/preview/notice", {"off-frame", "Sprite tsxx_bg.png [90,1278 600x160]"}));
    // The right screen and image with another rule, then the right rule on another screen: each
    // part must match by itself.
    EXPECT_FALSE(allow.allows("180x320/0/preview/notice", {"overlap", "Sprite tsxx_bg.png"}));
    EXPECT_FALSE(allow.allows("180x320/0/map/notice", {"off-frame", "Sprite tsxx_bg.png"}));
}
