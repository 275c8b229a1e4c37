/*
 * Checks the scene tree: how nodes map points into their parents, pass opacity and colour down,
 * sort and draw children, and enter or leave a running scene with their timers and actions. Two
 * things tie the tests together. Change stamps travel from a changed node up through its
 * ancestors, and tests compare them with the number that Node::beginTreeRead returned. Time moves
 * only when a test calls the Director's mainLoop, which takes microseconds, so timer counts are
 * exact. Nodes are often moved into their parent, after which the tests reach them by raw pointers
 * that the tree keeps valid.
 */
#include "engine/scene/Node.h"
#include "engine/action/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/headless/HeadlessRenderBackend.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace tk;

namespace {

// Resets the Director on both sides of each test, so a running scene or a scheduled timer does not
// carry over into the next one.
class NodeTest : public testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
};

// Compares with a tolerance because rotation brings in sines and cosines that do not give exact
// floats.
void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// Records lifecycle calls and draw order into a shared log.
class Probe : public Node {
public:
    // The log is borrowed, so it has to outlive every probe that may still be entered, exited or
    // drawn.
    static RefPtr<Probe> create(std::string name, std::vector<std::string>* log) {
        RefPtr<Probe> p(new Probe());
        p->name_ = std::move(name);
        p->log_ = log;
        return p;
    }
    void onEnter() override {
        // Logged before the base call, which passes the event on to the children; that is why a
        // parent stands before its children in the log.
        log_->push_back(name_ + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(name_ + ".finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log_->push_back(name_ + ".exit");
        Node::onExit();
    }
    // Emits no geometry: the order of names in the log is the draw order.
    void draw(Renderer&, const AffineTransform&) override { log_->push_back(name_); }

private:
    std::vector<std::string>* log_ = nullptr;
};

} // namespace

TEST_F(NodeTest, TransformMapsLocalPointsIntoTheParent) {
    struct Case {
        const char* name;
        Vec2 pos, anchor;
        Size size;
        float sx, sy, rot;
        bool ignoreAnchor;
        Vec2 local, parent;
    };
    // The anchor point, size times anchor, is what lands on the position: with size 20 x 10 and
    // anchor 0.5 the origin goes to (100 - 10, 50 - 5) = (90, 45). Scaling and rotation turn about
    // that point. Scaled by 2 and 3, the corner (20, 10) is (10, 5) from the anchor, becomes (20,
    // 15) and lands on (120, 65). With the anchor ignored the unscaled origin sits on the
    // position, yet scaling by 2 about (10, 10) still moves it to (-10, -10).
    const Case cases[] = {
        {"anchor at centre", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, false, {0, 0}, {90, 45}},
        {"anchor point lands on position",
         {100, 50},
         {0.5f, 0.5f},
         {20, 10},
         1,
         1,
         0,
         false,
         {10, 5},
         {100, 50}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, false, {20, 10}, {120, 65}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {10, 0}, {0, -10}},
        {"rotation about the anchor", {50, 50}, {0.5f, 0.5f}, {10, 10}, 1, 1, 90, false, {10, 5}, {50, 45}},
        {"ignored anchor: origin at position",
         {30, 40},
         {0.5f, 0.5f},
         {20, 20},
         1,
         1,
         0,
         true,
         {0, 0},
         {30, 40}},
        {"ignored anchor still scales about it",
         {0, 0},
         {0.5f, 0.5f},
         {20, 20},
         2,
         2,
         0,
         true,
         {0, 0},
         {-10, -10}},
    };
    // Each case gets a new node, so no property is left over from the case before.
    for (const Case& c : cases) {
        auto n = Node::create();
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScaleX(c.sx);
        n->setScaleY(c.sy);
        n->setRotation(c.rot);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectNear(n->getNodeToParentTransform().apply(c.local), c.parent, c.name);
    }
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
    auto n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    // The anchor is at the centre, so the box starts at 100 - 20 and 100 - 10.
    EXPECT_EQ(n->getBoundingBox(), Rect(80, 90, 40, 20));
    // A quarter turn about the centre swaps width and height: 20 x 40 around (100, 100) starts at
    // (90, 80).
    n->setRotation(90);
    Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.origin.x, 90, 1e-3f);
    EXPECT_NEAR(r.origin.y, 80, 1e-3f);
    EXPECT_NEAR(r.size.width, 20, 1e-3f);
    EXPECT_NEAR(r.size.height, 40, 1e-3f);
    // Back to no rotation, so the half-size box can be compared exactly: 20 x 10 around (100, 100)
    // starts at (90, 95).
    n->setRotation(0);
    n->setScale(0.5f);
    EXPECT_EQ(n->getBoundingBox(), Rect(90, 95, 20, 10));
}

