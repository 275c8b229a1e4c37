/*
 * Builds the small scene that host tests play on and records what happens to it in public fields.
 * Launching wires up everything: touch and key listeners, a repeating tick, and the two callbacks
 * of the host channel. Taps, ticks and random draws flow into state, which serves both the host's
 * state dump and the save file. The callbacks hold a pointer to the app, so they are taken out
 * again when it is destroyed.
 */
#include "TestApp.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostChannel.h"
#include "engine/platform/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include <sstream>

tk::RefPtr<TestButton> TestButton::create(const std::string& image, tk::Vec2 at) {
    auto b = tk::makeRef<TestButton>();
    b->image = image;
    b->setPosition(at);
    return b;
}

// A tap counts only if the touch starts and ends inside. The test is done in the button's own
// space, from (0, 0) to (200, 80), and the centre anchor puts the position in the middle: the
// button at (320, 700) covers x 220 to 420 and y 660 to 740.
bool TestButton::init() {
    setContentSize({200, 80});
    setAnchorPoint({0.5f, 0.5f});
    auto l = tk::EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    auto inside = [this](tk::Touch* t) {
        return tk::Rect(0, 0, size_.width, size_.height).containsPoint(convertToNodeSpace(t->getLocation()));
    };
    // Returning false for a touch outside leaves it to other listeners, such as the drag recorder.
    l->onTouchBegan = [inside](tk::Touch* t, tk::Event*) { return inside(t); };
    l->onTouchEnded = [this, inside](tk::Touch* t, tk::Event*) {
        if (!inside(t)) return;
        ++taps;
        if (onTap) onTap();
    };
    tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
    return true;
}

void TestButton::describe(tk::NodeInfo& info) const {
    info.image = image;
    info.enabled = enabled;
}

// The channel is a singleton and can outlive the app, so both callbacks must go or they would use
// a dead object.
TestApp::~TestApp() {
    tk::HostChannel& ch = tk::HostChannel::getInstance();
    ch.setMessageHandler(nullptr);
    ch.setStateProvider(nullptr);
}

bool TestApp::applicationDidFinishLaunching() {
    // Leaves before anything is built, so play and video stay null; state allows for that.
    if (failLaunch) return false;
    tk::Director* d = tk::Director::getInstance();
    auto scene = tk::Scene::create();
    auto back = tk::Layer::create();
    scene->addChild(back, -1, 5);
    auto ui = tk::Layer::create();
    scene->addChild(ui, 0, 1);
    play = TestButton::create("play.png", {320, 700});
    auto drag = tk::EventListenerTouchOneByOne::create();
    drag->onTouchBegan = [](tk::Touch*, tk::Event*) { return true; };
    drag->onTouchMoved = [this](tk::Touch* t, tk::Event*) { moves.push_back(t->getLocation()); };
    d->getEventDispatcher()->addEventListenerWithFixedPriority(drag, 1);
    ui->addChild(play, 2, 10);
    video = TestButton::create("video.png", {320, 400});
    video->onTap = [] { tk::HostChannel::getInstance().sendRequest(R"({"cmd":"showVideo"})"); };
    ui->addChild(video, 1, 11);
    auto hidden = tk::Node::create();
    hidden->setVisible(false);
    // This button has the same image as play but sits under an invisible parent, so an image name
    // alone matches two nodes.
    hidden->addChild(TestButton::create("play.png", {320, 200}), 0, 12);
    ui->addChild(hidden, 0, 13);
    auto mover = tk::Node::create();
    mover->runAction(tk::RepeatForever::create(tk::MoveBy::create(1.0f, {10, 5})));
    scene->addChild(mover, 3, 20);

    scene->schedule(
        [this](float) {
            // The save comes last so that the file already holds this tick and its draw.
            ++ticks;
            draws.push_back(tk::Random::getInstance().nextBelow(1000));
            save();
        },
        1.0f, "tick");
    auto keys = tk::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](tk::KeyCode k, tk::Event*) {
        if (k == tk::KeyCode::BACK && endOnBack) tk::Director::getInstance()->end();
    };
    d->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);

    tk::HostChannel& ch = tk::HostChannel::getInstance();
    // Both lists grow together, so messageTimes[i] belongs to messages[i].
    ch.setMessageHandler([this](const std::string& m) {
        messages.push_back(m);
        messageTimes.push_back(tk::Clock::getInstance().nowMicros());
    });
    ch.setStateProvider([this] { return state(); });
    d->runWithScene(scene);
    return true;
}

void TestApp::applicationDidEnterBackground() {
    ++backgrounds;
    save();
}

void TestApp::applicationWillEnterForeground() {
    ++foregrounds;
    wallAtForeground.push_back(tk::Clock::getInstance().nowSeconds());
}

std::string TestApp::state() const {
    std::ostringstream s;
    s << "{\"ticks\": " << ticks << ", \"playTaps\": " << (play ? play->taps : 0)
      << ", \"videoTaps\": " << (video ? video->taps : 0)
      << ", \"clock\": " << tk::Clock::getInstance().nowMicros() << ", \"draws\": [";
    // The comma goes before each entry but the first, so draws 7 and 12 give [7, 12] and no draws
    // give [].
    for (size_t i = 0; i < draws.size(); ++i) s << (i ? ", " : "") << draws[i];
    s << "]}";
    return s.str();
}

void TestApp::save() const {
    tk::FileUtils& f = tk::FileUtils::getInstance();
    f.writeStringToFile(state() + "\n", f.getWritablePath() + "save.json");
}
