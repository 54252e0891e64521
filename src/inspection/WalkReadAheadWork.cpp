// The helpers' work: a folder to list or a batch of files to read taken at a time, and a file read
// (its first bytes or its digests, a PDF's information) with its node made of what was read.
#include "inspection/WalkReadAheadJob.h"

#include "model/kinds/PdfReadAhead.h"
#include "platform/fs/SequentialRead.h"
#include "platform/memory/FreedMemory.h"

#include <span>

using platform::fs::FindRecord;
using namespace walkreadahead;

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
                return stop_ || CanRead(lists) || (lists && !listingQueue_.empty()) || !makeQueue_.empty()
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
                TakeFiles(jobs, lists);
            }
        }
        // The walk may have claimed the listing's entries and be making their nodes itself.
        if (making && making->list->makeRanges != 0)
            MakeRanges(*making);
        else if (making && !making->list->makeClaimed.exchange(true))
            MakeEntries(*making);
        making.reset();
        for (const JobPtr& job : jobs) {
            // The walk may have claimed the job and be reading the file through the handle.
            const bool ran = !stop_ && !job->claimed.exchange(true);
            if (ran) {
                Run(*job);
                job->folder.reset();
                if (job->IsListing() && !job->list->look)
                    ShareMaking(job);
            }
            doneWaker_.Set(job->done);
            if (ran)
                QueueMaking(job);
        }
        jobs.clear();
        // What the walk is done with goes, and with it, now and then, the heap it held: the walk's last
        // folders free more than they make, and the pool, which gives it back as it grows, grows no more.
        if (freed.Count() != 0) {
            freed = {};
            platform::memory::GiveBackFreedMemoryAtMostEvery(std::chrono::milliseconds(4));
        }
    }
}

// Under the lock: whether there is a file to read. The files the walk reaches first are read
// first; those not yet planned only by the helpers that do not list (a listing holds up more of the
// walk than a file) and only up to the limit (what they read waits for the walk), and never for
// digests, which are read in the walk's order.
bool WalkReadAhead::CanRead(bool lists) const
{
    if (plan_.digests)
        return !digestQueue_.empty();
    return !queue_.empty() && (queue_.front()->planned || (!lists && !plan_.digests && farRead_ < FarReadLimit));
}

// Under the lock: the next files to read, a batch's bytes of them (ReadBatchLength).
void WalkReadAhead::TakeFiles(std::vector<JobPtr>& jobs, bool lists)
{
    if (plan_.digests) {
        const std::size_t batch =
            ReadBatchLength(digestQueue_.size(), [&](std::size_t at) { return digestQueue_[at]->cost; });
        for (std::size_t taken = 0; taken < batch; ++taken, digestQueue_.pop_front())
            jobs.push_back(std::move(digestQueue_.front()));
        return;
    }
    std::vector<JobPtr> next;
    while (next.size() < FilesAtATime && CanRead(lists)) {
        std::pop_heap(queue_.begin(), queue_.end(), LaterInWalk);
        next.push_back(std::move(queue_.back()));
        queue_.pop_back();
    }
    const std::size_t batch = ReadBatchLength(next.size(), [&](std::size_t at) { return next[at]->cost; });
    for (std::size_t at = 0; at < next.size(); ++at) {
        if (at >= batch) {
            queue_.push_back(std::move(next[at]));
            std::push_heap(queue_.begin(), queue_.end(), LaterInWalk);
            continue;
        }
        if (!next[at]->planned && !next[at]->far) {
            next[at]->far = true;
            ++farRead_;
        }
        jobs.push_back(std::move(next[at]));
    }
}

void WalkReadAhead::Run(Job& job)
{
    try {
        if (job.IsListing() && job.list->look) {
            job.list->look->LookAtRanges();
        } else if (job.IsListing()) {
            RunListing(job);
            QueueFiles(job);
        } else {
            RunFile(
                job, [this] { return stop_ || abandoned_; }, true);
        }
    } catch (...) {
        // Whatever failed here the walk does itself, with its own errors.
        if (job.IsListing()) {
            job.list->records.reset();
            job.list->listed = false;
            job.list->children.clear();
            job.list->files.clear();
        }
        job.file.reset();
        job.node.reset();
    }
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
    // A node made holds all it read: what was read goes now rather than wait with the node for
    // the walk (documents are read far ahead of it).
    if (job.node)
        job.file.reset();
}

// Whether the walk's look for the PDF marker finds it in what was read: only then does it open
// the document.
bool WalkReadAhead::CarriesPdfMarker(const FileReadAhead& file)
{
    static constexpr std::string_view Marker = "%PDF-";
    const auto leading = std::span(file.leading).first(std::min<std::size_t>(file.leading.size(), 1024));
    return std::search(leading.begin(), leading.end(), Marker.begin(), Marker.end()) != leading.end();
}
