/*
 * Puts motion and button changes into a headless mouse and checks what the requests then answer.
 * Reads use up what they report, and the mouse's state outlives a single test, so headless::reset
 * and mouseReset come before the input.
 */
#include "headless.h"
#include "platform/mousedriver.h"
#include "ui/moussubs.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseRequestsTest, ResetAnswersWhetherAMouseIsThere) {
    headless::reset(true);
    EXPECT_EQ(mouseReset(), -1);
    headless::reset(false);
    EXPECT_EQ(mouseReset(), 0);
}

// Both ways of emptying the counters are covered: a read takes the 10, and a reset discards the
// 500 that nobody read.
TEST(MouseRequestsTest, MotionCountersEmptyWithEachRead) {
    headless::reset(true);
    mouseReset();
    addMouseMotion(0, 10);
    MouseMotion first = mouseMotion();
    EXPECT_EQ(first.vertical, 10);
    EXPECT_EQ(first.horizontal, 0);
    EXPECT_EQ(mouseMotion().vertical, 0);

    addMouseMotion(0, 500);
    mouseReset();
    EXPECT_EQ(mouseMotion().vertical, 0);
}

TEST(MouseRequestsTest, ButtonFlagsFollowTheButtonsAndKeepAClick) {
    headless::reset(true);
    mouseReset();
    setMouseButtons(true, false);
    MouseButtons held = mouseButtons();
    EXPECT_TRUE(held.left);
    EXPECT_FALSE(held.right);
    setMouseButtons(true, true);
    MouseButtons both = mouseButtons();
    EXPECT_TRUE(both.left);
    EXPECT_TRUE(both.right);
    setMouseButtons(false, false);
    // No click is left over here, since the press was seen by the reads before the release; only
    // an unread press is kept.
    EXPECT_FALSE(mouseButtons().left);

    // Pressed and released between two reads: the next read sees the press, once.
    setMouseButtons(true, false);
    setMouseButtons(false, false);
    EXPECT_TRUE(mouseButtons().left);
    EXPECT_FALSE(mouseButtons().left);
}

// The reset answers 0 in this state, and the motion and both buttons sent afterwards must leave no
// trace.
TEST(MouseRequestsTest, WithoutAMouseNothingIsEverSeen) {
    headless::reset(false);
    mouseReset();
    addMouseMotion(0, 40);
    setMouseButtons(true, true);
    EXPECT_EQ(mouseMotion().vertical, 0);
    EXPECT_FALSE(mouseButtons().left);
    EXPECT_FALSE(mouseButtons().right);
}

} // namespace
