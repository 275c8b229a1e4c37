/*
 * Builds small node trees, dumps them with dumpTree and checks the JSON text. One test compares
 * the exact bytes; others parse the dump and look at child order, inherited visibility and
 * opacity, or the optional fields of real engine nodes. Another dumps two equal trees and compares
 * the texts. The optional fields come from each node's describe, which Gauge overrides to fill in
 * all of them.
 */
#include "host/desktop/TreeDump.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <rapidjson/document.h>

namespace {

// A node that fills in every optional field of the dump.
class Gauge : public tk::Node {
public:
    void describe(tk::NodeInfo& info) const override {
        info.image = "bar.png";
        info.text = "50%";
        info.font = "bmFont/num.fnt";
        info.enabled = false;
        info.selected = true;
        // The third gives 16.666..., which the dump must round to two decimals, 16.67.
        info.percentage = 50.0f / 3;
    }
};

// A parse error only marks the test as failed, and the document is returned all the same; the
// message shows the text that did not parse.
rapidjson::Document parse(const std::string& json) {
    rapidjson::Document d;
    d.Parse(json.c_str());
    EXPECT_FALSE(d.HasParseError()) << json;
    return d;
}

// The box is the scaled size around the anchor: 40 x 2 = 80 wide and 20 x 1.5 = 30 high, starting
// at 100 - 40 = 60 and 50 - 15 = 35. The position 100.004 rounds to 100. Scale is one number when
// both axes agree and a pair when they differ. The child shows opacity 128 although only the root
// was changed, and the root, a plain node, leaves out the optional fields.
TEST(TreeDump, ExactBytesForASmallTree) {
    auto root = tk::Node::create();
    root->setOpacity(128);
    tk::RefPtr<tk::Node> g(new Gauge());
    g->setContentSize({40, 20});
    g->setAnchorPoint({0.5f, 0.5f});
    g->setPosition(100.004f, 50);
    g->setScale(2, 1.5f);
    g->setRotation(0);
    root->addChild(g, 3, 9);

    EXPECT_EQ(dumpTree(*root), R"({
  "class": "Node",
  "tag": -1,
  "z": 0,
  "x": 0,
  "y": 0,
  "box": [0, 0, 0, 0],
  "scale": 1,
  "rotation": 0,
  "opacity": 128,
  "visible": true,
  "actions": 0,
  "children": [
    {
      "class": "Gauge",
      "tag": 9,
      "z": 3,
      "image": "bar.png",
      "text": "50%",
      "font": "bmFont/num.fnt",
      "x": 100,
      "y": 50,
      "box": [60, 35, 80, 30],
      "scale": [2, 1.5],
      "rotation": 0,
      "opacity": 128,
      "visible": true,
      "enabled": false,
      "selected": true,
      "percentage": 16.67,
      "actions": 0,
      "children": []
    }
  ]
}
)");
}

TEST(TreeDump, ChildrenInDrawOrderNegativeZFirstThenArrival) {
    auto root = tk::Node::create();
    const int zs[] = {1, -1, 1, 0, -1};
    // Tags are the order of arrival, 1 to 5. Sorted by z they give 2 and 5 at -1, then 4 at 0,
    // then 1 and 3 at 1; equal z must keep arrival order.
    for (int i = 0; i < 5; ++i) root->addChild(tk::Node::create(), zs[i], i + 1);
    auto d = parse(dumpTree(*root));
    const auto& kids = d["children"];
    ASSERT_EQ(kids.Size(), 5u);
    const int want[] = {2, 5, 4, 1, 3};
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(kids[i]["tag"].GetInt(), want[i]) << i;
}

TEST(TreeDump, VisibilityAndOpacityAreAsDisplayed) {
    auto root = tk::Node::create();
    auto hidden = tk::Node::create();
    hidden->setVisible(false);
    hidden->setOpacity(51);
    auto leaf = tk::Node::create();
    leaf->setOpacity(128);
    hidden->addChild(leaf);
    root->addChild(hidden);
    auto d = parse(dumpTree(*root));
    const auto& h = d["children"][0];
    EXPECT_FALSE(h["visible"].GetBool());
    EXPECT_EQ(h["opacity"].GetInt(), 51);
    const auto& l = h["children"][0];
    EXPECT_FALSE(l["visible"].GetBool()) << "hidden through its parent";
    // Opacity multiplies down the tree and drops the fraction: 51 x 128 / 255 is 25.6, so the dump
    // shows 25.
    EXPECT_EQ(l["opacity"].GetInt(), 51 * 128 / 255);
}

// The fractional positions and rotations exercise number formatting, and i % 3 - 1 spreads the
// nodes over z -1, 0 and 1, so sorting is covered as well.
TEST(TreeDump, SameTreeSameBytes) {
    auto build = [] {
        auto root = tk::Node::create();
        for (int i = 0; i < 20; ++i) {
            auto n = tk::Node::create();
            n->setPosition(i * 1.111f, i * 2.222f);
            n->setRotation(i * 7.77f);
            n->setContentSize({10.5f, 3.3f});
            root->addChild(n, i % 3 - 1, i);
        }
        return root;
    };
    // Both trees are alive at once, so their nodes have different addresses; a dump that depended
    // on addresses would differ.
    auto a = build(), b = build();
    EXPECT_EQ(dumpTree(*a), dumpTree(*b));
}

} // namespace

