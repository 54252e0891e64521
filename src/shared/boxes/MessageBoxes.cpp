/*
 * Every box here is shown in the same two steps: the exception log is written out, then the
 * installed user interface is asked for the box. The message and confirm boxes take their owner
 * window from the caller, while the storage box has none. Its text is looked up in a fixed table
 * by the whole status code, with one general sentence for codes that are not listed. Only the
 * confirm dialog looks at the interface's answer, and a negative one becomes a fatal exception.
 */
#include "shared/boxes/MessageBoxes.h"

#include "shared/log/Exception.h"
#include "shared/log/ExceptionLog.h"

#include <charconv>
#include <string>

namespace {

// The text views a string literal, which lives as long as the program, so StorageErrorText can
// return it without a copy.
struct StorageError {
    std::uint32_t code;
    std::string_view text;
};

// Kept apart from the table because this status is met with silence rather than a sentence.
constexpr std::uint32_t FileAlreadyExists = 0x80030050; // STG_E_FILEALREADYEXISTS

// Searched from the top for an exact match, so the order has no meaning, and of two rows with one
// code the first would win. The codes are whole HRESULTs of the storage facility, not just their
// low words: 0x80030002 is found here, while 0x80070002, the Win32 form of the same error, is not
// and gets the general sentence.
constexpr StorageError storageErrors[] = {
    {0x80030001, "Indicates STGM_DELETEONRELEASE specified in the grfMode parameter."}, // INVALIDFUNCTION
    {0x80030002, "Indicates that the specified file does not exist."},                  // FILENOTFOUND
    {0x80030003, "Specified path does not exist."},                                     // PATHNOTFOUND
    {0x80030004, "Indicates that the storage object was not opened because there are too many open files."},
    {0x80030005,
     "Access denied because the caller does not have enough permissions, or another caller has the "
     "file open and locked."},                                                                  // ACCESSDENIED
    {0x80030006, "Attempted an operation on an invalid object"},                                // INVALIDHANDLE
    {0x80030008, "Indicates that the storage object was not opened due to inadequate memory."}, // INSUFFICIENTMEMORY
    {0x80030009,
     "Indicates a non-valid pointer in one of the parameters: snbExclude, pwcsName, pstgPriority, or "
     "ppStgOpen."},                                                                   // INVALIDPOINTER
    {0x80030012, "There are no more entries to return"},                              // NOMOREFILES
    {0x80030013, "Disk is write-protected"},                                          // DISKISWRITEPROTECTED
    {0x80030019, "An error occurred during a seek operation"},                        // SEEKERROR
    {0x8003001D, "An error occurred during a write operation"},                       // WRITEFAULT
    {0x8003001E, "An error occurred during a read operation"},                        // READFAULT
    {0x80030020, "A share violation has occurred."},                                  // SHAREVIOLATION
    {0x80030021, "A lock violation has occurred."},                                   // LOCKVIOLATION
    {0x80030057, "Invalid parameter error"},                                          // INVALIDPARAMETER
    {0x80030070, "There is insufficient disk space to complete operation"},           // MEDIUMFULL
    {0x800300F0, "Illegal write of non-simple property to simple property set"},      // PROPSETMISMATCHED
    {0x800300FA, "An API call exited abnormally"},                                    // ABNORMALAPIEXIT
    {0x800300FB, "The file is not a valid compound file"},                            // INVALIDHEADER
    {0x800300FC, "Indicates a non-valid name in the pwcsName parameter."},            // INVALIDNAME
    {0x800300FD, "An unexpected error occurred"},                                     // UNKNOWN
    {0x800300FE, "That function is not implemented"},                                 // UNIMPLEMENTEDFUNCTION
    {0x800300FF, "Indicates a non-valid flag combination in the grfMode parameter."}, // INVALIDFLAG
    {0x80030100, "Attempted to use an object that is busy"},                          // INUSE
    {0x80030101, "The storage has been changed since the last commit"},               // NOTCURRENT
    {0x80030102, "Attempted to use an object that has ceased to exist"},              // REVERTED
    {0x80030103, "Can't save"},                                                       // CANTSAVE
    {0x80030104,
     "Indicates that the storage object being opened was created by the Beta 1 storage provider. "
     "This format is no longer supported."}, // OLDFORMAT
    {0x80030105,
     "The DLL being used to open this storage object is a version of the DLL that is older than the "
     "one used to create it."},                                                        // OLDDLL
    {0x80030106, "Share.exe or equivalent is required for operation"},                 // SHAREREQUIRED
    {0x80030107, "Illegal operation called on object with extant marshallings"},       // NOTFILEBASEDSTORAGE
    {0x80030108, "Illegal operation called on object with extant marshallings"},       // EXTANTMARSHALLINGS
    {0x80030109, "The docfile has been corrupted"},                                    // DOCFILECORRUPT
    {0x80030110, "OLE32.DLL has been loaded at the wrong address"},                    // BADBASEADDRESS
    {0x80030201, "The file download was aborted abnormally.  The file is incomplete"}, // INCOMPLETE
    {0x80030202, "The file download has been terminated"},                             // TERMINATED
};

// Gives the digits alone, with no prefix and no leading zeros: 0x8003001D becomes "8003001d" and 5
// becomes "5".
std::string LowerHex(std::uint32_t value)
{
    // A 32-bit value needs at most 8 hexadecimal digits, so to_chars can't run out of room and its
    // error code is not looked at. It writes no terminating zero, which is why the string is built
    // from two pointers.
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
    return std::string(buffer, end);
}

} // namespace

int ShowMessageBox(std::string_view caption, std::string_view text, WindowHandle owner)
{
    // Comes before the box because the box holds up this call until the user closes it.
    WriteOutExceptionLog();
    TheUserInterface().ShowBox(caption, text, owner, BoxButtons::Ok, BoxIcon::None);
    return 0;
}

int ShowConfirmDialog(std::string_view caption, std::string_view text, WindowHandle owner, std::string_view firstLabel,
                      std::string_view secondLabel)
{
    WriteOutExceptionLog();
    const int result = TheUserInterface().ShowConfirm(caption, text, owner, firstLabel, secondLabel);
    // Thrown rather than returned, so that a dialog that never appeared can't be taken for a press
    // of the second button.
    if (result < 0)
        throw Exception("Dialog Box Fails", ExceptionSeverity::Fatal, "Utility", __LINE__);
    // Only 1 stands for the first button; any other answer that isn't negative, 2 as well as 0,
    // comes back as 0.
    return result == 1 ? 1 : 0;
}

std::string_view StorageErrorText(std::uint32_t status)
{
    // Must come before the search: the code has no row, so it would otherwise fall through to the
    // general sentence.
    if (status == FileAlreadyExists)
        return "";
    for (const StorageError& e : storageErrors)
        if (e.code == status)
            return e.text;
    return "File System or Win32 Error. Check Documentation.";
}

void ShowStorageError(std::uint32_t status)
{
    // Without this return the user would get a box with a caption and an empty text, and the log
    // would be written out for it.
    if (status == FileAlreadyExists)
        return;
    WriteOutExceptionLog();
    // Status 0x80030013 shows "Disk is write-protected" under the caption "Interface Problem:
    // 0x80030013". The joined caption is a temporary that lives until ShowBox returns, long enough
    // for a view of it.
    TheUserInterface().ShowBox("Interface Problem: 0x" + LowerHex(status), StorageErrorText(status), nullptr,
                               BoxButtons::Ok, BoxIcon::None);
}
