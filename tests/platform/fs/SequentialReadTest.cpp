/*
 * Opens files for sequential reading and checks which bytes arrive, which paths are refused and
 * how many descriptors stay open. A NearFolder makes its folder the starting point for opens on
 * the same thread while it lives, and OpenSequentialRead uses it without being told. Such objects
 * nest: an inner one is reached through the outer one, and the outer one serves again once the
 * inner one is gone. The last test gives the open pipes, sockets, devices and a folder, which it
 * must refuse without blocking.
 */
#include "platform/fs/SequentialRead.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace stdfs = std::filesystem;
using namespace platform::fs;

namespace {

// Returns a marker text when the file cannot be opened, so that a missing file and an empty one
// compare differently.
std::string ReadAll(const std::string& path)
{
    const std::unique_ptr<ByteSource> source = OpenSequentialRead(path);
    if (!source)
        return "<no file>";
    std::string text;
    std::array<std::byte, 64> block{};
    // The loop ends both at zero bytes, the end of the file, and at an empty optional. In the
    // latter case the text read so far is returned.
    while (const std::optional<std::size_t> got = source->Read(block)) {
        if (*got == 0)
            break;
        text.append(reinterpret_cast<const char*>(block.data()), *got);
    }
    return text;
}

} // namespace

TEST(NearFolder, OpensOnlyEntriesDirectlyInItsFolderThroughIt)
{
    const stdfs::path root = stdfs::temp_directory_path()
        / ("qdx-near-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    stdfs::create_directories(root / "a" / "sub");
    // The name ab begins with a, so a test of the path by prefix alone would take its files for
    // entries of folder a.
    stdfs::create_directories(root / "ab");
    std::ofstream(root / "a" / "one") << "first";
    std::ofstream(root / "a" / "sub" / "two") << "second";
    std::ofstream(root / "ab" / "three") << "third";
    const std::string folder = (root / "a").string();
    {
        const NearFolder near(folder);
        EXPECT_EQ(near.EntryName(folder + "/one"), "one");
        EXPECT_EQ(near.EntryName(folder + "/sub/two"), std::nullopt);
        EXPECT_EQ(near.EntryName((root / "ab" / "three").string()), std::nullopt);
        EXPECT_EQ(near.EntryName(folder), std::nullopt);
        EXPECT_EQ(near.EntryName(folder + "/"), std::nullopt);
        EXPECT_EQ(near.EntryName(folder + "/.."), std::nullopt);
        // Every path still opens the file it names.
        EXPECT_EQ(ReadAll(folder + "/one"), "first");
        EXPECT_EQ(ReadAll(folder + "/sub/two"), "second");
        EXPECT_EQ(ReadAll((root / "ab" / "three").string()), "third");
        EXPECT_EQ(ReadAll(folder + "/missing"), "<no file>");
        {
            // The folder may be given with a trailing separator, and the entry name still comes
            // out without one.
            const NearFolder inner(folder + "/sub/");
            EXPECT_EQ(inner.EntryName(folder + "/sub/two"), "two");
            EXPECT_EQ(ReadAll(folder + "/sub/two"), "second");
            EXPECT_EQ(ReadAll(folder + "/one"), "first");
        }
        // The inner folder has gone out of scope, and opens near the outer one must work as
        // before.
        EXPECT_EQ(ReadAll(folder + "/one"), "first");
    }
    stdfs::remove_all(root);
}

// A near folder inside the previous one is reached through that one's handle, as are the listing
// and the files of the folder: a walk that entered a folder still reads below it when the folder's
// path is renamed away. Other threads and a chain deeper than the handles held open by path.
TEST(NearFolder, AChainOfFoldersIsReachedThroughTheFirstFoldersHandle)
{
    const stdfs::path root = stdfs::temp_directory_path()
        / ("qdx-chain-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    stdfs::create_directories(root / "a" / "b");
    std::ofstream(root / "a" / "b" / "f") << "below";
    const std::string top = (root / "a").string();
    const std::string inner = top + "/b";
    {
        const NearFolder outer(top);
        ASSERT_GE(outer.Handle(), 0);
        // From here on the path in top names nothing, but the handle opened before the rename
        // still refers to the folder. What is found below can only have been reached through it.
        stdfs::rename(root / "a", root / "moved");
        const NearFolder near(inner);
        EXPECT_GE(near.Handle(), 0);
        EXPECT_EQ(ReadAll(inner + "/f"), "below");
        // The near folder counts for the thread that made it. A new thread has just the path,
        // which no longer exists.
        EXPECT_EQ(std::async(std::launch::async, [&] { return ReadAll(inner + "/f"); }).get(), "<no file>");
    }
    EXPECT_EQ(ReadAll(inner + "/f"), "<no file>");

    // The listing opens a descriptor of its own and counts it, in every call alike, so differences
    // between two counts are exact.
    const auto openDescriptors = [] {
        return std::distance(stdfs::directory_iterator("/proc/self/fd"), stdfs::directory_iterator{});
    };
    const auto before = openDescriptors();
    stdfs::path deep = root / "deep";
    stdfs::create_directory(deep);
    std::vector<std::unique_ptr<NearFolder>> chain;
    // The objects stay alive in the vector, so each level is made while all the outer ones exist.
    // The file at each level holds its number, which shows that the right folder was read.
    for (int level = 0; level < 400; ++level) {
        deep /= "d";
        stdfs::create_directory(deep);
        chain.push_back(std::make_unique<NearFolder>(deep.string()));
        std::ofstream(deep / "f") << level;
        ASSERT_EQ(ReadAll((deep / "f").string()), std::to_string(level));
    }
    // With 400 live objects, fewer than 300 more descriptors means that they cannot each be
    // holding one.
    EXPECT_LT(openDescriptors() - before, 300);
    chain.clear();
    // Destroying the chain must give back every descriptor, down to the exact count from before.
    EXPECT_EQ(openDescriptors(), before);
    stdfs::remove_all(root);
}

// A pipe waits for a writer, a device gives bytes for ever: neither is opened for content, and the
// open returns at once (the watchdog only bounds a hang).
TEST(SequentialRead, OnlyRegularFilesAreOpened)
{
    const stdfs::path root = stdfs::temp_directory_path() / ("qdx-special-" + std::to_string(::getpid()));
    stdfs::create_directories(root);
    const std::string fifo = (root / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = (root / "socket").string();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy adds no terminator. Leaving out the last byte of the zeroed array keeps the path
    // terminated even when it is cut short.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string device = (root / "zero").string();
    // Making a device node needs privileges, so this case joins the list only if the call
    // succeeds.
    const bool madeDevice = ::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 5)) == 0;

    std::vector<std::string> specials = {fifo, socketPath, "/dev/zero", "/dev/null", root.string()};
    if (madeDevice)
        specials.push_back(device);
    // The opens run on another thread because a blocked open could not be timed out on this one.
    // The future's destructor waits for that thread, so after a timeout a normal return would hang
    // as well.
    auto done = std::async(std::launch::async, [&] {
        for (const std::string& path : specials)
            EXPECT_EQ(OpenSequentialRead(path), nullptr) << path;
    });
    if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        std::fprintf(stderr, "an open blocked\n");
        std::_Exit(1); // the blocked thread cannot be joined
    }
    ::close(listener);
    stdfs::remove_all(root);
}
