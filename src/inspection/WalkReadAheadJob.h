// The parts of the read-ahead its files share: the jobs the walk, the plan and the helpers hand
// one another, the folders held open for them, a large folder's shared look, and the bounds of
// the reading.
#pragma once

#include "inspection/InspectionTree.h"
#include "inspection/WalkReadAhead.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/FindRecord.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace walkreadahead {

constexpr std::size_t StreamLimit = 4096;    // entries read ahead of the walk and not yet taken
constexpr std::size_t RoomAtATime = 512;     // the room the plan waits for once the stream is full
constexpr std::size_t TakenAtATime = 64;     // entries the walk moves to its own end of the stream at once
constexpr int HandleLimit = 64;              // folders held open for the reading of their files
constexpr std::size_t FarReadLimit = 8192;   // files read before the plan reached them and not yet planned
constexpr std::size_t ListingsAhead = 64;    // sibling folders listed ahead of the walk into the first
constexpr std::size_t EarlyRoom = 65'536;    // entries of the folders listed early, not yet taken by the plan
constexpr std::size_t EntriesAtATime = 1024; // a large folder's entries are looked at by helpers together
constexpr std::size_t SpentAtATime = 256;    // what the walk is done with, handed to the helpers at once
constexpr std::chrono::milliseconds BeatWhileWaiting{20};    // the walk's beat while it waits for a helper
constexpr std::size_t FilesAtATime = 16;                     // files a helper takes at once, at most
constexpr std::uint64_t BatchBytes = std::uint64_t{4} << 20; // what they read together, at most
// What reading a PDF's table and page tree costs a helper beside its bytes, reckoned as bytes.
constexpr std::uint64_t PdfReadCost = std::uint64_t{1} << 20;

inline WalkPosition Below(const WalkPosition& folder, std::uint32_t index)
{
    WalkPosition position;
    position.reserve(folder.size() + 1);
    position = folder;
    position.push_back(index);
    return position;
}

// Positions of entries in one folder differ only in their last step, so the steps before it are
// compared at once rather than one at a time (a deep tree's positions have hundreds).
inline bool EarlierInWalk(const WalkPosition& a, const WalkPosition& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    if (common > 1 && std::memcmp(a.data(), b.data(), (common - 1) * sizeof(std::uint32_t)) == 0)
        return std::lexicographical_compare(a.begin() + static_cast<std::ptrdiff_t>(common - 1), a.end(),
                                            b.begin() + static_cast<std::ptrdiff_t>(common - 1), b.end());
    return a < b;
}

} // namespace walkreadahead

// A folder held open while its files are read, so that each open looks up one name; where all
// are taken, the plan waits for one for the files it hands out (digests), and the other files are
// opened by their paths.
struct WalkReadAhead::FolderHandle {
    FolderHandle(WalkReadAhead& owner, const std::string& path)
        : owner(owner), descriptor(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))
    {}
    ~FolderHandle()
    {
        {
            const std::lock_guard hold(owner.lock_);
            --owner.liveHandles_;
        }
        owner.changed_.notify_all();
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    int Get() const { return descriptor.Get() >= 0 ? descriptor.Get() : AT_FDCWD; }

    WalkReadAhead& owner;
    platform::fs::Descriptor descriptor;
};

// A large folder's entries looked at by every helper that comes free, a range at a time.
struct WalkReadAhead::SharedLook {
    SharedLook(const std::string& path, FlagWaker& waker)
        : reading(path, platform::fs::LinkRecords::OwnEntry), waker(waker)
    {}

    // `goOn`, where given, is asked after each range whether to take another.
    void LookAtRanges(const std::function<bool()>& goOn = {})
    {
        const std::size_t ranges =
            (reading.Count() + walkreadahead::EntriesAtATime - 1) / walkreadahead::EntriesAtATime;
        for (std::size_t range; (range = next.fetch_add(1)) < ranges;) {
            reading.Look(range * walkreadahead::EntriesAtATime,
                         std::min(reading.Count(), (range + 1) * walkreadahead::EntriesAtATime));
            if (finished.fetch_add(1) + 1 == ranges)
                waker.Wake();
            if (goOn && !goOn())
                return;
        }
    }
    void WaitForRanges()
    {
        const std::size_t ranges =
            (reading.Count() + walkreadahead::EntriesAtATime - 1) / walkreadahead::EntriesAtATime;
        waker.Wait([&] { return finished.load() >= ranges; });
    }

    platform::fs::FolderReading reading;
    FlagWaker& waker;
    std::atomic<std::size_t> next = 0;
    std::atomic<std::size_t> finished = 0;
};