TEST_F(NodeTest, WorldConversionsGoThroughEveryAncestor) {
    auto root = Node::create();
    root->setPosition(100, 200);
    root->setScale(2);
    auto mid = Node::create();
    mid->setPosition(10, 0);
    mid->setRotation(90);
    auto leaf = Node::create();
    leaf->setContentSize({10, 10});
    leaf->setAnchorPoint({0.5f, 0.5f});
    leaf->setPosition(5, 0);
    // The raw pointers are taken before the moves, which leave mid and leaf empty; root then keeps
    // both nodes alive.
    Node* m = mid.get();
    Node* l = leaf.get();
    m->addChild(std::move(leaf));
    root->addChild(std::move(mid));

    // leaf's anchor: (5,0) in mid -> rotated clockwise to (0,-5) -> +(10,0) -> scaled by 2 -> +(100,200)
    expectNear(l->convertToWorldSpaceAR({0, 0}), {120, 190}, "anchor to world");
    // The AR forms measure from the anchor point, here (5, 5) inside the leaf, and the plain forms
    // below from its origin.
    expectNear(l->convertToNodeSpaceAR({120, 190}), {0, 0}, "world to anchor");
    for (Vec2 p : {Vec2(0, 0), Vec2(3, 7), Vec2(-4, 12)})
        expectNear(l->convertToNodeSpace(l->convertToWorldSpace(p)), p, "round trip");
    // A change high up moves the leaf too.
    root->setPosition(0, 0);
    // Without the root's offset only its scale remains: (10, -5) times 2 is (20, -10). A world
    // transform remembered by the leaf would still give (120, 190).
    expectNear(l->convertToWorldSpaceAR({0, 0}), {20, -10}, "after moving the root");
}

TEST_F(NodeTest, OpacityCascadesToDescendants) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    Node* c = child.get();
    Node* g = grandchild.get();
    c->addChild(std::move(grandchild));
    // Set before the child is added, so addChild itself has to hand the opacity down.
    parent->setOpacity(128);
    parent->addChild(std::move(child));
    EXPECT_EQ(c->getDisplayedOpacity(), 128) << "a new child takes the parent's opacity at once";
    c->setOpacity(128);
    // 128 * 128 / 255 is 64.25, shown as 64. The grandchild is fully opaque itself, so it shows
    // the same 64.
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
    EXPECT_EQ(g->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(g->getDisplayedOpacity(), 0);
    parent->setOpacity(255);
    // The child's own 128 survived the parent's 0, since the displayed value is worked out again
    // from the node's own opacity and never written over it.
    EXPECT_EQ(g->getDisplayedOpacity(), 128);
    c->setCascadeOpacityEnabled(false);
    parent->setOpacity(51);
    // 51 * 128 / 255 is 25.6 and becomes 25: the result is cut off, not rounded.
    EXPECT_EQ(c->getDisplayedOpacity(), 25);
    EXPECT_EQ(g->getDisplayedOpacity(), 255) << "the child no longer passes its opacity on";
    EXPECT_EQ(c->getOpacity(), 128);
}

TEST_F(NodeTest, ColourCascadesLikeOpacity) {
    auto parent = Node::create();
    auto child = Node::create();
    Node* c = child.get();
    parent->addChild(std::move(child));
    parent->setColor({255, 0, 128});
    c->setColor({128, 255, 255});
    // Each channel is multiplied on its own: 255 * 128 / 255 = 128, 0 stays 0, and 128 * 255 / 255
    // = 128.
    EXPECT_EQ(c->getDisplayedColor(), (Color3B{128, 0, 128}));
}

