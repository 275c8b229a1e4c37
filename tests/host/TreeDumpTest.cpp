#include "host/desktop/TreeDump.h"
#include "engine/scene/Node.h"
#include <gtest/gtest.h>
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
        info.percentage = 50.0f / 3;
    }
};

rapidjson::Document parse(const std::string& json) {
    rapidjson::Document d;
    d.Parse(json.c_str());
    EXPECT_FALSE(d.HasParseError()) << json;
    return d;
}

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
    EXPECT_EQ(l["opacity"].GetInt(), 51 * 128 / 255);
}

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
    auto a = build(), b = build();
    EXPECT_EQ(dumpTree(*a), dumpTree(*b));
}

} // namespace
