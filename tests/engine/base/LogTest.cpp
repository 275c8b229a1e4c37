/*
 * Checks that asset errors are written and counted once per name, and that a reset forgets both
 * the names and the count.
 */
#include "engine/base/Log.h"
#include <gtest/gtest.h>

using namespace tk;

TEST(LogTest, AssetErrorsAreLoggedOncePerNameAndCounted) {
    resetAssetErrors();
    testing::internal::CaptureStderr();
    logAssetError("img/a.png", "missing");
    logAssetError("img/a.png", "missing");
    logAssetError("img/b.png", "damaged");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(assetErrorCount(), 2);
    // The first and last positions differ if the name was written twice.
    EXPECT_EQ(err.find("img/a.png"), err.rfind("img/a.png")) << err;
    EXPECT_NE(err.find("img/b.png: damaged"), std::string::npos) << err;
    resetAssetErrors();
    EXPECT_EQ(assetErrorCount(), 0);
    testing::internal::CaptureStderr();
    logAssetError("img/a.png", "missing");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("img/a.png"), std::string::npos)
        << "after a reset the name is reported again";
    // Leaves no names or count behind for later tests in the same process.
    resetAssetErrors();
}
