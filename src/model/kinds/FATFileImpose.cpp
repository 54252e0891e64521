// Writing edited values back onto a file: read-only handling and the modification time around
// the kind's own Impose.
#include <optional>
#include <string>

#include "model/kinds/FATFile.h"
#include "model/values/FileTimeConversions.h"
#include "model/access/ImposeFileAccess.h"
#include "platform/fs/FileFingerprint.h"
#include "platform/fs/FindRecord.h"
#include "platform/time/FileTime.h"
#include "shared/log/ExceptionLog.h"

namespace {

namespace fs = platform::fs;
namespace ptime = platform::time;
using fs::FileIoStatus;

constexpr std::string_view FileMissing = "Impose Failed. File not found.";
constexpr std::string_view FileChanged = "Impose Failed. File changed since inspection.";
constexpr std::string_view FileReadOnly = "Impose Failed. File is Readonly.";
constexpr std::string_view CannotClearReadOnly = "Impose Failed. Unable to change File Properties for Read/Write flag.";
constexpr std::string_view CannotSetReadOnly = "Impose Failed. Unable to change File Properties Read-only flag.";
constexpr std::string_view CannotOpenToKeepTime = "Impose Failed. Unable to open file to preserve Modify Timestamp.";
constexpr std::string_view CannotReadToKeepTime =
    "Impose Failed. Unable to access Date-Time Properties to preserve Modify Timestamp.";
constexpr std::string_view CannotOpenToRestoreTime =
    "Impose Failed. Unable to open file to preserve Modify Timestamp in the file.";
constexpr std::string_view CannotRestoreTime = "Impose Failed. Unable to preserve Modify Timestamp in the file.";
constexpr std::string_view CannotShowNewTime =
    "Impose Warning. Unable to update Modify Date-Time Properties for File in View.";

// The saved modification time with the parts the user imposed taken from the new one; none when
// nothing of the saved time is to come back.
std::optional<std::timespec> KeptModifyTime(const std::timespec& saved, const std::timespec& current, bool dateImposed,
                                            bool timeImposed)
{
    if (!dateImposed && !timeImposed)
        return saved;
    if (dateImposed && timeImposed)
        return std::nullopt;
    const auto kept = TicksOf(saved);
    const auto now = TicksOf(current);
    if (!kept || !now)
        return std::nullopt;
    const auto merged = dateImposed ? CombineLocal(*now, *kept) : CombineLocal(*kept, *now);
    if (!merged)
        return std::nullopt;
    return TimespecOf(*merged);
}

class ImposeRun {
public:
    ImposeRun(FATFile& file, ImposeFileAccess& access)
        : file_(file), access_(access), path_(file.GetTextValue(FILE_LOCATION))
    {}

    ImposeOutcome Run(const ImposeChoices& choices)
    {
        if (!Unchanged() || !MayWrite())
            return ImposeOutcome::Failed;
        const auto saved = choices.KeepModifyTime ? SaveModifyTime() : std::nullopt;
        if (!file_.Impose(choices))
            failed_ = true;
        if (saved)
            RestoreModifyTime(*saved, choices.DateTimeChosen);
        else
            ShowNewModifyTime();
        if (readOnlyWanted_ && readOnlyChosen_)
            MakeReadOnly();
        ReadBackFileSystemValues();
        // Whatever was written is now the state the view stands for.
        file_.TakeFingerprint(path_);
        return failed_ ? ImposeOutcome::Failed : warned_ ? ImposeOutcome::Warned : ImposeOutcome::Written;
    }

private:
    void Fail(std::string_view message)
    {
        file_.LogImposeError(message);
        failed_ = true;
    }

    // The file must still be the one that was read: a file another program wrote since then keeps
    // that program's content. Results without a fingerprint are the caller's to confirm.
    bool Unchanged()
    {
        if (!file_.HasFingerprint())
            return true;
        fs::FileFingerprint now;
        const FileIoStatus status = fs::ReadFingerprint(path_, now);
        if (status == FileIoStatus::Missing) {
            file_.LogImposeError(FileMissing);
            return false;
        }
        if (status != FileIoStatus::Ok || !now.Regular || !file_.FingerprintMatches(now)) {
            file_.LogImposeError(FileChanged);
            return false;
        }
        return true;
    }

