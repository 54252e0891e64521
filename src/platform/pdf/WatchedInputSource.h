// The bytes of a PDF as qpdf reads them, watched on every read: the program's windows get a beat
// now and then, a Stop the user clicked ends the read, and so does a read past a budget while one
// is set. qpdf's recovery of a damaged file scans every byte of it, which on a large file takes long
// enough for all three to matter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <qpdf/InputSource.hh>

#include "platform/pdf/StopRule.h"

namespace platform::pdf {

class QPDF_DLL_CLASS WatchedInputSource final : public InputSource {
public:
    // Reads through `inner`, named as it is; the beats go on whatever the rule.
    WatchedInputSource(std::shared_ptr<InputSource> inner, StopRule stop);
    // For a read off the windows' thread: no beats, and `stopped`, asked at every call, ends the
    // read as a Stop would.
    WatchedInputSource(std::shared_ptr<InputSource> inner, std::function<bool()> stopped);

    // Whether a read was refused for a pending Stop; every later call is refused as well.
    bool Stopped() const { return stopped_; }
    // While a budget is set, a read that takes the bytes read since it was set past it is refused,
    // and so is every call after that one; nothing lifts the budget once it ran out.
    void SetReadBudget(std::optional<std::uint64_t> bytes);
    // Whether a read was refused for the budget.
    bool OverBudget() const { return overBudget_; }

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override;
    qpdf_offset_t tell() override;
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override;
    size_t read(char* buffer, size_t length) override;
    void unreadCh(char ch) override;

private:
    void Watch(std::uint64_t bytes);
    bool StopAsked() const;

    std::shared_ptr<InputSource> inner_;
    StopRule stop_;
    std::function<bool()> stoppedBy_; // off the windows' thread: in place of the rule and the beats
    std::uint64_t sinceBeat_ = 0;
    bool stopped_ = false;
    std::optional<std::uint64_t> budget_;
    std::uint64_t read_ = 0;
    bool overBudget_ = false;
};

} // namespace platform::pdf
