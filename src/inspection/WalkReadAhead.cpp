#include "inspection/WalkReadAhead.h"

#include "inspection/FileAttributeKind.h"
#include "inspection/InspectionTree.h"
#include "inspection/WalkOrder.h"
#include "model/kinds/FileSignature.h"
#include "model/kinds/PdfReadAhead.h"
#include "platform/box/Heartbeat.h"
#include "platform/box/StopQuery.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/Path.h"
#include "platform/fs/SequentialRead.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <utility>

using platform::fs::FindRecord;

namespace {

constexpr std::size_t StreamLimit = 4096;    // entries read ahead of the walk and not yet taken
constexpr std::size_t RoomAtATime = 512;     // the room the plan waits for once the stream is full
constexpr std::size_t TakenAtATime = 64;     // entries the walk moves to its own end of the stream at once
constexpr int HandleLimit = 64;              // folders held open for the reading of their files
constexpr std::size_t ListingsAhead = 16;    // sibling folders listed ahead of the walk into the first
constexpr std::size_t EarlyRoom = 32'768;    // entries of the folders listed early, not yet taken by the plan
constexpr std::size_t EntriesAtATime = 1024; // a large folder's entries are looked at by helpers together
constexpr std::size_t SpentAtATime = 256;    // what the walk is done with, handed to the helpers at once
constexpr std::chrono::milliseconds BeatWhileWaiting{20};    // the walk's beat while it waits for a helper
constexpr std::size_t FilesAtATime = 16;                     // files a helper takes at once, at most
constexpr std::uint64_t BatchBytes = std::uint64_t{4} << 20; // what they read together, at most
// What reading a PDF's table and page tree costs a helper beside its bytes, reckoned as bytes.
constexpr std::uint64_t PdfReadCost = std::uint64_t{1} << 20;

WalkPosition Below(const WalkPosition& folder, std::uint32_t index)
{
    WalkPosition position;
    position.reserve(folder.size() + 1);
    position = folder;
    position.push_back(index);
    return position;
}

// Positions of entries in one folder differ only in their last step, so the steps before it are
// compared at once rather than one at a time (a deep tree's positions have hundreds).
bool EarlierInWalk(const WalkPosition& a, const WalkPosition& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    if (common > 1 && std::memcmp(a.data(), b.data(), (common - 1) * sizeof(std::uint32_t)) == 0)
        return std::lexicographical_compare(a.begin() + static_cast<std::ptrdiff_t>(common - 1), a.end(),
                                            b.begin() + static_cast<std::ptrdiff_t>(common - 1), b.end());
    return a < b;
}

} // namespace

std::size_t ReadBatchLength(std::size_t queued, const std::function<std::uint64_t(std::size_t)>& cost)
{
    std::size_t taken = 0;
    for (std::uint64_t bytes = 0; taken < queued && taken < FilesAtATime; ++taken) {
        const std::uint64_t next = cost(taken);
        if (taken > 0 && bytes + next > BatchBytes)
            break;
        bytes += next;
    }
    return taken;
}

unsigned& WalkReadAheadThreads()
{
    // The walk's own thread and the one that plans the reading keep a core each; from six cores on
    // one more is left to the teardown and the rest of the machine. More helpers than five mostly
    // contend in the kernel for the same folders.
    static unsigned threads = [] {
        const unsigned cores = std::thread::hardware_concurrency();
        return cores <= 5 ? std::clamp(cores, 3u, 5u) - 2 : std::min(cores - 3, 5u);
    }();
    return threads;
}

unsigned WalkReadAheadThreadsFor(bool)
{
    // A file read whole for its digests, or a PDF read for its information, keeps a core busy, so
    // the files take every core the walk's own thread leaves; only WalkReadAheadThreads of them
    // list folders where no digests are asked (more mostly contend in the kernel for the same
    // folders), while digests keep the listings far enough ahead of the reading anyway.
    const unsigned threads = WalkReadAheadThreads();
    if (threads == 0)
        return threads;
    // A machine that cannot say its cores (0) keeps the helpers it has.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::max(threads, cores > 1 ? cores - 1 : 0u);
}

