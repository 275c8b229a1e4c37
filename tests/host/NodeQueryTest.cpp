/*
 * Builds small node trees and checks which node a text query picks: the visible node drawn last
 * among those whose fields all match, or null if there is none. Item supplies nodes that report a
 * picture and an enabled state, and query() parses the words, failing the test if they are not
 * accepted.
 */
#include "host/desktop/NodeQuery.h"
#include "engine/scene/Node.h"
#include "host/desktop/NodeRecord.h"
#include <gtest/gtest.h>

namespace {

class Item : public tk::Node {
public:
    static tk::RefPtr<Item> create(const std::string& image, float x, float y) {
        tk::RefPtr<Item> i(new Item());
        i->image = image;
        i->setContentSize({100, 50});
        // With the anchor in the middle, the centre of the box is the position given, which lets a
        // test check the box by its midpoint.
        i->setAnchorPoint({0.5f, 0.5f});
        i->setPosition(x, y);
        return i;
    }
    void describe(tk::NodeInfo& info) const override {
        info.image = image;
        info.enabled = true;
    }
    std::string image;
};

NodeQuery query(std::vector<std::string> words) {
    NodeQuery q;
    std::string error;
    EXPECT_TRUE(NodeQuery::parse(words, q, error)) << error;
    return q;
}

TEST(NodeQuery, TopmostDrawnMatchWins) {
    auto root = tk::Node::create();
    auto high = Item::create("btn.png", 100, 100);
    root->addChild(high, 5, 1);
    auto low = Item::create("btn.png", 200, 200);
    root->addChild(low, 0, 2);
    auto sameZLater = Item::create("btn.png", 300, 300);
    root->addChild(sameZLater, 5, 3);

    tk::Rect box;
    // high and sameZLater share z 5; the one added later is drawn on top and wins.
    EXPECT_EQ(query({"image=btn.png"}).findTopmost(*root, &box), sameZLater.get());
    EXPECT_FLOAT_EQ(box.getMidX(), 300);
    EXPECT_FLOAT_EQ(box.getMidY(), 300);
    EXPECT_EQ(query({"image=btn.png", "tag=2"}).findTopmost(*root), low.get());
    EXPECT_EQ(query({"class=Item", "z=5", "x=100.0"}).findTopmost(*root), high.get());
}

TEST(NodeQuery, ParentDrawsOverItsNegativeZChildren) {
    auto root = tk::Node::create();
    auto parent = Item::create("same.png", 0, 0);
    auto under = Item::create("same.png", 0, 0);
    parent->addChild(under, -1);
    auto over = Item::create("other.png", 0, 0);
    parent->addChild(over, 0);
    root->addChild(parent);
    // The drawing order is under, parent, over. over is topmost but has another picture, so parent
    // is the last match.
    EXPECT_EQ(query({"image=same.png"}).findTopmost(*root), parent.get());
}

TEST(NodeQuery, HiddenNodesAndMissingFieldsNeverMatch) {
    auto root = tk::Node::create();
    auto shown = Item::create("a.png", 10, 10);
    root->addChild(shown, 0);
    auto hider = tk::Node::create();
    hider->setVisible(false);
    hider->addChild(Item::create("a.png", 50, 50));
    root->addChild(hider, 9);

    EXPECT_EQ(query({"image=a.png"}).findTopmost(*root), shown.get());
    // Asking for visible=false does not bring hidden nodes back in.
    EXPECT_EQ(query({"image=a.png", "visible=false"}).findTopmost(*root), nullptr);
    // plain nodes have no enabled field, so enabled=true matches only items
    EXPECT_EQ(query({"enabled=true"}).findTopmost(*root), shown.get());
    EXPECT_EQ(query({"class=Node", "enabled=true"}).findTopmost(*root), nullptr);
    EXPECT_EQ(query({"image=b.png"}).findTopmost(*root), nullptr);
}

TEST(NodeQuery, TextQuotesValuesThatNeedIt) {
    // A value with a space and an empty value are both quoted.
    EXPECT_EQ(query({"text=Play now", "image="}).text(), R"(text="Play now" image="")");
}

} // namespace
