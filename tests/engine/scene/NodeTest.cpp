#include "engine/scene/Node.h"
#include "engine/action/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/render/headless/HeadlessRenderBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace tk;

namespace {

class NodeTest : public testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
};

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// Records lifecycle calls and draw order into a shared log.
class Probe : public Node {
public:
    static RefPtr<Probe> create(std::string name, std::vector<std::string>* log) {
        RefPtr<Probe> p(new Probe());
        p->name_ = std::move(name);
        p->log_ = log;
        return p;
    }
    void onEnter() override {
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
    EXPECT_EQ(n->getBoundingBox(), Rect(80, 90, 40, 20));
    n->setRotation(90);
    Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.origin.x, 90, 1e-3f);
    EXPECT_NEAR(r.origin.y, 80, 1e-3f);
    EXPECT_NEAR(r.size.width, 20, 1e-3f);
    EXPECT_NEAR(r.size.height, 40, 1e-3f);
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
    Node* m = mid.get();
    Node* l = leaf.get();
    m->addChild(std::move(leaf));
    root->addChild(std::move(mid));

    // leaf's anchor: (5,0) in mid -> rotated clockwise to (0,-5) -> +(10,0) -> scaled by 2 -> +(100,200)
    expectNear(l->convertToWorldSpaceAR({0, 0}), {120, 190}, "anchor to world");
    expectNear(l->convertToNodeSpaceAR({120, 190}), {0, 0}, "world to anchor");
    for (Vec2 p : {Vec2(0, 0), Vec2(3, 7), Vec2(-4, 12)})
        expectNear(l->convertToNodeSpace(l->convertToWorldSpace(p)), p, "round trip");
    // A change high up moves the leaf too.
    root->setPosition(0, 0);
    expectNear(l->convertToWorldSpaceAR({0, 0}), {20, -10}, "after moving the root");
}

TEST_F(NodeTest, OpacityCascadesToDescendants) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    Node* c = child.get();
    Node* g = grandchild.get();
    c->addChild(std::move(grandchild));
    parent->setOpacity(128);
    parent->addChild(std::move(child));
    EXPECT_EQ(c->getDisplayedOpacity(), 128) << "a new child takes the parent's opacity at once";
    c->setOpacity(128);
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
    EXPECT_EQ(g->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(g->getDisplayedOpacity(), 0);
    parent->setOpacity(255);
    EXPECT_EQ(g->getDisplayedOpacity(), 128);
    c->setCascadeOpacityEnabled(false);
    parent->setOpacity(51);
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
    std::map<std::string, Node*> byName;
    for (const Add& a : adds) {
        auto p = Probe::create(a.name, &log);
        byName[a.name] = p.get();
        parent->addChild(std::move(p), a.z);
    }
    auto names = [&] {
        parent->sortAllChildren();
        std::string s;
        for (auto& ch : parent->getChildren()) s += static_cast<Probe*>(ch.get())->getName();
        return s;
    };
    EXPECT_EQ(names(), "beacfd");
    byName["a"]->setLocalZOrder(1);
    EXPECT_EQ(names(), "becfda") << "a reordered child goes after its new equals";
    byName["a"]->setLocalZOrder(-1);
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
    hidden->setVisible(false);
    hidden->addChild(std::move(hiddenKid));
    front->addChild(std::move(frontKid), -5);
    root->addChild(std::move(front), 2);
    root->addChild(std::move(hidden), 1);
    root->addChild(std::move(behind), -1);
    Renderer renderer(std::make_unique<HeadlessRenderBackend>());
    root->visit(renderer, AffineTransform::identity(), true);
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

// Whoever reads a whole tree may keep what it read while the tree keeps its shape: every change to a
// list of children counts, and changes to the nodes themselves do not.
TEST_F(NodeTest, TheTreeGenerationCountsChangesOfShapeOnly) {
    auto root = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create();
    root->addChild(a, 0, 1);
    root->addChild(b, 1, 2);
    a->addChild(c);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool shape;
    };
    const Case cases[] = {
        {"move", [&] { b->setPosition(10, 20); }, false},
        {"hide", [&] { b->setVisible(false); }, false},
        {"fade", [&] { root->setOpacity(10); }, false},
        {"retag", [&] { b->setTag(9); }, false},
        {"same z", [&] { b->setLocalZOrder(1); }, false},
        {"sort", [&] { root->sortAllChildren(); }, false},
        {"new z", [&] { b->setLocalZOrder(-1); }, true},
        {"add", [&] { b->addChild(Node::create()); }, true},
        {"remove", [&] { c->removeFromParent(); }, true},
        {"remove by tag", [&] { root->removeChildByTag(9); }, true},
        {"remove all", [&] { root->removeAllChildren(); }, true},
    };
    for (const Case& k : cases) {
        uint64_t before = Node::treeGeneration();
        k.change();
        EXPECT_EQ(Node::treeGeneration() != before, k.shape) << k.what;
    }
}