TEST_F(NodeTest, EqualZOrdersKeepArrivalOrder) {
    std::vector<std::string> log;
    auto parent = Node::create();
    struct Add {
        const char* name;
        int z;
    };
    const Add adds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 1}, {"e", -1}, {"f", 0}};
    // Holds plain pointers, which stay valid because the parent owns the probes.
    std::map<std::string, Node*> byName;
    for (const Add& a : adds) {
        auto p = Probe::create(a.name, &log);
        byName[a.name] = p.get();
        parent->addChild(std::move(p), a.z);
    }
    auto names = [&] {
        // Sorts first, because a change of z alone need not have reordered the list yet.
        parent->sortAllChildren();
        std::string s;
        for (auto& ch : parent->getChildren()) s += static_cast<Probe*>(ch.get())->getName();
        return s;
    };
    // z -1 holds b and e, z 0 holds a, c and f, and z 1 holds d, each group in the order its nodes
    // were added.
    EXPECT_EQ(names(), "beacfd");
    byName["a"]->setLocalZOrder(1);
    EXPECT_EQ(names(), "becfda") << "a reordered child goes after its new equals";
    byName["a"]->setLocalZOrder(-1);
    // The same string as at the start for another reason: a now has z -1 and stands behind b and
    // e, its equals there.
    EXPECT_EQ(names(), "beacfd");
}

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirstAndSkipsHiddenOnes) {
    std::vector<std::string> log;
    auto root = Probe::create("root", &log);
    auto behind = Probe::create("behind", &log);
    auto front = Probe::create("front", &log);
    auto hidden = Probe::create("hidden", &log);
    auto hiddenKid = Probe::create("hiddenKid", &log);
    auto frontKid = Probe::create("frontKid", &log);
    // Hiding a node takes its whole subtree out of the drawing, so hiddenKid must be missing from
    // the log as well.
    hidden->setVisible(false);
    hidden->addChild(std::move(hiddenKid));
    front->addChild(std::move(frontKid), -5);
    // The children are added in an order unlike the expected one and nothing sorts them here, so
    // visit has to do it.
    root->addChild(std::move(front), 2);
    root->addChild(std::move(hidden), 1);
    root->addChild(std::move(behind), -1);
    Renderer renderer(std::make_unique<HeadlessRenderBackend>());
    root->visit(renderer, AffineTransform::identity(), true);
    // The rule repeats at each level: behind comes before root, and frontKid with z -5 before its
    // own parent. No enter entries appear, because the tree never joins a running scene.
    EXPECT_EQ(log, (std::vector<std::string>{"behind", "root", "frontKid", "front"}));
}

