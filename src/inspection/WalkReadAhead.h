// Reads a folder tree ahead of the walk that builds its result: helper threads list the folders
// (each entry with its own statx) as soon as their parent's listing names them, and read each
// file's first bytes, or the whole file into both digests, while the walk builds the nodes of the
// entries before it; with the plan's maker they also make the nodes of listed folders' entries.
// The helpers compute into their own results; the walk takes them in its own order and does the
// work itself wherever a result is missing or failed, so what it builds, logs and reports stays
// what it would be without them.
//
// Entries are named by their position in the walk: the index of each step from the inspected
// folder down, in the order the walk takes a folder's entries.
#pragma once

#include "inspection/FlagWaker.h"
#include "model/digests/FileReadAhead.h"
#include "model/values/SharedText.h"
#include "platform/fs/FindRecord.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

using WalkPosition = std::vector<std::uint32_t>;
struct EntriesAhead;
struct FileMadeAhead;
// Makes what it can of a listed folder's entries on a helper, once the folder is listed (the
// nodes of the result); what is not made there the walk makes itself.
using EntriesAheadMaker =
    std::function<void(const std::string& folder, std::span<const platform::fs::FindRecord>, EntriesAhead&)>;
// Makes a file's node on the helper that read it (the file's path, its listed entry, its attribute
// kind, its folder's location and what was read); null where the walk makes it.
using FileAheadMaker =
    std::function<std::unique_ptr<FileMadeAhead>(const std::string& path, const platform::fs::FindRecord&,
                                                 std::int32_t kind, const SharedText& location, const FileReadAhead&)>;

struct WalkReadAheadPlan {
    std::string folder;             // the inspected folder
    bool recursive = true;          // walk into subfolders
    bool digests = false;           // MD5 and CRC-32 of every file
    std::int32_t executionMode = 0; // decides which files get a signature look
    bool storageReported = false;   // refusals of the storage layer are reported (VerboseCom)
    EntriesAheadMaker makeEntries;  // none: the walk makes every node
    FileAheadMaker makeFiles;       // none: the walk makes the nodes of the files read ahead
};

// What was read of a file ahead of the walk, and the node made of it there.
struct FileTakenAhead {
    std::shared_ptr<const FileReadAhead> file;
    std::unique_ptr<FileMadeAhead> made;

    FileTakenAhead();
    FileTakenAhead(FileTakenAhead&&) noexcept;
    FileTakenAhead& operator=(FileTakenAhead&&) noexcept;
    ~FileTakenAhead();
};

// How many of the files queued for the helpers one of them takes at once, `cost` giving the bytes
// each is reckoned at (its whole size where it is digested): files until they come to a batch's
// bytes, a large file alone, and never more than a few dozen, so that every helper reads until the
// last bytes are read and none holds files the others could read.
std::size_t ReadBatchLength(std::size_t queued, const std::function<std::uint64_t(std::size_t)>& cost);

// The number of helper threads a walk starts; 0 walks without them.
unsigned& WalkReadAheadThreads();
// The helpers a walk starts, with or without digests (WalkReadAheadThreads of them list folders
// where there are no digests); 0 when WalkReadAheadThreads is 0.
unsigned WalkReadAheadThreadsFor(bool digests);

class WalkReadAhead {
public:
    WalkReadAhead(WalkReadAheadPlan plan, unsigned threads);
    // Stops the helpers and waits for them: a walk that ends early leaves nothing running.
    ~WalkReadAhead();
    WalkReadAhead(const WalkReadAhead&) = delete;
    WalkReadAhead& operator=(const WalkReadAhead&) = delete;

    // Whether a file (of the given attribute kind), or a folder, of a folder listed ahead was
    // read, or listed, ahead.
    bool ReadsAhead(const platform::fs::FindRecord& entry, std::int32_t kind) const;
    bool ListsAhead(const platform::fs::FindRecord& entry) const;

    // The folder's listing in the walk's order, or nothing: the walk then lists it itself. With
    // `entries`, what the plan's maker made of the entries goes there (nothing made without it).
    std::optional<std::vector<platform::fs::FindRecord>> TakeListing(const WalkPosition& position,
                                                                     EntriesAhead* entries = nullptr);
    // What was read of the file and the node made of it, or nothing: the walk then reads the file
    // and makes the node itself.
    FileTakenAhead TakeFile(const WalkPosition& position);
    // Takes back what the walk is done with: helpers free it, as most of it was made on theirs.
    void GiveBack(std::vector<platform::fs::FindRecord>&& listing);
    void GiveBack(std::shared_ptr<const FileReadAhead>&& file);

private:
    struct Job;
    struct FolderHandle;
    using JobPtr = std::shared_ptr<Job>;
    // What the walk is done with, gathered to be freed on a helper thread.
    struct Spent {
        std::vector<JobPtr> jobs;
        std::vector<std::vector<platform::fs::FindRecord>> listings;
        std::vector<std::shared_ptr<const FileReadAhead>> files;

