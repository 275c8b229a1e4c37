#include "host/desktop/NodeRecord.h"
#include "engine/scene/Node.h"
#include <gtest/gtest.h>

namespace demo {
template <class T> class Holder : public tk::Node {};
} // namespace demo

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

} // namespace
