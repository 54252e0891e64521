/*
 * Checks by table and by example that joining and ending paths never doubles a separator.
 */
#include "platform/fs/Path.h"

#include <gtest/gtest.h>

using platform::fs::JoinPath;
using platform::fs::WithTrailingSeparator;

TEST(Path, JoinPutsExactlyOneSeparator)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // A separator on both sides collapses to one, so /a/ and /b give /a/b, while an empty folder
    // adds none and leaves the relative name b.
    const Case cases[] = {
        {"/a", "b", "/a/b"},  {"/a/", "b", "/a/b"}, {"/a/", "/b", "/a/b"},
        {"/a", "/b", "/a/b"}, {"", "b", "b"},       {"/", "b", "/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(Path, TrailingSeparatorIsAddedOnce)
{
    EXPECT_EQ(WithTrailingSeparator("/home/x"), "/home/x/");
    EXPECT_EQ(WithTrailingSeparator("/home/x/"), "/home/x/");
    // An empty path becomes the root, unlike the empty folder in a join.
    EXPECT_EQ(WithTrailingSeparator(""), "/");
}