TEST_F(NodeTest, ChildrenFindAndRemove) {
    auto parent = Node::create();
    for (int tag : {1, 2, 3}) {
        auto c = Node::create();
        c->setName("n" + std::to_string(tag));
        parent->addChild(std::move(c), 0, tag);
    }
    ASSERT_NE(parent->getChildByTag(2), nullptr);
    EXPECT_EQ(parent->getChildByName("n3"), parent->getChildByTag(3));
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);
    // This reference keeps the child alive after its removal, so its parent can still be asked
    // for.
    RefPtr<Node> keep(parent->getChildByTag(2));
    parent->removeChildByTag(2);
    EXPECT_EQ(parent->getChildByTag(2), nullptr);
    EXPECT_EQ(keep->getParent(), nullptr);
    parent->removeChildByTag(42); // nothing there: no change
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    parent->getChildByTag(1)->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Whoever reads a whole tree keeps what it read of a subtree until the subtree's stamp moves past the
// read: every change to what a node shows or to a list of children stamps the node and its
// ancestors, and nothing else does. Each case starts from a fresh tree: root > a > c, root > b.
TEST_F(NodeTest, ChangeStampsReachTheChangedNodeAndItsAncestorsOnly) {
    // The node's z and tag follow it in addChild: b has z 1 and tag 2, c has tag 3. The cases that
    // set a value again to what it already is depend on these numbers.
    struct Tree {
        RefPtr<Node> root = Node::create(), a = Node::create(), b = Node::create(), c = Node::create();
        Tree() {
            root->addChild(a, 0, 1);
            root->addChild(b, 1, 2);
            a->addChild(c, 0, 3);
        }
    };
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
        // Names in the order root, a, b, c with one space between them; an empty text means that
        // nothing may be stamped.
        const char* stamped; // of root, a, b, c
    };
    // Pairs of cases separate a real change from one that sets the present value. Colour, name,
    // sorting and a started action stamp nothing. A new z stamps only the parent, whose order it
    // changes. Removal stamps the old ancestors but not the removed node, while putting it under
    // another parent stamps the node too.
    const Case cases[] = {
        {"move", [](Tree& t) { t.b->setPosition(10, 20); }, "root b"},
        {"move to where it is", [](Tree& t) { t.b->setPosition(0, 0); }, ""},
        {"anchor",
         [](Tree& t) {
             t.c->setAnchorPoint({0.5f, 0.5f});
         },
         "root a c"},
        {"size",
         [](Tree& t) {
             t.c->setContentSize({4, 4});
         },
         "root a c"},
        {"same size",
         [](Tree& t) {
             t.c->setContentSize({0, 0});
         },
         ""},
        {"scale", [](Tree& t) { t.c->setScale(2); }, "root a c"},
        {"scale y", [](Tree& t) { t.c->setScaleY(2); }, "root a c"},
        {"rotate", [](Tree& t) { t.c->setRotation(90); }, "root a c"},
        {"ignore the anchor", [](Tree& t) { t.c->setIgnoreAnchorPointForPosition(true); }, "root a c"},
        {"hide", [](Tree& t) { t.a->setVisible(false); }, "root a"},
        {"show what shows", [](Tree& t) { t.a->setVisible(true); }, ""},
        {"fade: the displayed opacity cascades", [](Tree& t) { t.a->setOpacity(10); }, "root a c"},
        {"fade without cascading",
         [](Tree& t) {
             t.a->setCascadeOpacityEnabled(false);
             t.a->setOpacity(10);
         },
         "root a"},
        {"opaque again", [](Tree& t) { t.root->setOpacity(255); }, ""},
        {"colour",
         [](Tree& t) {
             t.c->setColor({10, 20, 30});
         },
         ""},
        {"retag", [](Tree& t) { t.c->setTag(9); }, "root a c"},
        {"same tag", [](Tree& t) { t.c->setTag(3); }, ""},
        {"name", [](Tree& t) { t.c->setName("c"); }, ""},
        {"same z", [](Tree& t) { t.b->setLocalZOrder(1); }, ""},
        {"new z: the parent's order", [](Tree& t) { t.b->setLocalZOrder(-1); }, "root"},
        {"sort", [](Tree& t) { t.root->sortAllChildren(); }, ""},
        {"action started", [](Tree& t) { t.c->runAction(DelayTime::create(1)); }, ""},
        {"add", [](Tree& t) { t.b->addChild(Node::create()); }, "root b"},
        {"add a node changed since the read",
         [](Tree& t) {
             auto n = Node::create();
             n->setPosition(1, 1);
             t.b->addChild(n);
         },
         "root b"},
        {"remove", [](Tree& t) { t.c->removeFromParent(); }, "root a"},
        {"remove by tag", [](Tree& t) { t.root->removeChildByTag(2); }, "root"},
        {"remove all", [](Tree& t) { t.a->removeAllChildren(); }, "root a"},
        {"move to another parent",
         [](Tree& t) {
             RefPtr<Node> keep = t.c;
             t.c->removeFromParent();
             t.b->addChild(keep);
         },
         "root a b c"},
    };
    for (const Case& k : cases) {
        Tree t;
        // Taken after the tree is built, so the stamps from building it are not above this number
        // and only the change under test can be.
        uint64_t read = Node::beginTreeRead();
        k.change(t);
        std::string stamped;
        // Only the first entry spells out std::pair; the plain braces after it take their type
        // from that one, and without it the list would have no type to deduce.
        for (auto [name, node] :
             {std::pair{"root", t.root.get()}, {"a", t.a.get()}, {"b", t.b.get()}, {"c", t.c.get()}})
            if (node->changedAt() > read) stamped += std::string(stamped.empty() ? "" : " ") + name;
        EXPECT_EQ(stamped, k.stamped) << k.what;
    }
}