// A folder held open while its files are read, so that each open looks up one name.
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
        const std::size_t ranges = (reading.Count() + EntriesAtATime - 1) / EntriesAtATime;
        for (std::size_t range; (range = next.fetch_add(1)) < ranges;) {
            reading.Look(range * EntriesAtATime, std::min(reading.Count(), (range + 1) * EntriesAtATime));
            if (finished.fetch_add(1) + 1 == ranges)
                waker.Wake();
            if (goOn && !goOn())
                return;
        }
    }
    void WaitForRanges()
    {
        const std::size_t ranges = (reading.Count() + EntriesAtATime - 1) / EntriesAtATime;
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
        std::size_t nameSize;            // of a file's name, the end of the path
        std::size_t leadingBytes;        // of a file, what its kind's looks read
        std::uint64_t cost;              // of a file, the bytes its reading is reckoned at
        bool pdf;                        // of a file, whether it is read as a PDF too
        std::int32_t kind;               // of a file, its attribute kind
        std::optional<FindRecord> entry; // of a file whose node a helper makes, its listed entry
    };

    bool listing = false;
    WalkPosition position;
    std::string path;
    std::size_t nameSize = 0;                         // of a file's name in its folder, the end of `path`
    std::size_t leadingBytes = ReadAheadLeadingBytes; // of a file, kept for its kind's looks
    std::uint64_t cost = 0;                           // of a file, the bytes its reading is reckoned at
    bool pdf = false;                                 // of a file, read as a PDF too where it carries the marker
    std::shared_ptr<FolderHandle> folder;             // a file's folder, held until the file is read
    std::int32_t kind = 0;                            // of a file, its attribute kind
    std::optional<FindRecord> entry;                  // of a file whose node is made ahead, its listed entry
    // Of a listing whose entries' nodes are made ahead, the folder's location they begin with; of
    // such a file, the same.
    SharedText location;
    std::unique_ptr<FileMadeAhead> node; // of a file, made with it, written before `done`
    // Whoever sets it first has the job: a helper runs it, the walk passes it or reads the file
    // itself. Every job queued for the helpers is marked done, run or not.
    std::atomic<bool> claimed = false;
    FlagWaker::Flag done;
    // Written before `done`, read after it.
    std::optional<std::vector<FindRecord>> records;
    std::vector<Child> children; // for the planning thread; the walk takes `records`
    std::shared_ptr<FileReadAhead> file;
    // Of a listing, what the plan's maker made of its entries: made after the listing is done, by
    // a helper that claims it first, or by none when the walk claims it (it then makes them itself).
    EntriesAhead entries;
    bool listed = false; // by the helper that ran the listing, which alone reads it
    std::atomic<bool> makeClaimed = false;
    FlagWaker::Flag made;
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

    std::string_view Name() const { return std::string_view(path).substr(path.size() - nameSize); }
};

// Orders the folders waiting to be listed so that the one the walk reaches first comes first.
bool WalkReadAhead::LaterInWalk(const JobPtr& a, const JobPtr& b)
{
    return EarlierInWalk(b->position, a->position);
}

WalkReadAhead::WalkReadAhead(WalkReadAheadPlan plan, unsigned threads)
    : plan_(std::move(plan)), helpers_(plan_.digests ? threads : std::min(threads, WalkReadAheadThreads()))
{
    try {
        threads_.reserve(threads + 1);
        threads_.emplace_back([this] { Scout(); });
        for (unsigned i = 0; i < threads; ++i)
            threads_.emplace_back([this, lists = i < helpers_] { Work(lists); });
    } catch (...) {
        Stop();
        throw;
    }
}

WalkReadAhead::~WalkReadAhead()
{
    Stop();
}

void WalkReadAhead::Stop()
{
    {
        const std::lock_guard hold(lock_);
        stop_ = true;
        for (const JobPtr& job : queue_)
            Finish(*job);
        for (const JobPtr& job : listingQueue_)
            Finish(*job);
        for (const JobPtr& job : makeQueue_)
            if (!job->makeClaimed.exchange(true))
                doneWaker_.Set(job->made);
    }
    work_.notify_all();
    listWork_.notify_all();
    changed_.notify_all();
    threads_.clear();
    queue_.clear();
    listingQueue_.clear();
    makeQueue_.clear();
    stream_.clear();
    taken_.clear();
    spent_ = {};
    toFree_ = {};
}

