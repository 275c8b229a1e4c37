#include "host/desktop/NodeRecord.h"
#include "engine/scene/Node.h"
#include "host/autoplay/AutoplayView.h"
#include <gtest/gtest.h>
#include <utility>

namespace demo {
template <class T> class Holder : public tk::Node {};
class Widget : public tk::Node {};
class Gadget : public Widget {};
} // namespace demo

namespace shop {
class Guest : public tk::Node {};
// A node that says what it shows, as sprites, labels and menu items do.
class Sign : public tk::Node {
public:
    std::string image;
    std::optional<bool> enabled;
    void describe(tk::NodeInfo& info) const override {
        info.image = image;
        info.enabled = enabled;
    }
};
} // namespace shop

namespace other {
class Widget : public tk::Node {};
template <int N> class Many : public tk::Node {};
} // namespace other

namespace {

class Plain : public tk::Node {};

TEST(NodeRecord, ClassNamesLoseNamespacesAndTemplateArguments) {
    const std::pair<const char*, const char*> cases[] = {
        {"tk::Sprite", "Sprite"},
        {"GameScene", "GameScene"},
        {"(anonymous namespace)::Badge", "Badge"},
        {"demo::Holder<tk::Node, std::vector<int, std::allocator<int> > >", "Holder"},
        {"a::b::Outer::Inner", "Inner"},
        {"tk::Wrap<a::B>::Inner", "Inner"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(stripClassName(in), out) << in;

    auto n = tk::Node::create();
    EXPECT_EQ(nodeClassName(*n), "Node");
    tk::RefPtr<tk::Node> p(new Plain());
    EXPECT_EQ(nodeClassName(*p), "Plain");
    tk::RefPtr<tk::Node> h(new demo::Holder<std::pair<int, long>>());
    EXPECT_EQ(nodeClassName(*h), "Holder");
}

TEST(NodeRecord, NumbersRoundToTwoDecimals) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},          {2.0, "2"},    {12.5, "12.5"}, {1.0 / 3, "0.33"}, {2.0 / 3, "0.67"},
        {-7.256, "-7.26"}, {-0.001, "0"}, {0.004, "0"},   {319.999, "320"},  {-1385.5, "-1385.5"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(formatDumpNumber(v), text) << v;
    // -0 never shows as "-0"
    EXPECT_FALSE(std::signbit(roundForDump(-0.001)));
}

TEST(NodeRecord, FieldsComeFromTheWorldTransform) {
    auto root = tk::Node::create();
    root->setPosition(100, 200);
    root->setScale(2);
    auto child = tk::Node::create();
    child->setContentSize({30, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 20);
    root->addChild(child, 4, 77);

    NodeRecord r = describeNode(*child, true);
    EXPECT_EQ(r.className, "Node");
    EXPECT_EQ(r.tag, 77);
    EXPECT_EQ(r.z, 4);
    // anchor point at root position + 2 * child position
    EXPECT_FLOAT_EQ(r.x, 120);
    EXPECT_FLOAT_EQ(r.y, 240);
    // 30x10 scaled by 2, centred on the anchor
    EXPECT_FLOAT_EQ(r.box.origin.x, 90);
    EXPECT_FLOAT_EQ(r.box.origin.y, 230);
    EXPECT_FLOAT_EQ(r.box.size.width, 60);
    EXPECT_FLOAT_EQ(r.box.size.height, 20);
    EXPECT_EQ(*r.field("x"), "120");
    EXPECT_EQ(*r.field("tag"), "77");
    EXPECT_FALSE(r.field("enabled").has_value());
    EXPECT_FALSE(r.field("image").has_value());
    EXPECT_EQ(*r.field("visible"), "true");
    EXPECT_FALSE(describeNode(*child, false).visible);
}

// Names are remembered per class: the cache must answer for the object's own class whichever reference it
// comes through and in whatever order classes turn up, and earlier answers must stay valid.
TEST(NodeRecord, ClassNamesStayRightWhenRemembered) {
    tk::RefPtr<tk::Node> gadget(new demo::Gadget());
    const tk::Node& asBase = *gadget; // seen first through a base reference
    const std::string& first = nodeClassName(asBase);
    EXPECT_EQ(first, "Gadget");

    tk::RefPtr<tk::Node> widget(new demo::Widget()), otherWidget(new other::Widget());
    auto node = tk::Node::create();
    // alternating classes, two of them with one short name
    const std::pair<const tk::Node*, const char*> seq[] = {
        {widget.get(), "Widget"}, {node.get(), "Node"},          {gadget.get(), "Gadget"},
        {node.get(), "Node"},     {otherWidget.get(), "Widget"}, {widget.get(), "Widget"},
        {gadget.get(), "Gadget"}, {gadget.get(), "Gadget"},      {node.get(), "Node"},
    };
    for (const auto& [n, name] : seq) EXPECT_EQ(nodeClassName(*n), name);

    // many new classes later the first answer still reads the same
    std::vector<tk::RefPtr<tk::Node>> many;
    [&]<int... I>(std::integer_sequence<int, I...>) {
        (many.push_back(tk::RefPtr<tk::Node>(new other::Many<I>())), ...);
    }
    (std::make_integer_sequence<int, 64>());
    for (auto& m : many) EXPECT_EQ(nodeClassName(*m), "Many");
    EXPECT_EQ(first, "Gadget");
    EXPECT_EQ(nodeClassName(*gadget), "Gadget");
}

// A captured view lists every node before its children, in draw order, with parents and subtree ends
// that match the tree.
TEST(NodeRecord, CaptureListsTheTreeInOrderWithSubtreeSpans) {
    auto root = tk::Node::create();
    auto a = tk::Node::create();
    tk::RefPtr<tk::Node> behind(new demo::Widget());
    auto a1 = tk::Node::create();
    auto b = tk::Node::create();
    root->addChild(a, 1, 10);
    root->addChild(behind, -1, 11);
    a->addChild(a1, 0, 12);
    root->addChild(b, 2, 13);
    a->setVisible(false);

    AutoplayView v = AutoplayView::capture(*root);
    ASSERT_EQ(v.size(), 5);
    struct Expect {
        int tag, parent, end;
        const char* cls;
        bool visible;
    } expect[] = {
        {-1, -1, 5, "Node", true}, {11, 0, 2, "Widget", true}, {10, 0, 4, "Node", false},
        {12, 2, 4, "Node", false}, {13, 0, 5, "Node", true},
    };
    for (int i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].tag, expect[i].tag);
        EXPECT_EQ(v[i].parent, expect[i].parent);
        EXPECT_EQ(v.subtreeEnd(i), expect[i].end);
        EXPECT_EQ(v[i].className(), expect[i].cls);
        EXPECT_EQ(v[i].visible, expect[i].visible);
    }
    EXPECT_TRUE(v.isInside(3, 2));
    EXPECT_FALSE(v.isInside(4, 2));
    EXPECT_EQ(v.findAll([](const AutoplayView::Item&) { return true; }, 2), (std::vector<int>{2, 3}));
}

// One view serves every look: a look at a smaller or different tree keeps nothing of the last one,
// neither items past its end nor what an item's old node said that its new one does not.
TEST(NodeRecord, ALookAgainKeepsNothingOfTheLastOne) {
    auto root = tk::Node::create();
    tk::RefPtr<shop::Sign> sign(new shop::Sign());
    sign->image = "a_picture_name_longer_than_a_short_string.png";
    sign->enabled = false;
    root->addChild(sign);
    tk::RefPtr<tk::Node> first(new shop::Guest()), second(new shop::Guest());
    root->addChild(first);
    root->addChild(second);

    AutoplayView v;
    v.recapture(*root);
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[1].image, sign->image);
    EXPECT_EQ(v[1].enabled, false);
    EXPECT_EQ(v.ofClass(AutoplayClass::Guest), (std::vector<int>{2, 3}));
    EXPECT_EQ(v.findClass(AutoplayClass::Guest), 2);

