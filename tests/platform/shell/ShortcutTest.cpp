/*
 * Checks that ShortcutLinkPath drops a trailing .lnk in either case, but keeps a name that is
 * nothing else.
 */
#include "platform/shell/Shortcut.h"

#include <gtest/gtest.h>

using platform::shell::ShortcutLinkPath;

TEST(Shortcut, LinkNameDropsLnkInAnyCase)
{
    EXPECT_EQ(ShortcutLinkPath("/d/Shortcut to a.txt.lnk"), "/d/Shortcut to a.txt");
    EXPECT_EQ(ShortcutLinkPath("/d/Shortcut to a.LNK"), "/d/Shortcut to a");
    EXPECT_EQ(ShortcutLinkPath("/d/a.txt"), "/d/a.txt");
    EXPECT_EQ(ShortcutLinkPath(".lnk"), ".lnk");
}