// Each engine node type that has one of the optional fields shows it, under the real class name.
TEST(TreeDump, EngineNodesShowTheirOwnFields) {
    tk::resetAssetErrors();
    auto root = tk::Node::create();
    root->addChild(tk::Sprite::create("pics/coin.png"), 0, 1);
    root->addChild(tk::Sprite::createWithSpriteFrameName("no_such_frame.png"), 0, 2); // shown though missing
    // The 16 bytes are 2 x 2 pixels of four bytes each. The texture is named sheet.png but the
    // frame b.png, so the check on tag 7 tells which of the names is shown.
    auto tex = tk::Texture2D::createWithPixels(std::vector<uint8_t>(16, 255), 2, 2, true, "sheet.png");
    tk::SpriteFrameCache::getInstance()->addSpriteFrame(tk::SpriteFrame::createWithTexture(tex, "b.png"),
                                                        "b.png");
    auto framed = tk::Sprite::create("a.png");
    framed->setSpriteFrame("b.png"); // a changed frame shows its own name
    root->addChild(framed, 0, 7);
    root->addChild(tk::Label::createWithTTF("Play", "fonts/none.ttf", 20), 0, 3);
    root->addChild(tk::Label::createWithBMFont("bmFont/none.fnt", "1234"), 0, 4);
    auto image = tk::MenuItemImage::create("btn_n.png", "btn_p.png");
    image->setEnabled(false);
    auto sprite =
        tk::MenuItemSprite::create(tk::Sprite::create("spr_n.png"), tk::Sprite::create("spr_p.png"));
    auto toggle =
        tk::MenuItemToggle::createWithCallback(nullptr, tk::MenuItemImage::create("off.png", "off.png"),
                                               tk::MenuItemImage::create("on.png", "on.png"));
    toggle->setSelectedIndex(1);
    auto menu = tk::Menu::create(image, sprite, toggle);
    // The menu is switched off but its sprite and toggle items must still show enabled as true:
    // unlike visible, this field is the node's own flag and is not inherited.
    menu->setEnabled(false);
    root->addChild(menu, 0, 5);
    image->setTag(51);
    sprite->setTag(52);
    toggle->setTag(53);
    auto bar = tk::ProgressTimer::create(tk::Sprite::create("bar.png"));
    bar->setPercentage(37.5f);
    root->addChild(bar, 0, 6);

    auto d = parse(dumpTree(*root));
    // The pointers lead into d, so they hold only while d lives and is not changed. Nodes without
    // a tag share the key -1 and overwrite one another, which does no harm because no expectation
    // uses that key.
    std::map<int, const rapidjson::Value*> byTag;
    // The lambda calls itself for the children, so it needs a named std::function that it can
    // capture by reference.
    std::function<void(const rapidjson::Value&)> index = [&](const rapidjson::Value& n) {
        byTag[n["tag"].GetInt()] = &n;
        for (const auto& c : n["children"].GetArray()) index(c);
    };
    index(d);
    // What the dump of one tagged node must show: its class, its string and bool fields, and one
    // field that would be wrong on it.
    struct Want {
        int tag;
        const char* cls;
        std::vector<std::pair<const char*, std::string>> strings;
        std::vector<std::pair<const char*, bool>> flags;
        const char* absent; // a field this node must not have
    };
    const Want wants[] = {
        {1, "Sprite", {{"image", "pics/coin.png"}}, {}, "text"},
        {2, "Sprite", {{"image", "no_such_frame.png"}}, {}, "enabled"},
        {3, "Label", {{"text", "Play"}, {"font", "fonts/none.ttf"}}, {}, "image"},
        {4, "Label", {{"text", "1234"}, {"font", "bmFont/none.fnt"}}, {}, "percentage"},
        {5, "Menu", {}, {{"enabled", false}}, "selected"},
        {51, "MenuItemImage", {{"image", "btn_n.png"}}, {{"enabled", false}}, "selected"},
        {52, "MenuItemSprite", {{"image", "spr_n.png"}}, {{"enabled", true}}, "selected"},
        {53, "MenuItemToggle", {{"image", "on.png"}}, {{"enabled", true}, {"selected", true}}, "text"},
        {6, "ProgressTimer", {{"image", "bar.png"}}, {}, "enabled"},
        {7, "Sprite", {{"image", "b.png"}}, {}, "font"},
    };
    for (const auto& w : wants) {
        SCOPED_TRACE(w.cls + std::string(" tag ") + std::to_string(w.tag));
        // This has to stop the test, since the lookup below would otherwise insert a null pointer
        // for the missing tag and then follow it.
        ASSERT_TRUE(byTag.count(w.tag));
        const rapidjson::Value& n = *byTag[w.tag];
        EXPECT_STREQ(n["class"].GetString(), w.cls);
        for (const auto& [k, v] : w.strings) {
            ASSERT_TRUE(n.HasMember(k)) << k;
            // The right side is a std::string, so this compares the text and not two pointers.
            EXPECT_EQ(n[k].GetString(), v) << k;
        }
        for (const auto& [k, v] : w.flags) {
            ASSERT_TRUE(n.HasMember(k)) << k;
            EXPECT_EQ(n[k].GetBool(), v) << k;
        }
        EXPECT_FALSE(n.HasMember(w.absent)) << w.absent;
    }
    // 37.5 is exact in binary and needs no rounding to two decimals, so plain equality works.
    EXPECT_EQ((*byTag[6])["percentage"].GetDouble(), 37.5);
    // the toggle back on its first item is not selected and shows that item's image
    toggle->setSelectedIndex(0);
    // The first document is a snapshot and does not follow the change, so the toggle is dumped
    // again, this time as the root.
    auto again = parse(dumpTree(*toggle));
    EXPECT_FALSE(again["selected"].GetBool());
    EXPECT_STREQ(again["image"].GetString(), "off.png");
    // The cache is shared by the whole process; left in place, b.png would still be there for
    // tests that run later.
    tk::SpriteFrameCache::getInstance()->removeAll();
}
