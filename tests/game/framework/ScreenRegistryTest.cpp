/*
 * Checks that ScreenRegistry makes a screen with the function registered under its tag and passes
 * the argument on, and that an unknown or removed tag gives null. The makers and the store page
 * switcher last until the Director is reset.
 */
#include "framework/ScreenRegistry.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class ScreenRegistryTest : public ::testing::Test {
protected:
    // The reset also drops registered makers. Those in these tests refer to local variables, so
    // they must not outlive their test.
    void SetUp() override { tk::Director::reset(); }
    void TearDown() override { tk::Director::reset(); }
};

TEST_F(ScreenRegistryTest, MakesTheScreenRegisteredUnderATagWithItsArgument) {
    std::vector<int> args;
    ScreenRegistry::add(70002, [&](int arg) {
        args.push_back(arg);
        return tk::RefPtr<tk::Node>(tk::Layer::create());
    });
    EXPECT_NE(ScreenRegistry::make(70002, 7), nullptr);
    EXPECT_EQ(ScreenRegistry::make(70003, 7), nullptr); // nothing there
    EXPECT_EQ(args, std::vector<int>({7}));
    ScreenRegistry::add(70002, nullptr); // taken out again
    EXPECT_EQ(ScreenRegistry::make(70002, 8), nullptr);
    EXPECT_EQ(args, std::vector<int>({7}));
}

// A run that starts over (a new test, the host's next script) must not open an old run's screens.
TEST_F(ScreenRegistryTest, TheDirectorsResetForgetsEveryMakerAndThePageSwitcher) {
    int made = 0, switched = 0;
    ScreenRegistry::add(2006, [&](int) {
        ++made;
        return tk::RefPtr<tk::Node>(tk::Layer::create());
    });
    ScreenRegistry::setStorePageSwitcher([&](tk::Node*, int) { ++switched; });
    auto store = tk::Layer::create();
    ScreenRegistry::switchStorePage(store, 2);
    ASSERT_EQ(switched, 1);
    tk::Director::reset();
    EXPECT_EQ(ScreenRegistry::make(2006, 1), nullptr);
    // With no switcher set the call does nothing, so the count stays at 1.
    ScreenRegistry::switchStorePage(store, 2);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(switched, 1);
}

} // namespace