void WalkReadAhead::Spent::MoveInto(Spent& other)
{
    const auto append = [](auto& from, auto& to) {
        if (to.empty())
            to.swap(from);
        else
            std::move(from.begin(), from.end(), std::back_inserter(to));
        from.clear();
    };
    append(jobs, other.jobs);
    append(listings, other.listings);
    append(files, other.files);
}

bool WalkReadAhead::ReadsAhead(const FindRecord& entry, std::int32_t kind) const
{
    // A link is read ahead where its target is a regular file: the listing looks at that.
    if (!entry.fingerprint.Regular && (entry.attributes & platform::fs::AttributeSymbolicLink) == 0)
        return false;
    if (plan_.digests)
        return true;
    // Documents, PDFs and media files are looked at by their first bytes before they are read
    // (most files named as media are told to be none by them alone); a file too short to be a
    // document is passed over by that look as well.
    if (kind == FileKind::CompoundFile)
        return !PassedOverAsNoDocument(entry, plan_.storageReported);
    return kind == FileKind::PDFFile || kind == FileKind::WMFFile;
}

bool WalkReadAhead::ListsAhead(const FindRecord& entry) const
{
    return plan_.recursive && IsWalkedFolder(entry) && !IsSkippedFolderName(entry.name);
}

std::optional<std::vector<FindRecord>> WalkReadAhead::TakeListing(const WalkPosition& position, EntriesAhead* entries)
{
    JobPtr job = Take(position, true);
    if (!job)
        return std::nullopt;
    // Nodes a helper is making (from the records) are waited for; nodes no helper began the walk
    // makes itself.
    const bool madeAhead = job->makeClaimed.exchange(true);
    if (madeAhead)
        WaitBeating(job->made);
    std::optional<std::vector<FindRecord>> records = std::move(job->records);
    if (entries != nullptr && records && madeAhead)
        *entries = std::move(job->entries);
    spent_.jobs.push_back(std::move(job));
    return records;
}

FileTakenAhead::FileTakenAhead() = default;
FileTakenAhead::FileTakenAhead(FileTakenAhead&&) noexcept = default;
FileTakenAhead& FileTakenAhead::operator=(FileTakenAhead&&) noexcept = default;
FileTakenAhead::~FileTakenAhead() = default;

FileTakenAhead WalkReadAhead::TakeFile(const WalkPosition& position)
{
    FileTakenAhead taken;
    JobPtr job = Take(position, false);
    if (!job)
        return taken;
    taken.file = std::move(job->file);
    taken.made = std::move(job->node);
    spent_.jobs.push_back(std::move(job));
    return taken;
}

void WalkReadAhead::GiveBack(std::vector<FindRecord>&& listing)
{
    spent_.listings.push_back(std::move(listing));
}

void WalkReadAhead::GiveBack(std::shared_ptr<const FileReadAhead>&& file)
{
    if (file)
        spent_.files.push_back(std::move(file));
}

// Entries before the position were passed by the walk; one after it means the entry was never
// planned (its folder could not be listed ahead).
WalkReadAhead::JobPtr WalkReadAhead::Take(const WalkPosition& position, bool listing)
{
    for (;;) {
        while (!taken_.empty() && EarlierInWalk(taken_.front()->position, position)) {
            // Only the thread that claims a job touches its folder handle.
            if (!taken_.front()->claimed.exchange(true))
                taken_.front()->folder.reset();
            taken_.front()->makeClaimed = true; // its nodes are not needed
            spent_.jobs.push_back(std::move(taken_.front()));
            taken_.pop_front();
        }
        if (!taken_.empty() || !Refill())
            break;
    }
    if (taken_.empty() || taken_.front()->position != position || taken_.front()->listing != listing)
        return nullptr;
    JobPtr job = std::move(taken_.front());
    taken_.pop_front();
    // A file no helper has begun is read here rather than waited for, the same way.
    if (!listing && !job->claimed.exchange(true)) {
        // It beats after each block it read, as a digest read on the walk's thread does.
        RunFile(
            *job,
            [this, started = false]() mutable {
                if (std::exchange(started, true))
                    platform::box::Beat();
                return LookForStop();
            },
            false);
        job->folder.reset();
        return job;
    }
    if (listing)
        JoinLook(*job, [this] {
            platform::box::Beat();
            return !LookForStop();
        });
    WaitBeating(job->done);
    return job;
}

