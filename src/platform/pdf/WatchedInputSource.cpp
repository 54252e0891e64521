#include "platform/pdf/WatchedInputSource.h"

#include <utility>

#include "platform/box/Heartbeat.h"
#include "platform/box/StopQuery.h"
#include "platform/pdf/PdfError.h"

namespace platform::pdf {

namespace {

// qpdf's tokenizer reads 128 bytes at a time: a beat per 64 KB keeps the beats cheap.
constexpr std::uint64_t BytesPerBeat = 64 * 1024;

} // namespace

WatchedInputSource::WatchedInputSource(std::shared_ptr<InputSource> inner, StopRule stop)
    : inner_(std::move(inner)), stop_(stop)
{}

WatchedInputSource::WatchedInputSource(std::shared_ptr<InputSource> inner, std::function<bool()> stopped)
    : inner_(std::move(inner)), stop_(StopRule::Stoppable), stoppedBy_(std::move(stopped))
{}

bool WatchedInputSource::StopAsked() const
{
    if (stoppedBy_)
        return stoppedBy_();
    return stop_ == StopRule::Stoppable && platform::box::StopPending();
}

// Once stopped, every call throws, tell() and seek() too: a loop of qpdf's that caught the first
// refusal cannot go on scanning.
void WatchedInputSource::Watch(std::uint64_t bytes)
{
    if (stopped_ || StopAsked()) {
        stopped_ = true;
        throw PdfError("The read of " + inner_->getName() + " was stopped");
    }
    read_ += bytes;
    if (overBudget_ || (budget_ && read_ > *budget_)) {
        overBudget_ = true;
        throw PdfError("The read of " + inner_->getName() + " went past its bound");
    }
    sinceBeat_ += bytes;
    if (sinceBeat_ >= BytesPerBeat && !stoppedBy_) {
        sinceBeat_ = 0;
        platform::box::Beat();
    }
}

qpdf_offset_t WatchedInputSource::findAndSkipNextEOL()
{
    Watch(0);
    const qpdf_offset_t from = inner_->tell();
    const qpdf_offset_t to = inner_->findAndSkipNextEOL();
    Watch(to > from ? static_cast<std::uint64_t>(to - from) : 0);
    return to;
}

void WatchedInputSource::SetReadBudget(std::optional<std::uint64_t> bytes)
{
    budget_ = bytes;
    read_ = 0;
}

std::string const& WatchedInputSource::getName() const
{
    return inner_->getName();
}

qpdf_offset_t WatchedInputSource::tell()
{
    Watch(0);
    return inner_->tell();
}

void WatchedInputSource::seek(qpdf_offset_t offset, int whence)
{
    Watch(0);
    inner_->seek(offset, whence);
}

void WatchedInputSource::rewind()
{
    Watch(0);
    inner_->rewind();
}

size_t WatchedInputSource::read(char* buffer, size_t length)
{
    Watch(0);
    const size_t got = inner_->read(buffer, length);
    // qpdf takes the offset of the last read from the source it reads.
    last_offset = inner_->getLastOffset();
    Watch(got);
    return got;
}

void WatchedInputSource::unreadCh(char ch)
{
    inner_->unreadCh(ch);
}

} // namespace platform::pdf