    // A read-only file is written only when the user imposes read-only off.
    bool MayWrite()
    {
        const auto* wanted = file_.GetValue(IS_READONLY);
        readOnlyWanted_ = wanted && *static_cast<const uint8_t*>(wanted->GetRawValue()) != 0;
        readOnlyChosen_ = file_.IsChosenForImpose(IS_READONLY);
        bool readOnly = true; // attributes that cannot be read count as read-only
        const FileIoStatus status = access_.ReadReadOnly(path_, readOnly);
        if (status == FileIoStatus::Missing) {
            file_.LogImposeError(FileMissing);
            return false;
        }
        if (status != FileIoStatus::Ok)
            readOnly = true;
        if (!readOnly)
            return true;
        if (readOnlyChosen_ && !readOnlyWanted_) {
            if (access_.SetReadOnly(path_, false) == FileIoStatus::Ok)
                return true;
            file_.LogImposeError(CannotClearReadOnly);
            return false;
        }
        file_.LogImposeError(FileReadOnly);
        return false;
    }

    // The modification time before the write, for a run that keeps it.
    std::optional<std::timespec> SaveModifyTime()
    {
        fs::FileTimes times;
        switch (access_.ReadTimes(path_, times)) {
        case FileIoStatus::Ok: return times.Modify;
        case FileIoStatus::AccessFailed: Fail(CannotReadToKeepTime); return std::nullopt;
        default: Fail(CannotOpenToKeepTime); return std::nullopt;
        }
    }

    // The saved time comes back, except for the parts the user imposed himself.
    void RestoreModifyTime(const std::timespec& saved, bool dateTimeChosen)
    {
        const bool dateImposed = dateTimeChosen && file_.IsChosenForImpose(FILE_MODIFY_DATE);
        const bool timeImposed = dateTimeChosen && file_.IsChosenForImpose(FILE_MODIFY_TIME);
        std::optional<std::timespec> kept = saved;
        if (dateImposed || timeImposed) {
            fs::FileTimes now;
            if (access_.ReadTimes(path_, now) != FileIoStatus::Ok)
                return;
            kept = KeptModifyTime(saved, now.Modify, dateImposed, timeImposed);
            if (!kept)
                return;
        }
        switch (access_.SetModifyTime(path_, *kept)) {
        case FileIoStatus::Ok: return;
        case FileIoStatus::AccessFailed: Fail(CannotRestoreTime); return;
        default: Fail(CannotOpenToRestoreTime); return;
        }
    }

    // The list shows the file's new modification date and time.
    void ShowNewModifyTime()
    {
        fs::FileTimes times;
        std::optional<ptime::FileTime> ticks;
        if (access_.ReadTimes(path_, times) == FileIoStatus::Ok)
            ticks = TicksOf(times.Modify);
        if (!ticks) {
            file_.LogImposeError(CannotShowNewTime);
            warned_ = true;
            return;
        }
        file_.SetAttribute(FILE_MODIFY_DATE, &*ticks, false);
        file_.SetAttribute(FILE_MODIFY_TIME, &*ticks, false);
    }

    // The write changed the file's size and times (a replaced file is a new entry, with a creation
    // time of its own): the values the object shows are read again, so the view shows the disk.
    void ReadBackFileSystemValues()
    {
        const std::optional<fs::FindRecord> entry = fs::FindEntry(path_);
        if (!entry)
            return;
        const auto refresh = [this](int32_t id, const void* raw) {
            if (file_.GetValue(id) != nullptr)
                file_.SetAttribute(id, raw, false);
        };
        const int64_t size = static_cast<int64_t>(entry->size);
        refresh(FILE_SIZE, &size);
        if (entry->creationTime) {
            refresh(FILE_CREATE_DATE, &*entry->creationTime);
            refresh(FILE_CREATE_TIME, &*entry->creationTime);
        }
        refresh(FILE_MODIFY_DATE, &entry->lastWriteTime);
        refresh(FILE_MODIFY_TIME, &entry->lastWriteTime);
        refresh(FILE_ACCESS_DATE, &entry->lastAccessTime);
    }

    // Read-only is set last; the mode is read afresh, so nothing else changed in this run is undone.
    void MakeReadOnly()
    {
        if (access_.SetReadOnly(path_, true) != FileIoStatus::Ok)
            Fail(CannotSetReadOnly);
    }

    FATFile& file_;
    ImposeFileAccess& access_;
    std::string path_;
    bool readOnlyWanted_ = false;
    bool readOnlyChosen_ = false;
    bool failed_ = false;
    bool warned_ = false;
};

} // namespace

ImposeOutcome FATFile::ImposeToFile(const ImposeChoices& choices)
{
    return ImposeToFile(choices, SystemImposeFileAccess());
}

ImposeOutcome FATFile::ImposeToFile(const ImposeChoices& choices, ImposeFileAccess& access)
{
    return ImposeRun(*this, access).Run(choices);
}

void FATFile::LogImposeError(std::string_view message) const
{
    std::string entry = "FILE: ";
    entry += GetTextValue(FILE_NAME);
    entry += "\nMESSAGE: ";
    entry += message;
    entry += "\n\n";
    AppendToExceptionLog(entry);
}