// On the walk's thread: a Stop seen there makes the helpers' reads give up too, and the walk ends
// at its next look at Stop.
bool WalkReadAhead::LookForStop()
{
    if (platform::box::StopPending())
        abandoned_ = true;
    return abandoned_;
}

// The walk's thread beats while it waits, so that its window turns and a Stop is seen.
void WalkReadAhead::WaitBeating(FlagWaker::Flag& flag)
{
    while (!doneWaker_.WaitFor(flag, BeatWhileWaiting)) {
        platform::box::Beat();
        LookForStop();
    }
}

// Moves the next jobs of the stream to the walk's own end of it, a batch at a time: the lock and
// the planning thread's wake-up are then shared by many entries. False once the plan is finished
// and all of it taken.
bool WalkReadAhead::Refill()
{
    std::unique_lock hold(lock_);
    while (stream_.empty() && !scoutDone_) {
        changed_.notify_all();
        if (changed_.wait_for(hold, BeatWhileWaiting) == std::cv_status::timeout) {
            hold.unlock();
            platform::box::Beat();
            LookForStop();
            hold.lock();
        }
    }
    if (stream_.empty())
        return false;
    const std::size_t count = std::min(stream_.size(), TakenAtATime);
    std::move(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(count), std::back_inserter(taken_));
    stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(count));
    const bool wake = roomWanted_ && HasRoom();
    const bool handedOver = HandOverSpent();
    hold.unlock();
    if (wake)
        changed_.notify_all();
    if (handedOver) {
        work_.notify_one();
        listWork_.notify_one();
    }
    return true;
}

// Under the lock. Freeing on the walk's thread what helpers made would take their allocator's
// locks and wait on memory another core wrote; a helper frees it instead, many at a time.
bool WalkReadAhead::HandOverSpent()
{
    if (spent_.Count() < SpentAtATime)
        return false;
    spent_.MoveInto(toFree_);
    return true;
}

// The plan, once it found the stream full, goes on only when a good part of it was taken, so that
// it wakes once for many entries rather than once for each.
bool WalkReadAhead::HasRoom() const
{
    return stream_.size() + RoomAtATime <= StreamLimit;
}

void WalkReadAhead::Finish(Job& job)
{
    job.claimed = true;
    doneWaker_.Set(job.done);
}

void WalkReadAhead::Scout()
{
    try {
        auto root = std::make_shared<Job>();
        root->listing = true;
        root->path = plan_.folder;
        Dispatch(root);
        if (Plan(std::span(&root, 1), false))
            ScoutFolder(root);
    } catch (...) {
        // The walk reads what was not planned itself.
    }
    {
        const std::lock_guard hold(lock_);
        scoutDone_ = true;
    }
    changed_.notify_all();
}

// Plans a listed folder's entries in the walk's order: its files, then each subfolder with all
// below it. The first subfolders are listed before the files are read, the next ones as the plan
// goes into each: a folder's listing holds up all below it, a file only itself.
void WalkReadAhead::ScoutFolder(const JobPtr& folder)
{
    if (!WaitDone(folder)) {
        const std::lock_guard hold(lock_);
        DropEarly(*folder);
        return;
    }
    std::vector<Job::Child> children = std::move(folder->children);
    std::vector<JobPtr> subfolders;
    for (Job::Child& child : children) {
        if (!child.folder)
            continue;
        auto job = std::make_shared<Job>();
        job->listing = true;
        job->position = Below(folder->position, child.index);
        job->path = std::move(child.path);
        subfolders.push_back(std::move(job));
    }
    std::size_t dispatched = AdoptEarly(*folder, subfolders);
    const auto dispatchUpTo = [&](std::size_t next) {
        for (; dispatched < subfolders.size() && dispatched <= next + ListingsAhead; ++dispatched)
            Dispatch(subfolders[dispatched]);
    };
    dispatchUpTo(0);
    std::shared_ptr<FolderHandle> handle;
    std::vector<JobPtr> files;
    std::size_t nextSubfolder = 0;
    for (Job::Child& child : children) {
        if (child.folder) {
            handle.reset();
            if (!Plan(files))
                return;
            dispatchUpTo(nextSubfolder);
            const JobPtr subfolder = std::move(subfolders[nextSubfolder++]);
            if (!Plan(std::span(&subfolder, 1), false))
                return;
            ScoutFolder(subfolder);
            continue;
        }
        if (!handle && !(handle = OpenHandle(folder->path)))
            return;
        auto job = std::make_shared<Job>();
        job->position = Below(folder->position, child.index);
        job->path = std::move(child.path);
        job->nameSize = child.nameSize;
        job->leadingBytes = child.leadingBytes;
        job->cost = child.cost;
        job->pdf = child.pdf;
        job->kind = child.kind;
        job->entry = std::move(child.entry);
        if (job->entry)
            job->location = folder->location;
        job->folder = handle;
        files.push_back(std::move(job));
    }
    handle.reset();
    Plan(files);
}

