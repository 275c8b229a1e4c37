#include "host/desktop/AutoplayReport.h"
#include "host/desktop/AutoplayView.h"
#include <gtest/gtest.h>

namespace {

NodeRecord node(std::string cls, std::string image = "") {
    NodeRecord r;
    r.className = std::move(cls);
    r.image = std::move(image);
    return r;
}

NodeRecord label(std::string text, float x, float y) {
    NodeRecord r;
    r.className = "Label";
    r.text = std::move(text);
    r.x = x;
    r.y = y;
    return r;
}

TEST(AutoplayerReport, ReadsTheStateAndTheEndScreen) {
    AutoplayReport r;
    EXPECT_TRUE(
        r.readState(R"({"level": 2, "stage": 3, "gameMode": 0, "shiftMoney": 240, "targetMoney": 248,)"
                    R"( "targetHearts": 0, "targetServed": 7, "power": 9})"));
    AutoplayView v;
    EXPECT_FALSE(r.readEndScreen(v));
    int scene = v.add({});
    int closing = v.add(node("ClosingLayer"), scene);
    for (const char* img : {"public_star_b_1.png", "public_star_b_2.png", "public_star_b_3.png",
                            "public_star_1.png", "public_star_2.png"})
        v.add(node("Sprite", img), closing);
    v.add(label("x23", 425, 635), closing);
    v.add(label("x1", 432, 466), closing); // the cash reward, not the hearts
    v.add(label("8", 136, 458), closing);
    v.add(label("1", 239, 458), closing);
    v.add(label("2-3", 320, 1063), closing);
    EXPECT_TRUE(r.readEndScreen(v));
    r.skill = "good";
    EXPECT_EQ(r.json(), R"({"level":2,"stage":3,"mode":"normal","coins":240,"coinGoal":248,"stars":2,)"
                        R"("hearts":23,"heartsGoal":0,"served":8,"servedGoal":7,"lost":1,"skill":"good"})");
    r.reason = "stuck on the shift screen";
    r.mode = 1;
    EXPECT_NE(r.json().find(R"("mode":"event")"), std::string::npos);
    EXPECT_NE(r.json().find(R"("reason":"stuck on the shift screen"})"), std::string::npos);
}

TEST(AutoplayerReport, UnreadableStateIsRefused) {
    for (const char* bad : {"", "{}", "[1]", "{\"level\": 1", "{\"level\": \"one\", \"stage\": 1}"}) {
        AutoplayReport r;
        EXPECT_FALSE(r.readState(bad)) << bad;
    }
}

} // namespace