// A node changed in one read's time and then moved stamps its new ancestors on its next change: the
// stamp of a node never runs ahead of its ancestors'.
TEST_F(NodeTest, AChangeAfterAMoveReachesTheNewAncestors) {
    auto root = Node::create(), a = Node::create(), b = Node::create(), c = Node::create();
    root->addChild(a);
    a->addChild(b);
    b->addChild(c);
    auto elsewhere = Node::create();
    // Starts a read before the first change, so that the stamps of c and b date from a time when
    // they were under root.
    Node::beginTreeRead();
    c->setPosition(1, 1); // c, b, a and root stamped now
    RefPtr<Node> keep = b;
    b->removeFromParent();
    elsewhere->addChild(keep);
    // A second read puts the stamps of the first change and of the move at or below this number,
    // so only the next change can rise above it.
    uint64_t read = Node::beginTreeRead();
    c->setPosition(2, 2);
    EXPECT_GT(elsewhere->changedAt(), read);
    EXPECT_LE(root->changedAt(), read) << "b is no longer under root";
    EXPECT_LE(a->changedAt(), read);
}

// What the subclasses describe stamps them when it changes, and only then.
TEST_F(NodeTest, WhatSubclassesDescribeStampsThem) {
    // Makes a 4 x 4 texture; the cases differ mainly in the name given here, which is what a
    // sprite describes.
    auto tex = [](const char* name) {
        return Texture2D::createWithPixels(std::vector<uint8_t>(4 * 4 * 4, 200), 4, 4, true, name);
    };
    auto sprite = [&] { return RefPtr<Node>(Sprite::createWithTexture(tex("a.png"))); };
    auto label = [] { return RefPtr<Node>(Label::createWithSystemFont("a", "", 24)); };
    auto progress = [&] {
        return RefPtr<Node>(ProgressTimer::create(Sprite::createWithTexture(tex("a.png"))));
    };
    // Returns the menu item type and not a plain node like the factories around it, because the
    // toggle below needs menu items.
    auto button = [&] { return MenuItemSprite::create(Sprite::createWithTexture(tex("a.png")), nullptr); };
    auto toggle = [&] {
        return RefPtr<Node>(MenuItemToggle::createWithCallback(nullptr, button(), button()));
    };
    struct Case {
        const char* what;
        std::function<RefPtr<Node>()> make;
        // Each change casts the node to a concrete class without a check, so a case must pair it
        // with a factory that makes that class.
        std::function<void(Node&)> change;
        bool stamps;
    };
    const Case cases[] = {
        {"sprite texture", sprite, [&](Node& n) { static_cast<Sprite&>(n).setTexture(tex("b.png")); }, true},
        {"sprite frame", sprite,
         [&](Node& n) {
             // The texture has the same name as before, so it is the frame, with its own name,
             // that makes the difference.
             static_cast<Sprite&>(n).setSpriteFrame(
                 SpriteFrame::create(tex("a.png"), {0, 0, 4, 4}, false, {}, {4, 4}, "other_frame.png"));
         },
         true},
        {"label text", label, [](Node& n) { static_cast<Label&>(n).setString("b"); }, true},
        {"label, same text", label, [](Node& n) { static_cast<Label&>(n).setString("a"); }, false},
        {"progress", progress, [](Node& n) { static_cast<ProgressTimer&>(n).setPercentage(40); }, true},
        {"same progress", progress, [](Node& n) { static_cast<ProgressTimer&>(n).setPercentage(0); }, false},
        {"progress sprite", progress,
         [&](Node& n) { static_cast<ProgressTimer&>(n).setSprite(Sprite::createWithTexture(tex("b.png"))); },
         true},
        {"button off", button, [](Node& n) { static_cast<MenuItem&>(n).setEnabled(false); }, true},
        {"button on when on", button, [](Node& n) { static_cast<MenuItem&>(n).setEnabled(true); }, false},
        {"menu off", [] { return RefPtr<Node>(Menu::create()); },
         [](Node& n) { static_cast<Menu&>(n).setEnabled(false); }, true},
        {"toggle", toggle, [](Node& n) { static_cast<MenuItemToggle&>(n).setSelectedIndex(1); }, true},
        {"toggle to where it is", toggle,
         [](Node& n) { static_cast<MenuItemToggle&>(n).setSelectedIndex(0); }, false},
    };
    for (const Case& k : cases) {
        auto root = Node::create();
        RefPtr<Node> n = k.make();
        ASSERT_TRUE(n) << k.what;
        root->addChild(n);
        // Read after addChild, whose own stamps would otherwise make every case look changed.
        uint64_t read = Node::beginTreeRead();
        k.change(*n);
        // Compared both ways: a change that stamps must also reach root, and one that does not
        // must leave both alone.
        EXPECT_EQ(n->changedAt() > read, k.stamps) << k.what;
        EXPECT_EQ(root->changedAt() > read, k.stamps) << k.what;
    }
}

