// A folder listed on a helper: its entries looked at (a large folder's by several helpers), put in
// the walk's order, sorted into folders to list and files to read, and their nodes made.
#include "inspection/WalkReadAheadJob.h"

#include "inspection/FileAttributeKind.h"
#include "inspection/WalkOrder.h"
#include "model/kinds/FileSignature.h"
#include "platform/fs/Path.h"

#include <sys/stat.h>

using platform::fs::FindRecord;
using namespace walkreadahead;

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
        job.list->joinable.reset();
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
                job.list->children.push_back(
                    {index, true, platform::fs::JoinPath(job.path, entry.name), 0, 0, 0, false, 0, nullptr});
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
        job.list->children.push_back({index, false, std::move(path), entry.name.size(), leading,
                                      bytes + (pdf ? PdfReadCost : 0), pdf, kind,
                                      plan_.makeFiles ? std::make_unique<FindRecord>(entry) : nullptr});
    }
    job.list->records = std::move(records);
    job.list->listed = true;
}

// The jobs of the listed folder's files to read, put before the helpers at once: a folder the walk
// reaches late has its documents read while the walk is busy before it. The files of a folder the
// plan will walk into are read through a handle of the folder, while one is free.
void WalkReadAhead::QueueFiles(Job& listing)
{
    // Files read for their digests the plan hands out itself, as it reaches them, in the walk's order.
    if (!listing.list->listed || plan_.digests)
        return;
    std::vector<JobPtr> files;
    for (std::size_t at = 0; at < listing.list->children.size(); ++at)
        if (!listing.list->children[at].folder)
            files.push_back(listing.FileJob(listing.list->children[at]));
    if (files.empty())
        return;
    if (const std::shared_ptr<FolderHandle> handle = HandleFor(listing))
        for (const JobPtr& job : files)
            job->folder = handle;
    {
        const std::lock_guard hold(lock_);
        if (stop_ || listing.list->dropped)
            return;
        for (const JobPtr& job : files) {
            queue_.push_back(job);
            std::push_heap(queue_.begin(), queue_.end(), LaterInWalk);
        }
        listing.list->files = std::move(files);
    }
    work_.notify_all();
    listWork_.notify_all();
}

WalkReadAhead::JobPtr WalkReadAhead::Job::NewListing()
{
    return std::make_shared<Job>(std::make_unique<Listing>());
}

WalkReadAhead::JobPtr WalkReadAhead::Job::FileJob(Child& child) const
{
    auto job = std::make_shared<Job>();
    job->position = Below(position, child.index);
    job->path = std::move(child.path);
    job->nameSize = child.nameSize;
    job->leadingBytes = child.leadingBytes;
    job->cost = child.cost;
    job->pdf = child.pdf;
    job->kind = child.kind;
    job->entry = std::move(child.entry);
    if (job->entry)
        job->location = location;
    return job;
}

// A handle of the listed folder, or none where all are taken. A folder listed early gets none: the
// plan may drop it under the lock, which a handle takes as it goes.
std::shared_ptr<WalkReadAhead::FolderHandle> WalkReadAhead::HandleFor(const Job& listing)
{
    if (listing.list->earlyCost != 0)
        return nullptr;
    {
        const std::lock_guard hold(lock_);
        if (stop_ || liveHandles_ >= HandleLimit)
            return nullptr;
        ++liveHandles_;
    }
    return std::make_shared<FolderHandle>(*this, listing.path);
}

// Once a listing is done, its entries' nodes are made by the next helper that comes free; the
// plan and the folders below go on meanwhile.
void WalkReadAhead::QueueMaking(const JobPtr& job)
{
    if (!plan_.makeEntries || !job->IsListing() || !job->list->listed || job->list->makeRanges != 0
        || job->list->makeClaimed.load())
        return;
    {
        const std::lock_guard hold(lock_);
        if (stop_ || job->list->dropped)
            return;
        makeQueue_.push_back(job);
    }
    // Any helper makes nodes: those that list wait on their own signal.
    work_.notify_one();
    listWork_.notify_one();
}