struct WalkReadAhead::Job {
    // An entry of a listed folder that is read ahead: a folder to list or a file to read.
    struct Child {
        std::uint32_t index;
        bool folder;
        std::string path;
        std::size_t nameSize;     // of a file's name, the end of the path
        std::size_t leadingBytes; // of a file, what its kind's looks read
        std::uint64_t cost;       // of a file, the bytes its reading is reckoned at
        bool pdf;                 // of a file, whether it is read as a PDF too
        std::int32_t kind;        // of a file, its attribute kind
        // Of a file whose node a helper makes, its listed entry: apart, as most jobs wait without one.
        std::unique_ptr<platform::fs::FindRecord> entry;
    };
    // The job of reading this listed folder's file `child`, which gives it its path and entry.
    JobPtr FileJob(Child& child) const;

    // What only a listing keeps, made with its job: a file's job, of which thousands wait for the
    // walk with their nodes, goes without it.
    struct Listing {
        // Written before `done`, read after it.
        std::optional<std::vector<platform::fs::FindRecord>> records;
        std::vector<Child> children; // for the planning thread; the walk takes `records`
        // Of a listing, what the plan's maker made of its entries: made after the listing is done, by
        // a helper that claims it first, or by none when the walk claims it (it then makes them itself).
        EntriesAhead entries;
        bool listed = false; // by the helper that ran the listing, which alone reads it
        std::atomic<bool> makeClaimed = false;
        FlagWaker::Flag made;
        // Of a large listing, the ranges of entries whose nodes are made by every thread that comes to
        // them, the walk's among them, a range at a time (set before `done`); and whether one failed.
        std::size_t makeRanges = 0;
        std::atomic<std::size_t> nextMakeRange = 0;
        std::atomic<std::size_t> madeRanges = 0;
        std::atomic<bool> makeFailed = false;
        std::shared_ptr<SharedLook> look; // a share of a large folder's entries to look at
        // Under the lock: the first subfolders' listings, begun from the names alone, and whether the
        // plan found this listing begun early in the wrong place (it then begins none of its own).
        std::vector<JobPtr> early;
        bool dropped = false;
        std::size_t earlyCost = 0; // of a listing begun early, its share of the room for them
        // Under the lock: a large folder's look while it goes on, which whoever waits for the listing
        // joins rather than sit idle. `shared` is set with it and read without the lock: most folders
        // are too small to share, and their waiters then do not contend for the lock.
        std::shared_ptr<SharedLook> joinable;
        std::atomic<bool> shared = false;

        // Of a listing, its files' jobs in the walk's order, made by the helper that listed it and put
        // before the helpers at once; under the lock until the listing is done, the plan's after.
        std::vector<JobPtr> files;
    };
    // A listing's job (the folder's own, or a share of a large folder's look).
    static JobPtr NewListing();

    Job() = default;
    explicit Job(std::unique_ptr<Listing> list) : list(std::move(list)) {}

    bool IsListing() const { return list != nullptr; }

    WalkPosition position;
    std::string path;
    std::size_t nameSize = 0;                         // of a file's name in its folder, the end of `path`
    std::size_t leadingBytes = ReadAheadLeadingBytes; // of a file, kept for its kind's looks
    std::uint64_t cost = 0;                           // of a file, the bytes its reading is reckoned at
    bool pdf = false;                                 // of a file, read as a PDF too where it carries the marker
    std::shared_ptr<FolderHandle> folder;             // a file's folder, held until the file is read
    std::int32_t kind = 0;                            // of a file, its attribute kind
    std::unique_ptr<platform::fs::FindRecord> entry; // of a file whose node is made ahead, its listed entry, until made
    // Of a listing whose entries' nodes are made ahead, the folder's location they begin with; of
    // such a file, the same.
    SharedText location;
    std::unique_ptr<FileMadeAhead> node; // of a file, made with it, written before `done`
    // Whoever sets it first has the job: a helper runs it, the walk passes it or reads the file
    // itself. Every job queued for the helpers is marked done, run or not.
    std::atomic<bool> claimed = false;
    FlagWaker::Flag done;
    std::shared_ptr<FileReadAhead> file; // of a file, written before `done`, read after it
    const std::unique_ptr<Listing> list; // of a listing only
    // Of a file, under the lock: in the walk's stream, and read by a helper before that.
    bool planned = false;
    bool far = false;

    std::string_view Name() const { return std::string_view(path).substr(path.size() - nameSize); }
};
