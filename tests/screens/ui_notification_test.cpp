// Notification lists changed from inside their own raise: a listener that removes
// itself or another, and one that adds a listener, which waits for the next raise.
#include <gtest/gtest.h>

#include <string>

#include "screens/ui_notification.h"

using Tavo::UINotification;

TEST(UINotificationTest, ListenersMayChangeTheListWhileItIsRaised) {
    UINotification<int> n;
    std::string calls;
    int second = 0, added = 0;
    n.Add([&](int v) {
        calls += "a" + std::to_string(v);
        n.Remove(second);             // takes out the next one before it runs
        for (int i = 0; i < 40; ++i)  // grows the list's storage under the raise
            n.Add([&](int) { ++added; });
    });
    second = n.Add([&](int) { calls += "b"; });
    int self = 0;
    self = n.Add([&](int v) {
        calls += "c" + std::to_string(v);
        n.Remove(self);
    });
    n.Invoke(1);
    EXPECT_EQ(calls, "a1c1");
    EXPECT_EQ(added, 0) << "added during a raise: not called by it";
    EXPECT_EQ(n.size(), 41u);  // a, and the 40 it added
    calls.clear();
    n.Invoke(2);
    EXPECT_EQ(calls, "a2");
    EXPECT_EQ(added, 40);
    n.Clear();
    n.Invoke(3);
    EXPECT_EQ(calls, "a2");
    EXPECT_EQ(n.size(), 0u);
}