// A large folder's entries' nodes are made a range at a time by the helpers that come free and by
// the walk when it comes to the folder, rather than by one thread while the walk waits: the ranges
// are set before the listing is done, and put before the helpers at once.
void WalkReadAhead::ShareMaking(const JobPtr& job)
{
    if (!plan_.makeEntries || !job->list->listed)
        return;
    const std::size_t ranges = (job->list->records->size() + EntriesAtATime - 1) / EntriesAtATime;
    if (ranges < 2)
        return;
    try {
        job->list->entries.location = job->location;
        job->list->entries.nodes.resize(job->list->records->size());
        job->list->makeRanges = ranges;
        const std::lock_guard hold(lock_);
        if (stop_ || job->list->dropped)
            return;
        for (std::size_t i = 0; i < std::min(ranges, threads_.size()); ++i)
            makeQueue_.push_back(job);
    } catch (...) {
        // The ranges no thread takes are then passed over, and the walk makes every node.
        job->list->makeFailed = true;
    }
    work_.notify_all();
    listWork_.notify_all();
}

// Makes the ranges no thread has taken yet; `beat`, where given, after each. The last range made
// marks the listing's nodes made.
void WalkReadAhead::MakeRanges(Job& job, const std::function<void()>& beat)
{
    for (std::size_t range; (range = job.list->nextMakeRange.fetch_add(1)) < job.list->makeRanges;) {
        MakeRange(job, range);
        if (job.list->madeRanges.fetch_add(1) + 1 == job.list->makeRanges)
            doneWaker_.Set(job.list->made);
        if (beat)
            beat();
    }
}

// One range's nodes, into their slots; a failed range, or a stop, leaves the walk to make them all.
void WalkReadAhead::MakeRange(Job& job, std::size_t range)
{
    if (stop_ || abandoned_ || job.list->makeFailed)
        return;
    const std::span<const FindRecord> records(*job.list->records);
    const std::size_t begin = range * EntriesAtATime;
    const std::size_t end = std::min(records.size(), begin + EntriesAtATime);
    try {
        EntriesAhead part;
        part.location = job.list->entries.location;
        plan_.makeEntries(job.path, records.subspan(begin, end - begin), part);
        if (part.nodes.size() != end - begin) {
            job.list->makeFailed = true;
            return;
        }
        std::move(part.nodes.begin(), part.nodes.end(),
                  job.list->entries.nodes.begin() + static_cast<std::ptrdiff_t>(begin));
    } catch (...) {
        job.list->makeFailed = true;
    }
}

// Whatever the maker could not make, the walk makes: nothing made ahead is used then.
void WalkReadAhead::MakeEntries(Job& job)
{
    if (!stop_ && job.list->records) {
        try {
            job.list->entries.location = job.location;
            plan_.makeEntries(job.path, *job.list->records, job.list->entries);
        } catch (...) {
            job.list->entries = {};
        }
    }
    doneWaker_.Set(job.list->made);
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

// A thread that would wait for a large folder's listing looks at its entries with the helpers.
void WalkReadAhead::JoinLook(Job& listing, const std::function<bool()>& goOn)
{
    if (!listing.list->shared.load())
        return;
    std::shared_ptr<SharedLook> look;
    {
        const std::lock_guard hold(lock_);
        look = listing.list->joinable;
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
        listing.list->joinable = look;
        listing.list->shared = true;
        for (std::size_t i = 0; i < helpers && !stop_; ++i) {
            JobPtr share = Job::NewListing();
            share->position = listing.position;
            share->list->look = look;
            listingQueue_.push_back(std::move(share));
            std::push_heap(listingQueue_.begin(), listingQueue_.end(), LaterInWalk);
        }
    }
    listWork_.notify_all();
}