std::shared_ptr<WalkReadAhead::FolderHandle> WalkReadAhead::OpenHandle(const std::string& path)
{
    {
        std::unique_lock hold(lock_);
        changed_.wait(hold, [&] { return stop_ || liveHandles_ < HandleLimit; });
        if (stop_)
            return nullptr;
        ++liveHandles_;
    }
    return std::make_shared<FolderHandle>(*this, path);
}

// Puts the jobs in the walk's stream as room comes free, and the files also before the helpers;
// false on the stop.
bool WalkReadAhead::Plan(std::span<const JobPtr> jobs, bool dispatch)
{
    std::unique_lock hold(lock_);
    for (std::size_t at = 0; at < jobs.size();) {
        if (stream_.size() >= StreamLimit) {
            roomWanted_ = true;
            changed_.wait(hold, [&] { return stop_ || HasRoom(); });
            roomWanted_ = false;
        }
        if (stop_)
            return false;
        const std::size_t count = std::min(jobs.size() - at, StreamLimit - stream_.size());
        const auto batch = jobs.subspan(at, count);
        stream_.insert(stream_.end(), batch.begin(), batch.end());
        if (dispatch)
            queue_.insert(queue_.end(), batch.begin(), batch.end());
        at += count;
        changed_.notify_all();
        if (dispatch) {
            work_.notify_all();
            listWork_.notify_all();
        }
    }
    return true;
}

// The same for the files gathered so far, which it leaves empty.
bool WalkReadAhead::Plan(std::vector<JobPtr>& files)
{
    const bool planned = Plan(files, true);
    files.clear();
    return planned;
}

void WalkReadAhead::Dispatch(const JobPtr& job)
{
    {
        const std::lock_guard hold(lock_);
        if (stop_) {
            Finish(*job);
            return;
        }
        listingQueue_.push_back(job);
        std::push_heap(listingQueue_.begin(), listingQueue_.end(), LaterInWalk);
    }
    listWork_.notify_one();
}

bool WalkReadAhead::WaitDone(const JobPtr& job)
{
    JoinLook(*job, [this] { return !stop_; });
    doneWaker_.Wait(job->done);
    // `listed`, not the records: the walk may be moving those out by now.
    return job->listed && !stop_;
}

// Takes a folder to list (a helper that `lists`), or else a batch of files to read, at a time.
void WalkReadAhead::Work(bool lists)
{
    std::vector<JobPtr> jobs;
    JobPtr making;
    for (;;) {
        Spent freed; // after the jobs, outside the lock
        {
            std::unique_lock hold(lock_);
            (lists ? listWork_ : work_).wait(hold, [&] {
                return stop_ || !queue_.empty() || (lists && !listingQueue_.empty()) || !makeQueue_.empty()
                    || toFree_.Count() != 0;
            });
            if (stop_)
                return;
            toFree_.MoveInto(freed);
            if (lists && !listingQueue_.empty()) {
                std::pop_heap(listingQueue_.begin(), listingQueue_.end(), LaterInWalk);
                jobs.push_back(std::move(listingQueue_.back()));
                listingQueue_.pop_back();
            } else if (!makeQueue_.empty()) {
                making = std::move(makeQueue_.front());
                makeQueue_.pop_front();
            } else {
                const std::size_t batch =
                    ReadBatchLength(queue_.size(), [&](std::size_t at) { return queue_[at]->cost; });
                for (std::size_t taken = 0; taken < batch; ++taken, queue_.pop_front())
                    jobs.push_back(std::move(queue_.front()));
            }
        }
        // The walk may have claimed the listing's entries and be making their nodes itself.
        if (making && !making->makeClaimed.exchange(true))
            MakeEntries(*making);
        making.reset();
        for (const JobPtr& job : jobs) {
            // The walk may have claimed the job and be reading the file through the handle.
            const bool ran = !stop_ && !job->claimed.exchange(true);
            if (ran) {
                Run(*job);
                job->folder.reset();
            }
            doneWaker_.Set(job->done);
            if (ran)
                QueueMaking(job);
        }
        jobs.clear();
    }
}

