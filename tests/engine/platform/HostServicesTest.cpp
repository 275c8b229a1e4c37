/*
 * Checks the two places where the engine meets its host: Device, which logs and records message
 * boxes, and HostChannel, which passes JSON text out through a sink, in through a handler, and
 * returns state from a provider. Both are shared instances, so the tests clear what they rely on
 * and remove what they install.
 */
#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostChannel.h"
#include <gtest/gtest.h>

using namespace tk;

TEST(HostServicesTest, MessageBoxIsLoggedAndRecordedUntilReset) {
    Device& dev = Device::getInstance();
    dev.clearMessageBoxes();
    testing::internal::CaptureStderr();
    dev.messageBox("Not enough cash", "Store");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Store: Not enough cash"), std::string::npos);
    ASSERT_EQ(dev.messageBoxes().size(), 1u);
    // Recorded as text, then title, while the log line puts the title first.
    EXPECT_EQ(dev.messageBoxes()[0], std::make_pair(std::string("Not enough cash"), std::string("Store")));
    Director::reset();
    EXPECT_TRUE(dev.messageBoxes().empty());
}

TEST(HostServicesTest, ChannelCarriesRequestsMessagesAndState) {
    HostChannel& ch = HostChannel::getInstance();
    std::vector<std::string> sent, received;
    ch.setRequestSink([&](const std::string& j) { sent.push_back(j); });
    ch.setMessageHandler([&](const std::string& j) { received.push_back(j); });
    ch.sendRequest(R"({"type":"video"})");
    ch.deliverMessage(R"({"type":"videoDone"})");
    EXPECT_EQ(sent, (std::vector<std::string>{R"({"type":"video"})"}));
    EXPECT_EQ(received, (std::vector<std::string>{R"({"type":"videoDone"})"}));
    // With no provider set, the state is an empty JSON object, so the reader still gets valid
    // JSON.
    EXPECT_EQ(ch.dumpState(), "{}");
    ch.setStateProvider([] { return std::string(R"({"money":5})"); });
    EXPECT_EQ(ch.dumpState(), R"({"money":5})");

    ch.setMessageHandler(nullptr);
    testing::internal::CaptureStderr();
    ch.deliverMessage("{}");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("dropped"), std::string::npos)
        << "a message nobody hears is reported, not lost silently";

    // Without a sink the request goes to stdout as one line, a fixed prefix followed by the
    // unchanged JSON.
    ch.setRequestSink(nullptr);
    testing::internal::CaptureStdout();
    ch.sendRequest(R"({"a":1})");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "host-request {\"a\":1}\n");
    // The sink and handler refer to this test's local vectors, so they had to be taken off the
    // shared channel before returning; the provider goes too.
    ch.setStateProvider(nullptr);
}
