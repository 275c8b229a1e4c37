/*
 * Checks both directions of the bridge between the game and its host. Outgoing requests are caught
 * by a sink that stores their JSON text, in place of a real host. Incoming messages go through
 * javaCallCpp: on the main thread they take effect at once, while from other threads they wait in
 * a queue until processQueued runs. The one effect looked at is the flag for a pending video
 * reward in the game data.
 */
#include "framework/PlatfromBridge.h"

#include "data/GameData.h"
#include "engine/platform/HostChannel.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <thread>

namespace {

class PlatfromBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::reset();
        bridge = PlatfromBridge::getInstance();
        // The bridge decides by this id whether to handle a message directly or to queue it, so
        // the test's own thread has to be named as the main one.
        bridge->setMainThread(std::this_thread::get_id());
        // The bridge is shared between tests, so messages still queued from an earlier one are
        // cleared here.
        bridge->processQueued();
        tk::HostChannel::getInstance().setRequestSink(
            [this](const std::string& json) { sent.push_back(json); });
    }
    // The sink refers to this fixture and must be gone before the fixture is.
    void TearDown() override { tk::HostChannel::getInstance().setRequestSink(nullptr); }

    static rapidjson::Document parse(const std::string& json) {
        rapidjson::Document d;
        d.Parse(json.c_str());
        EXPECT_FALSE(d.HasParseError()) << json;
        return d;
    }

    PlatfromBridge* bridge = nullptr;
    std::vector<std::string> sent;
};

TEST_F(PlatfromBridgeTest, RequestsReachTheHostAsJson) {
    bridge->showVideoAd();
    bridge->openUrl(0);
    bridge->openUrl(1);
    // Numbers other than 0, here 1 and -3, lead to the developer page.
    bridge->openUrl(-3);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], R"({"method":"showVideo"})");
    const std::pair<size_t, std::string> urls[] = {{1, PlatfromBridge::appStorePage()},
                                                   {2, PlatfromBridge::developerPage()},
                                                   {3, PlatfromBridge::developerPage()}};
    for (const auto& [i, url] : urls) {
        auto d = parse(sent[i]);
        EXPECT_STREQ(d["method"].GetString(), "openUrl");
        EXPECT_EQ(d["url"].GetString(), url);
    }
    EXPECT_FALSE(PlatfromBridge::appStorePage().empty());
    EXPECT_NE(PlatfromBridge::appStorePage(), PlatfromBridge::developerPage());
}

TEST_F(PlatfromBridgeTest, UrlsWithQuotesStayValidJson) {
    // Quotes and the backslash have to be escaped on the way out. Parsing the request must give
    // back exactly the same text.
    bridge->cppCallJava("openUrl", "https://x.example/?q=\"a\"&b=\\");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_STREQ(parse(sent[0])["url"].GetString(), "https://x.example/?q=\"a\"&b=\\");
}

TEST_F(PlatfromBridgeTest, OtherCommandsAndTheNoOpsSendNothing) {
    bridge->cppCallJava("share", "x");
    bridge->cppCallJava("", "");
    bridge->share();
    bridge->simplifiedOrTraditional();
    EXPECT_EQ(bridge->callJavaForStr("anything"), "");
    EXPECT_FALSE(bridge->updateVersion());
    EXPECT_TRUE(sent.empty());
}

TEST_F(PlatfromBridgeTest, OnlyAVideoCallbackSetsTheReward) {
    struct Case {
        std::string json;
        bool rewarded;
    };
    // Only an object whose "cmd" is the text "videoCallback" counts; additional fields don't
    // matter. Wrong keys, wrong types, an array, broken JSON and empty input leave the flag alone.
    // The last row is nested 200,000 levels deep: it must be refused without exhausting the stack,
    // even though its command is right.
    const Case cases[] = {
        {R"({"cmd":"videoCallback"})", true},
        {R"({"cmd":"videoCallback","extra":[1,2]})", true},
        {R"({"cmd":"somethingElse"})", false},
        {R"({"command":"videoCallback"})", false},
        {R"({"cmd":7})", false},
        {R"(["videoCallback"])", false},
        {R"({"cmd":"videoCallback")", false},
        {"not json at all", false},
        {"", false},
        {R"({"cmd":"videoCallback","x":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}",
         false},
    };
    for (const auto& c : cases) {
        // Cut to 60 characters, or the deeply nested row would flood the test's output.
        SCOPED_TRACE(c.json.substr(0, 60));
        // The flag stays set once a message has raised it, so it is cleared before each case.
        GameData::getInstance()->videoRewardPending = false;
        bridge->javaCallCpp(c.json);
        EXPECT_EQ(GameData::getInstance()->videoRewardPending, c.rewarded);
    }
}

TEST_F(PlatfromBridgeTest, MessagesFromAnotherThreadWaitForTheMainThread) {
    std::thread host([this] {
        for (int i = 0; i < 100; ++i)
            bridge->javaCallCpp(i == 99 ? R"({"cmd":"videoCallback"})" : R"({"cmd":"x"})");
    });
    // After the join all 100 messages are in, so the count below is exact. The flag is still down,
    // although the last message would raise it.
    host.join();
    EXPECT_EQ(bridge->queuedCount(), 100u);
    EXPECT_FALSE(GameData::getInstance()->videoRewardPending);
    bridge->processQueued();
    EXPECT_EQ(bridge->queuedCount(), 0u);
    EXPECT_TRUE(GameData::getInstance()->videoRewardPending);
}

TEST_F(PlatfromBridgeTest, ManyThreadsAtOnceLoseNoMessage) {
    std::vector<std::thread> hosts;
    // Four threads with 250 messages each make the 1000 expected below. A queue without locking
    // could lose some of them or break.
    for (int t = 0; t < 4; ++t)
        hosts.emplace_back([this] {
            for (int i = 0; i < 250; ++i) bridge->javaCallCpp(R"({"cmd":"x"})");
        });
    for (auto& h : hosts) h.join();
    EXPECT_EQ(bridge->queuedCount(), 1000u);
    bridge->processQueued();
    EXPECT_EQ(bridge->queuedCount(), 0u);
}

} // namespace