TEST_F(NodeTest, BadAddChildIsRefusedWithAnError) {
    auto a = Node::create();
    auto b = Node::create();
    auto c = Node::create();
    // Taken before the moves below, which build the chain a > b > c.
    Node* bp = b.get();
    Node* cp = c.get();
    bp->addChild(std::move(c));
    a->addChild(std::move(b));
    struct Case {
        const char* name;
        Node* parent;
        Node* child;
    };
    // Accepting the second or third case would close a loop in the tree, and then a walk up or
    // down it would not end.
    const Case cases[] = {{"already has a parent", a.get(), cp},
                          {"below itself", cp, a.get()},
                          {"itself", a.get(), a.get()},
                          {"null", a.get(), nullptr}};
    for (const Case& cs : cases) {
        // Captured for each case, so every refusal has to log an error of its own.
        testing::internal::CaptureStderr();
        cs.parent->addChild(RefPtr<Node>(cs.child));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("addChild"), std::string::npos) << cs.name;
    }
    // After all four refusals the chain is as it was built, with no parent, child or count
    // changed.
    EXPECT_EQ(cp->getParent(), bp);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(cp->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ChildOfARunningParentEntersAndRemovalCleansUp) {
    std::vector<std::string> log;
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto kid = Probe::create("kid", &log);
    auto grandkid = Probe::create("grandkid", &log);
    Probe* k = kid.get();
    // Nothing is logged here, since kid is not running yet; grandkid enters only when kid joins
    // the running scene.
    kid->addChild(std::move(grandkid));
    scene->addChild(std::move(kid));
    // The whole subtree enters before any of it gets the finish call.
    EXPECT_EQ(log,
              (std::vector<std::string>{"kid.enter", "grandkid.enter", "kid.finish", "grandkid.finish"}));
    EXPECT_TRUE(k->isRunning());

    int fired = 0;
    // Both the timer and the ten-second action are still pending at the removal, so the checks
    // below show that the removal dropped them.
    k->schedule([&](float) { ++fired; }, 0.1f, "tick");
    k->runAction(DelayTime::create(10));
    // Keeps kid alive for the checks after its removal. It is out of the scene before the test
    // ends, which matters because the log is a local and the Director holds the scene longer.
    RefPtr<Node> keep(k);
    log.clear();
    k->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"kid.exit", "grandkid.exit"}));
    EXPECT_FALSE(k->isRunning());
    EXPECT_FALSE(k->isScheduled("tick"));
    EXPECT_EQ(k->getNumberOfRunningActions(), 0u);
    // One second would let a 0.1 s timer fire if it were still scheduled.
    Director::getInstance()->mainLoop(1'000'000);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsStepsForTheNextEntry) {
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto kid = Node::create();
    Node* k = kid.get();
    scene->addChild(std::move(kid));
    int fired = 0;
    k->schedule([&](float) { ++fired; }, 0.5f, "tick");
    RefPtr<Node> keep(k);
    // Passing false keeps the timer on the node, held while it is off the stage.
    k->removeFromParentAndCleanup(false);
    Director::getInstance()->mainLoop(2'000'000);
    EXPECT_EQ(fired, 0) << "off the stage, its steps are held";
    EXPECT_TRUE(k->isScheduled("tick"));
    scene->addChild(keep);
    Director::getInstance()->mainLoop(500'000);
    // Half a second after the return it fires once; the two seconds spent outside are not made up.
    EXPECT_EQ(fired, 1);
}

TEST_F(NodeTest, StepsOfANodeNotYetRunningStartWhenItEnters) {
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto kid = Node::create();
    int fired = 0;
    kid->scheduleOnce([&](float) { ++fired; }, 1.0f, "once");
    // Five seconds pass before the node enters, and none of them count toward its one-second
    // delay.
    Director::getInstance()->mainLoop(5'000'000);
    EXPECT_EQ(fired, 0);
    scene->addChild(kid);
    Director::getInstance()->mainLoop(999'999);
    EXPECT_EQ(fired, 0);
    // The last microsecond completes the second exactly, so the clock may not lose time when
    // frames are added up.
    Director::getInstance()->mainLoop(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(NodeTest, PauseStopsOnlyThatNode) {
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto a = Node::create();
    auto b = Node::create();
    Node* ap = a.get();
    Node* bp = b.get();
    scene->addChild(std::move(a));
    scene->addChild(std::move(b));
    int fa = 0, fb = 0;
    ap->schedule([&](float) { ++fa; }, 1.0f, "t");
    // The key is the same as on the other node: keys belong to their node, and pausing one timer
    // leaves its namesake running.
    bp->schedule([&](float) { ++fb; }, 1.0f, "t");
    ap->pause();
    // One frame of three seconds fires the one-second timer three times, so a long frame is caught
    // up and not counted once.
    Director::getInstance()->mainLoop(3'000'000);
    EXPECT_EQ(fa, 0);
    EXPECT_EQ(fb, 3);
    ap->resume();
    Director::getInstance()->mainLoop(1'000'000);
    // One second after resume gives one call; the three paused seconds are not made up.
    EXPECT_EQ(fa, 1);
}

TEST_F(NodeTest, DestroyedNodeLeavesNoTimersBehind) {
    Scheduler* sched = Director::getInstance()->getScheduler();
    int fired = 0;
    // Holds the node's address for lookup only; it is not dereferenced after the node is gone.
    void* key = nullptr;
    {
        auto n = Node::create();
        key = n.get();
        // Registers with the scheduler directly under the node's address, so it is the node's
        // destruction at the end of this block that has to take the timer out.
        sched->schedule([&](float) { ++fired; }, key, 0, Node::REPEAT_FOREVER, 0, false, "every frame");
    }
    EXPECT_FALSE(sched->isScheduled("every frame", key));
    Director::getInstance()->mainLoop(16'667);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeTest, ScenesAndLayersFillTheVisibleArea) {
    // The frame size is set before the scene and layer are made, and they are then compared with
    // the visible size it leads to.
    Director::getInstance()->setFrameSize({1080, 2340});
    auto scene = Scene::create();
    auto layer = Layer::create();
    Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(scene->getContentSize(), visible);
    EXPECT_EQ(layer->getContentSize(), visible);
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // The layer ignores its anchor and stands at zero, so its box begins at the origin and not
    // half a size away.
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, visible.width, visible.height));
    Node* l = layer.get();
    scene->addChild(std::move(layer));
    EXPECT_EQ(l->getScene(), scene.get());
}
