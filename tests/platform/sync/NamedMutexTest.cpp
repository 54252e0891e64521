#include "platform/sync/NamedMutex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

namespace {

// The uid of a second user for the test, made with useradd where the test runs as root.
std::optional<uid_t> SecondUser()
{
    if (::geteuid() != 0)
        return std::nullopt;
    constexpr const char* Name = "qdx-second-user";
    if (::getpwnam(Name) == nullptr
        && std::system("useradd -M -r -s /usr/sbin/nologin qdx-second-user >/dev/null 2>&1") != 0)
        return std::nullopt;
    const passwd* user = ::getpwnam(Name);
    return user ? std::optional<uid_t>(user->pw_uid) : std::nullopt;
}

// Runs `body` as the user in a child process; its result is the child's exit status.
int AsUser(uid_t uid, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::setgid(65534) == 0 && ::setuid(uid) == 0 ? body() : 99);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

} // namespace

TEST(NamedMutex, ALockPlantedByAnotherUserInTheSharedFolderIsNeverUsed)
{
    const std::optional<uid_t> other = SecondUser();
    if (!other)
        GTEST_SKIP() << "needs root and useradd to act as a second user";
    char pattern[] = "/tmp/qdx-shared-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string shared = pattern;
    ASSERT_EQ(::chmod(pattern, 01777), 0);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", pattern, 1);

    // The other user plants the lock file of the shared folder: it is not ours to use.
    EXPECT_EQ(
        AsUser(*other,
               [&] { return ::open((shared + "/TaskMutex.lock").c_str(), O_CREAT | O_WRONLY, 0600) >= 0 ? 0 : 1; }),
        0);
    const std::string mine = platform::sync::DefaultLockFolder();
    EXPECT_EQ(mine, shared + "/quiddex-0");
    struct stat info {};
    ASSERT_EQ(::lstat(mine.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    NamedMutex held(mine, "TaskMutex");
    EXPECT_TRUE(held.TryLock());

    // The other user gets a folder and a lock of its own beside ours.
    EXPECT_EQ(AsUser(*other,
                     [] {
                         const std::string folder = platform::sync::DefaultLockFolder();
                         NamedMutex own(folder, "TaskMutex");
                         return own.IsValid() && own.TryLock() ? 0 : 1;
                     }),
              0);

    // A folder of our name that another user made is refused: the lock is then invalid.
    std::filesystem::remove_all(mine);
    EXPECT_EQ(AsUser(*other, [&] { return ::mkdir((shared + "/quiddex-0").c_str(), 0700); }), 0);
    EXPECT_EQ(platform::sync::DefaultLockFolder(), "");
    EXPECT_FALSE(NamedMutex(platform::sync::DefaultLockFolder(), "TaskMutex").IsValid());

    ::unsetenv("TMPDIR");
    std::filesystem::remove_all(shared);
}
