/*
 * Builds the input of an AutoplayReport by hand and checks what comes out as JSON. The counters
 * come from two sources that fill the same report: a state text with the shift's money and goals,
 * and a tree of nodes that stands for the end screen. Values set directly on the report, such as
 * the skill, join them when the JSON is written.
 */
#include "host/autoplay/AutoplayReport.h"
#include "host/autoplay/AutoplayView.h"
#include <gtest/gtest.h>

namespace {

NodeRecord node(std::string cls, std::string image = "", float x = 0, float y = 0) {
    NodeRecord r;
    r.className = std::move(cls);
    r.image = std::move(image);
    r.x = x;
    r.y = y;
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
    // A view without an end screen has to be refused before the nodes are added.
    EXPECT_FALSE(r.readEndScreen(v));
    int scene = v.add({});
    int closing = v.add(node("ClosingLayer"), scene);
    // three slots, two lit over them, and the reward card's three small star icons, not earned ones
    const float slotX[3] = {167.6f, 319.6f, 471.6f}, slotY[3] = {937, 952, 937};
    for (int i = 0; i < 3; ++i)
        v.add(node("Sprite", "public_star_b_" + std::to_string(i + 1) + ".png", slotX[i], slotY[i]), closing);
    // By name alone five lit stars would be found, these two and the three icons at y 510. The
    // expected count is 2, so position has to decide.
    for (int i = 0; i < 2; ++i)
        v.add(node("Sprite", "public_star_" + std::to_string(i + 1) + ".png", slotX[i], slotY[i]), closing);
    for (int i = 0; i < 3; ++i)
        v.add(node("Sprite", "public_star_1.png", 419.6f + 30 * float(i), 510), closing);
    v.add(label("x23", 425, 635), closing);
    v.add(label("x1", 432, 466), closing); // the cash reward, not the hearts
    v.add(label("8", 136, 458), closing);
    v.add(label("1", 239, 458), closing);
    v.add(label("2-3", 320, 1063), closing);
    EXPECT_TRUE(r.readEndScreen(v));
    r.skill = "good";
    // The whole text is compared, so the order of keys counts too. No reason key appears until a
    // reason is set, and power is read past without being reported.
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