void WalkReadAhead::Run(Job& job)
{
    try {
        if (job.look)
            job.look->LookAtRanges();
        else if (job.listing)
            RunListing(job);
        else
            RunFile(
                job, [this] { return stop_ || abandoned_; }, true);
    } catch (...) {
        // Whatever failed here the walk does itself, with its own errors.
        job.records.reset();
        job.listed = false;
        job.children.clear();
        job.file.reset();
        job.node.reset();
    }
}

void WalkReadAhead::RunListing(Job& job)
{
    const auto look = std::make_shared<SharedLook>(job.path, doneWaker_);
    platform::fs::FolderReading& reading = look->reading;
    if (!reading.Opened())
        return;
    const std::optional<std::size_t> files = OrderAsListed(reading);
    if (files)
        ListEarly(job, reading, *files);
    ShareLook(job, look);
    look->LookAtRanges();
    look->WaitForRanges();
    {
        const std::lock_guard hold(lock_);
        job.joinable.reset();
    }
    // The looks tell the kinds apart where the folder's word on them no longer holds.
    const bool ordered = files && LookedAsListed(reading, *files);
    if (files && !ordered)
        reading.InListingOrder();
    std::optional<std::vector<FindRecord>> records = std::move(reading).Records();
    if (!ordered)
        OrderForInsertion(*records);
    if (plan_.makeEntries || plan_.makeFiles)
        job.location = SharedText(job.path);
    for (std::uint32_t index = 0; index < records->size(); ++index) {
        const FindRecord& entry = (*records)[index];
        if (IsWalkedFolder(entry)) {
            if (ListsAhead(entry))
                job.children.push_back(
                    {index, true, platform::fs::JoinPath(job.path, entry.name), 0, 0, 0, false, 0, std::nullopt});
            continue;
        }
        const std::int32_t kind = CreatableFileAttributeKind(ChooseFileAttributeKind(entry.name, plan_.executionMode));
        if (!ReadsAhead(entry, kind))
            continue;
        std::string path = platform::fs::JoinPath(job.path, entry.name);
        const std::optional<std::uint64_t> size = RegularSize(entry, path);
        if (!size)
            continue;
        const std::size_t leading = kind == FileKind::WMFFile ? MediaReadAheadLeadingBytes : ReadAheadLeadingBytes;
        const bool pdf = kind == FileKind::PDFFile;
        const std::uint64_t bytes = plan_.digests ? *size : std::min<std::uint64_t>(*size, leading);
        job.children.push_back({index, false, std::move(path), entry.name.size(), leading,
                                bytes + (pdf ? PdfReadCost : 0), pdf, kind,
                                plan_.makeFiles ? std::optional<FindRecord>(entry) : std::nullopt});
    }
    job.records = std::move(records);
    job.listed = true;
}

// Once a listing is done, its entries' nodes are made by the next helper that comes free; the
// plan and the folders below go on meanwhile.
void WalkReadAhead::QueueMaking(const JobPtr& job)
{
    if (!plan_.makeEntries || !job->listed || job->makeClaimed.load())
        return;
    {
        const std::lock_guard hold(lock_);
        if (stop_ || job->dropped)
            return;
        makeQueue_.push_back(job);
    }
    // Any helper makes nodes: those that list wait on their own signal.
    work_.notify_one();
    listWork_.notify_one();
}

// Whatever the maker could not make, the walk makes: nothing made ahead is used then.
void WalkReadAhead::MakeEntries(Job& job)
{
    if (!stop_ && job.records) {
        try {
            job.entries.location = job.location;
            plan_.makeEntries(job.path, *job.records, job.entries);
        } catch (...) {
            job.entries = {};
        }
    }
    doneWaker_.Set(job.made);
}