    sign->removeFromParent();
    first->removeFromParent();
    root->addChild(tk::Node::create()); // now item 2, where a guest was
    v.recapture(*root);
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[1].className(), "Guest");
    EXPECT_EQ(v[1].image, "") << "the sign's picture stays with the sign";
    EXPECT_FALSE(v[1].enabled.has_value());
    EXPECT_EQ(v[2].className(), "Node");
    EXPECT_EQ(v.ofClass(AutoplayClass::Guest), (std::vector<int>{1}));
    EXPECT_EQ(v.findAll([](const AutoplayView::Item&) { return true; }), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(v.hasClass(AutoplayClass::GameScene));
}

// A look at a tree of the same shape reads each node again without walking the tree: what changed on
// the nodes shows, ancestors' moves and hiding included, and a new order is a new shape.
TEST(NodeRecord, ALookAtTheSameShapeSeesWhatChanged) {
    auto root = tk::Node::create();
    auto panel = tk::Node::create();
    tk::RefPtr<shop::Sign> sign(new shop::Sign());
    sign->setContentSize({20, 10});
    root->addChild(panel, 0, 1);
    panel->addChild(sign, 0, 2);
    tk::RefPtr<tk::Node> guest(new shop::Guest());
    root->addChild(guest, 1, 3);

    AutoplayView v;
    v.recapture(*root);
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[2].box.origin.x, 0);

    sign->image = "now_showing.png";
    sign->enabled = true;
    sign->setTag(22);
    panel->setPosition(100, 50);
    panel->setVisible(false);
    v.recapture(*root);
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[2].image, "now_showing.png");
    EXPECT_EQ(v[2].enabled, true);
    EXPECT_EQ(v[2].tag, 22);
    EXPECT_EQ(v[2].box.origin.x, 100) << "a parent's move moves the child";
    EXPECT_EQ(v[2].box.origin.y, 50);
    EXPECT_FALSE(v[2].visible) << "hidden with its parent";

    panel->setLocalZOrder(5); // now drawn after the guest
    v.recapture(*root);
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[1].className(), "Guest");
    EXPECT_EQ(v[2].tag, 1);
    EXPECT_EQ(v[3].image, "now_showing.png");
    EXPECT_EQ(v.ofClass(AutoplayClass::Guest), (std::vector<int>{1}));
    EXPECT_EQ(v[3].parent, 2);
}

} // namespace
