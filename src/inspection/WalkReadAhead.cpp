// The walk's side of the read-ahead: the helpers started and stopped, the stream of planned jobs
// taken in the walk's order, and what the walk is done with handed back.
#include "inspection/WalkReadAheadJob.h"

#include "inspection/WalkOrder.h"
#include "model/kinds/FileKind.h"
#include "model/kinds/FileSignature.h"
#include "platform/box/Heartbeat.h"
#include "platform/box/StopQuery.h"

#include <iterator>
#include <thread>
#include <utility>

using platform::fs::FindRecord;
using namespace walkreadahead;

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
        for (const JobPtr& job : digestQueue_)
            Finish(*job);
        for (const JobPtr& job : listingQueue_)
            Finish(*job);
        for (const JobPtr& job : makeQueue_)
            if (!job->list->makeClaimed.exchange(true))
                doneWaker_.Set(job->list->made);
    }
    work_.notify_all();
    listWork_.notify_all();
    changed_.notify_all();
    threads_.clear();
    queue_.clear();
    digestQueue_.clear();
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
    // makes itself. A large folder's ranges the walk makes with the helpers.
    bool madeAhead = job->list->makeClaimed.exchange(true);
    if (job->list->makeRanges != 0) {
        MakeRanges(*job, [this] {
            platform::box::Beat();
            LookForStop();
        });
        madeAhead = true;
    }
    if (madeAhead)
        WaitBeating(job->list->made);
    if (job->list->makeFailed)
        madeAhead = false;
    std::optional<std::vector<FindRecord>> records = std::move(job->list->records);
    if (entries != nullptr && records && madeAhead)
        *entries = std::move(job->list->entries);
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
            if (taken_.front()->IsListing())
                taken_.front()->list->makeClaimed = true; // its nodes are not needed
            spent_.jobs.push_back(std::move(taken_.front()));
            taken_.pop_front();
        }
        if (!taken_.empty() || !Refill())
            break;
    }
    if (taken_.empty() || taken_.front()->position != position || taken_.front()->IsListing() != listing)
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
