// The plan: the tree's entries put in the walk's order as their folders are listed, folders
// dispatched to be listed ahead of the walk (some before their parent's entries are looked at),
// files queued for the helpers.
#include "inspection/WalkReadAheadJob.h"

#include "inspection/WalkOrder.h"
#include "platform/fs/Path.h"

#include <utility>

using platform::fs::FindRecord;
using namespace walkreadahead;

void WalkReadAhead::Scout()
{
    try {
        JobPtr root = Job::NewListing();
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
// goes into each: a folder's listing holds up all below it, a file only itself. The files were put
// before the helpers when their folder was listed; the plan puts them in the walk's stream.
void WalkReadAhead::ScoutFolder(const JobPtr& folder)
{
    if (!WaitDone(folder)) {
        const std::lock_guard hold(lock_);
        DropEarly(*folder);
        return;
    }
    std::vector<Job::Child> children = std::move(folder->list->children);
    const std::vector<JobPtr> listedFiles = std::move(folder->list->files);
    std::vector<JobPtr> subfolders;
    for (Job::Child& child : children) {
        if (!child.folder)
            continue;
        JobPtr job = Job::NewListing();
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
    std::shared_ptr<FolderHandle> handle; // for digests, which the plan hands out itself
    std::vector<JobPtr> files;
    std::size_t nextSubfolder = 0;
    std::size_t nextFile = 0;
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
        if (plan_.digests) {
            if (!handle && !(handle = OpenHandle(folder->path)))
                return;
            JobPtr job = folder->FileJob(child);
            job->folder = handle;
            files.push_back(std::move(job));
            continue;
        }
        // Fewer only where the helper that listed the folder saw the stop.
        if (nextFile == listedFiles.size())
            return;
        files.push_back(listedFiles[nextFile++]);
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

// Puts the jobs in the walk's stream as room comes free; false on the stop. Files planned are read
// before those that are not, however many of these were read; files read for digests are put
// before the helpers only here, in the walk's order, as a digest reads the whole file.
bool WalkReadAhead::Plan(std::span<const JobPtr> jobs, bool files)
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
        if (files)
            for (const JobPtr& job : batch) {
                job->planned = true;
                if (std::exchange(job->far, false))
                    --farRead_;
                if (plan_.digests)
                    digestQueue_.push_back(job);
            }
        at += count;
        changed_.notify_all();
        if (files) {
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
    return job->list->listed && !stop_;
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
        JobPtr listing = Job::NewListing();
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
        // As many as the room holds: the first ones hold up most of the walk.
        const std::size_t fit = (EarlyRoom - earlyHeld_) / cost;
        if (stop_ || job.list->dropped || fit == 0)
            return;
        if (early.size() > fit)
            early.resize(fit);
        earlyHeld_ += early.size() * cost;
        for (const JobPtr& listing : early) {
            listing->list->earlyCost = cost;
            listingQueue_.push_back(listing);
            std::push_heap(listingQueue_.begin(), listingQueue_.end(), LaterInWalk);
        }
        job.list->early = std::move(early);
    }
    listWork_.notify_all();
}

// Puts in place of the first planned subfolders the listings begun early for the same folders at
// the same positions, and drops the others; the number put in place, which are dispatched already.
std::size_t WalkReadAhead::AdoptEarly(Job& folder, std::vector<JobPtr>& subfolders)
{
    const std::lock_guard hold(lock_);
    std::size_t adopted = 0;
    for (; adopted < folder.list->early.size() && adopted < subfolders.size(); ++adopted) {
        const JobPtr& early = folder.list->early[adopted];
        if (early->position != subfolders[adopted]->position || early->path != subfolders[adopted]->path)
            break;
        earlyHeld_ -= early->list->earlyCost;
        subfolders[adopted] = early;
    }
    folder.list->early.erase(folder.list->early.begin(),
                             folder.list->early.begin() + static_cast<std::ptrdiff_t>(adopted));
    DropEarly(folder);
    return adopted;
}

// Under the lock: the early listings of the job, and theirs, are not run or are left unused, and
// so are their files.
void WalkReadAhead::DropEarly(Job& job)
{
    for (const JobPtr& early : job.list->early) {
        early->list->dropped = true;
        early->claimed = true;
        earlyHeld_ -= early->list->earlyCost;
        for (const JobPtr& file : early->list->files) {
            file->claimed = true;
            if (std::exchange(file->far, false))
                --farRead_;
        }
        DropEarly(*early);
    }
    job.list->early.clear();
}