        std::size_t Count() const { return jobs.size() + listings.size() + files.size(); }
        void MoveInto(Spent& other);
    };

    static bool LaterInWalk(const JobPtr& a, const JobPtr& b);
    void Stop();
    JobPtr Take(const WalkPosition& position, bool listing);
    bool Refill();
    bool HasRoom() const;
    bool HandOverSpent();
    void Scout();
    void ScoutFolder(const JobPtr& folder);
    std::shared_ptr<FolderHandle> HandleFor(const Job& listing);
    std::shared_ptr<FolderHandle> OpenHandle(const std::string& path);
    bool Plan(std::span<const JobPtr> jobs, bool files);
    bool Plan(std::vector<JobPtr>& files);
    void Dispatch(const JobPtr& job);
    void Finish(Job& job);
    bool WaitDone(const JobPtr& job);
    void Work(bool lists);
    bool CanRead(bool lists) const;
    void TakeFiles(std::vector<JobPtr>& jobs, bool lists);
    void Run(Job& job);
    void RunListing(Job& job);
    void QueueFiles(Job& listing);
    void QueueMaking(const JobPtr& job);
    void MakeEntries(Job& job);
    void ShareMaking(const JobPtr& job);
    void MakeRanges(Job& job, const std::function<void()>& beat = {});
    void MakeRange(Job& job, std::size_t range);
    static std::optional<std::size_t> OrderAsListed(platform::fs::FolderReading& reading);
    static bool LookedAsListed(const platform::fs::FolderReading& reading, std::size_t files);
    void ListEarly(Job& job, const platform::fs::FolderReading& reading, std::size_t files);
    std::size_t AdoptEarly(Job& folder, std::vector<JobPtr>& subfolders);
    void DropEarly(Job& job);
    struct SharedLook;
    void ShareLook(Job& listing, const std::shared_ptr<SharedLook>& look);
    void JoinLook(Job& listing, const std::function<bool()>& goOn);
    static std::optional<std::uint64_t> RegularSize(const platform::fs::FindRecord& entry, const std::string& path);
    static bool CarriesPdfMarker(const FileReadAhead& file);
    void RunFile(Job& job, const std::function<bool()>& stopped, bool makes) const;
    void ReadFile(Job& job, const std::function<bool()>& stopped, bool makes) const;
    void MakeFile(Job& job) const;
    bool LookForStop();
    void WaitBeating(FlagWaker::Flag& flag);

    const WalkReadAheadPlan plan_;
    const unsigned helpers_; // that list folders; the others only read files
    std::mutex lock_;
    std::condition_variable changed_;  // the stream longer or shorter, a folder closed, the plan finished
    std::condition_variable work_;     // a file queued, something to free, or the stop
    std::condition_variable listWork_; // the same, or a folder queued: for the helpers that list
    std::deque<JobPtr> stream_;        // in the walk's order, made and not yet taken
    std::deque<JobPtr> taken_;         // the walk's own: the front of the stream, taken in one step
    std::vector<JobPtr> queue_;        // files for the helpers, a heap: the one the walk reaches first on top
    std::deque<JobPtr> digestQueue_;   // files read for digests, in the walk's order: the plan's
    std::vector<JobPtr> listingQueue_; // folders for the helpers, a heap: listed before any file is read
    std::deque<JobPtr> makeQueue_;     // listed folders whose entries' nodes are to be made, in the walk's order
    Spent spent_;                      // the walk's own, handed over a batch at a time
    Spent toFree_;                     // for the next helper that comes free
    int liveHandles_ = 0;
    std::size_t earlyHeld_ = 0; // the room early listings take that the plan has not yet taken or dropped
    std::size_t farRead_ = 0;   // files taken by helpers before they were planned, and still unplanned
    bool roomWanted_ = false;   // the plan waits for the walk to take from the stream
    bool scoutDone_ = false;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> abandoned_ = false; // a Stop is pending: every read gives up at its next block
    FlagWaker doneWaker_;                 // jobs done, a large folder's entries all looked at
    std::vector<std::jthread> threads_;   // last: they go before what they use
};
