/*
 * Checks what registering the platform constants returns and adds under each room model, with the
 * shared constant table freed before and after each test.
 */
#include "engine/code/platform_constants.h"

#include <gtest/gtest.h>

#include "engine/code/constants.h"

namespace {

class PlatformConstantsTest : public ::testing::Test {
protected:
    void SetUp() override { constants_free(); }
    void TearDown() override { constants_free(); }
};

TEST_F(PlatformConstantsTest, LegacyRoomModelHasEveryFamily) {
    EXPECT_EQ(constants_register_platform(), 93);
    EXPECT_EQ(constant_find("os_psp")->real, 2.0);
    EXPECT_EQ(constant_find("os_win32")->real, 0.0);
    EXPECT_EQ(constant_find("device_tablet")->real, 2.0);
    EXPECT_EQ(constant_find("browser_ie_mobile")->real, 10.0);
}

TEST_F(PlatformConstantsTest, LayerRoomModelLeavesOutPsp) {
    // One fewer than the legacy 93, which fits os_psp being the name left out.
    EXPECT_EQ(constants_register_platform(true), 92);
    EXPECT_EQ(constant_find("os_psp"), nullptr);
    EXPECT_EQ(constant_find("os_llvm_psp")->real, 65538.0);
}

}  // namespace
