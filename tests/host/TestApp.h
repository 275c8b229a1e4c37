#pragma once
#include "engine/platform/Application.h"
#include "engine/scene/Node.h"
#include <functional>
#include <string>
#include <vector>

// A node that shows an image and counts taps that start and end on it.
class TestButton : public tk::Node {
public:
    static tk::RefPtr<TestButton> create(const std::string& image, tk::Vec2 at);
    bool init() override;
    void describe(tk::NodeInfo& info) const override;
    std::string image;
    int taps = 0;
    bool enabled = true;
    std::function<void()> onTap;
};

// A tiny game for the host: a scene of plain layers and buttons, a one-second tick with a random
// draw, a mover, a back key that ends the app, a button that asks the host for a video, a save
// file written on every tick and on going to the background, and a state dump of all of it.
class TestApp : public tk::Application {
public:
    ~TestApp() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    bool failLaunch = false;
    bool endOnBack = true;
    tk::RefPtr<TestButton> play; // held, so tests can read them after the run
    tk::RefPtr<TestButton> video;
    int ticks = 0, backgrounds = 0, foregrounds = 0;
    std::vector<int> draws;
    std::vector<std::string> messages;
    std::vector<long long> messageTimes; // wall clock of each message, µs
    std::vector<long long> wallAtForeground;
    std::vector<tk::Vec2> moves; // drags that began outside the buttons

private:
    std::string state() const;
    void save() const;
};