TEST_F(NodeTest, BadAddChildIsRefusedWithAnError) {
    auto a = Node::create();
    auto b = Node::create();
    auto c = Node::create();
    Node* bp = b.get();
    Node* cp = c.get();
    bp->addChild(std::move(c));
    a->addChild(std::move(b));
    struct Case {
        const char* name;
        Node* parent;
        Node* child;
    };
    const Case cases[] = {{"already has a parent", a.get(), cp},
                          {"below itself", cp, a.get()},
                          {"itself", a.get(), a.get()},
                          {"null", a.get(), nullptr}};
    for (const Case& cs : cases) {
        testing::internal::CaptureStderr();
        cs.parent->addChild(RefPtr<Node>(cs.child));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("addChild"), std::string::npos) << cs.name;
    }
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
    kid->addChild(std::move(grandkid));
    scene->addChild(std::move(kid));
    EXPECT_EQ(log,
              (std::vector<std::string>{"kid.enter", "grandkid.enter", "kid.finish", "grandkid.finish"}));
    EXPECT_TRUE(k->isRunning());

    int fired = 0;
    k->schedule([&](float) { ++fired; }, 0.1f, "tick");
    k->runAction(DelayTime::create(10));
    RefPtr<Node> keep(k);
    log.clear();
    k->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"kid.exit", "grandkid.exit"}));
    EXPECT_FALSE(k->isRunning());
    EXPECT_FALSE(k->isScheduled("tick"));
    EXPECT_EQ(k->getNumberOfRunningActions(), 0u);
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
    k->removeFromParentAndCleanup(false);
    Director::getInstance()->mainLoop(2'000'000);
    EXPECT_EQ(fired, 0) << "off the stage, its steps are held";
    EXPECT_TRUE(k->isScheduled("tick"));
    scene->addChild(keep);
    Director::getInstance()->mainLoop(500'000);
    EXPECT_EQ(fired, 1);
}

TEST_F(NodeTest, StepsOfANodeNotYetRunningStartWhenItEnters) {
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto kid = Node::create();
    int fired = 0;
    kid->scheduleOnce([&](float) { ++fired; }, 1.0f, "once");
    Director::getInstance()->mainLoop(5'000'000);
    EXPECT_EQ(fired, 0);
    scene->addChild(kid);
    Director::getInstance()->mainLoop(999'999);
    EXPECT_EQ(fired, 0);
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
    bp->schedule([&](float) { ++fb; }, 1.0f, "t");
    ap->pause();
    Director::getInstance()->mainLoop(3'000'000);
    EXPECT_EQ(fa, 0);
    EXPECT_EQ(fb, 3);
    ap->resume();
    Director::getInstance()->mainLoop(1'000'000);
    EXPECT_EQ(fa, 1);
}

TEST_F(NodeTest, DestroyedNodeLeavesNoTimersBehind) {
    Scheduler* sched = Director::getInstance()->getScheduler();
    int fired = 0;
    void* key = nullptr;
    {
        auto n = Node::create();
        key = n.get();
        sched->schedule([&](float) { ++fired; }, key, 0, Node::REPEAT_FOREVER, 0, false, "every frame");
    }
    EXPECT_FALSE(sched->isScheduled("every frame", key));
    Director::getInstance()->mainLoop(16'667);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeTest, ScenesAndLayersFillTheVisibleArea) {
    Director::getInstance()->setFrameSize({1080, 2340});
    auto scene = Scene::create();
    auto layer = Layer::create();
    Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(scene->getContentSize(), visible);
    EXPECT_EQ(layer->getContentSize(), visible);
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, visible.width, visible.height));
    Node* l = layer.get();
    scene->addChild(std::move(layer));
    EXPECT_EQ(l->getScene(), scene.get());
}