// The size of the file an entry reads, a link's target's: nothing where a link leads to no regular
// file (the walk then reports it as it finds it).
std::optional<std::uint64_t> WalkReadAhead::RegularSize(const FindRecord& entry, const std::string& path)
{
    if ((entry.attributes & platform::fs::AttributeSymbolicLink) == 0)
        return entry.size;
    struct statx target {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_SIZE, &target) != 0 || !S_ISREG(target.stx_mode))
        return std::nullopt;
    return target.stx_size;
}

// Puts the entries in the walk's order before they are looked at, where the folder says the kind
// of each (the records then need no sorting); the number of entries before the folders, or
// nothing where the order waits for the looks.
std::optional<std::size_t> WalkReadAhead::OrderAsListed(platform::fs::FolderReading& reading)
{
    std::vector<ListedEntry> entries;
    entries.reserve(reading.Count());
    std::size_t files = 0;
    for (std::size_t at = 0; at < reading.Count(); ++at) {
        const std::optional<bool> folder = reading.ListedAsFolder(at);
        if (!folder)
            return std::nullopt;
        entries.push_back({reading.Name(at), *folder});
        if (!*folder)
            ++files;
    }
    reading.Reorder(InsertionOrder(entries));
    return files;
}

// Whether every looked-at entry is of the kind its place in the order took it to be.
bool WalkReadAhead::LookedAsListed(const platform::fs::FolderReading& reading, std::size_t files)
{
    for (std::size_t at = 0; at < reading.Count(); ++at)
        if (const FindRecord* record = reading.Record(at); record && IsWalkedFolder(*record) != (at >= files))
            return false;
    return true;
}

// Begins the listings of the first subfolders the plan will find, from the order the names and
// the folder's kinds gave, before the entries are looked at: a chain of folders is then not
// listed one link after another. The plan takes them only where the looked-at listing agrees.
// What they hold is bounded, as listings go to the helpers before files: each is reckoned at the
// entries of the folder that began it, as siblings are mostly alike. A chain of small folders then
// runs far ahead: with room for only a few dozen listings, the chains below most of the siblings
// listed ahead were listed a link at a time again, and the plan waited for every link. A chain of
// large folders, whose listings would keep the helpers from the walk's files, runs less far.
void WalkReadAhead::ListEarly(Job& job, const platform::fs::FolderReading& reading, std::size_t files)
{
    if (!plan_.recursive)
        return;
    std::vector<JobPtr> early;
    for (std::size_t at = files; at < reading.Count() && early.size() <= ListingsAhead; ++at) {
        const std::string_view name = reading.Name(at);
        if (IsSkippedFolderName(name))
            continue;
        auto listing = std::make_shared<Job>();
        listing->listing = true;
        listing->position = Below(job.position, static_cast<std::uint32_t>(at));
        listing->path = platform::fs::JoinPath(job.path, name);
        early.push_back(std::move(listing));
    }
    if (early.empty())
        return;
    // However large the folder, the room holds its first subfolders' listings when empty.
    const std::size_t cost = std::clamp<std::size_t>(reading.Count(), 1, EarlyRoom / (ListingsAhead + 1));
    {
        const std::lock_guard hold(lock_);
        if (stop_ || job.dropped || earlyHeld_ + early.size() * cost > EarlyRoom)
            return;
        earlyHeld_ += early.size() * cost;
        for (const JobPtr& listing : early) {
            listing->earlyCost = cost;
            listingQueue_.push_back(listing);
            std::push_heap(listingQueue_.begin(), listingQueue_.end(), LaterInWalk);
        }
        job.early = std::move(early);
    }
    listWork_.notify_all();
}

// Puts in place of the first planned subfolders the listings begun early for the same folders at
// the same positions, and drops the others; the number put in place, which are dispatched already.
std::size_t WalkReadAhead::AdoptEarly(Job& folder, std::vector<JobPtr>& subfolders)
{
    const std::lock_guard hold(lock_);
    std::size_t adopted = 0;
    for (; adopted < folder.early.size() && adopted < subfolders.size(); ++adopted) {
        const JobPtr& early = folder.early[adopted];
        if (early->position != subfolders[adopted]->position || early->path != subfolders[adopted]->path)
            break;
        earlyHeld_ -= early->earlyCost;
        subfolders[adopted] = early;
    }
    folder.early.erase(folder.early.begin(), folder.early.begin() + static_cast<std::ptrdiff_t>(adopted));
    DropEarly(folder);
    return adopted;
}

