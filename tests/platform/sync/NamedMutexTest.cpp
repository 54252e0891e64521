#include "platform/sync/NamedMutex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using platform::sync::NamedMutex;

TEST(NamedMutex, OneHolderAtATime)
{
    char pattern[] = "/tmp/qdx-mutex-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    {
        NamedMutex first(pattern, "TaskMutex");
        NamedMutex second(pattern, "TaskMutex");
        ASSERT_TRUE(first.IsValid());
        EXPECT_EQ(first.LockFilePath(), std::string(pattern) + "/TaskMutex.lock");
        EXPECT_TRUE(first.TryLock());
        EXPECT_TRUE(first.TryLock());
        EXPECT_FALSE(second.TryLock());
        first.Unlock();
        EXPECT_TRUE(second.TryLock());
    }
    NamedMutex missing("/no/such/folder", "TaskMutex");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_FALSE(missing.TryLock());
    std::filesystem::remove_all(pattern);
}