// Under the lock: the early listings of the job, and theirs, are not run or are left unused.
void WalkReadAhead::DropEarly(Job& job)
{
    for (const JobPtr& early : job.early) {
        early->dropped = true;
        early->claimed = true;
        earlyHeld_ -= early->earlyCost;
        DropEarly(*early);
    }
    job.early.clear();
}

// A thread that would wait for a large folder's listing looks at its entries with the helpers.
void WalkReadAhead::JoinLook(Job& listing, const std::function<bool()>& goOn)
{
    if (!listing.shared.load())
        return;
    std::shared_ptr<SharedLook> look;
    {
        const std::lock_guard hold(lock_);
        look = listing.joinable;
    }
    if (look)
        look->LookAtRanges(goOn);
}

// Asks the other helpers to look at a large folder's entries too.
void WalkReadAhead::ShareLook(Job& listing, const std::shared_ptr<SharedLook>& look)
{
    const std::size_t ranges = (look->reading.Count() + EntriesAtATime - 1) / EntriesAtATime;
    if (ranges < 2)
        return;
    const std::size_t helpers = std::min<std::size_t>(ranges, helpers_) - 1;
    {
        const std::lock_guard hold(lock_);
        listing.joinable = look;
        listing.shared = true;
        for (std::size_t i = 0; i < helpers && !stop_; ++i) {
            auto share = std::make_shared<Job>();
            share->listing = true;
            share->position = listing.position;
            share->look = look;
            listingQueue_.push_back(std::move(share));
            std::push_heap(listingQueue_.begin(), listingQueue_.end(), LaterInWalk);
        }
    }
    listWork_.notify_all();
}

// `makes`: the file's node is made here too, where the plan makes nodes ahead.
void WalkReadAhead::RunFile(Job& job, const std::function<bool()>& stopped, bool makes) const
{
    try {
        ReadFile(job, stopped, makes);
    } catch (...) {
        job.file.reset();
        job.node.reset();
    }
}

void WalkReadAhead::ReadFile(Job& job, const std::function<bool()>& stopped, bool makes) const
{
    const bool inFolder = job.folder && job.folder->Get() != AT_FDCWD;
    const std::unique_ptr<platform::fs::ByteSource> source = platform::fs::OpenRegularFileAt(
        job.folder ? job.folder->Get() : AT_FDCWD, inFolder ? job.Name() : job.path, job.path);
    if (!source)
        return;
    auto file = std::make_shared<FileReadAhead>();
    file->path = std::move(job.path); // the job is done with it once the file is open
    if (!ReadFileAhead(*source, plan_.digests, stopped, *file, job.leadingBytes))
        return;
    if (job.pdf && CarriesPdfMarker(*file)) {
        const std::string_view name = std::string_view(file->path).substr(file->path.size() - job.nameSize);
        file->pdf =
            ReadPdfAhead(inFolder ? job.folder->Get() : AT_FDCWD, inFolder ? name : file->path, file->path, stopped);
        // Given up for a stop: the walk reads it, if it goes on.
        if (!file->pdf)
            return;
    }
    job.file = std::move(file);
    if (makes)
        MakeFile(job);
}

// A node that could not be made here the walk makes from what was read.
void WalkReadAhead::MakeFile(Job& job) const
{
    if (!plan_.makeFiles || !job.entry || stop_ || abandoned_)
        return;
    try {
        job.node = plan_.makeFiles(job.file->path, *job.entry, job.kind, job.location, *job.file);
    } catch (...) {
        job.node.reset();
    }
    job.entry.reset();
}

// Whether the walk's look for the PDF marker finds it in what was read: only then does it open
// the document.
bool WalkReadAhead::CarriesPdfMarker(const FileReadAhead& file)
{
    static constexpr std::string_view Marker = "%PDF-";
    const auto leading = std::span(file.leading).first(std::min<std::size_t>(file.leading.size(), 1024));
    return std::search(leading.begin(), leading.end(), Marker.begin(), Marker.end()) != leading.end();
}
