/*
 * Wraps libpff so that its handles free themselves and its failures come out as MailError.
 * OpenFile gives the file handle; Text, Binary, Number and FileTime each let Entry find the
 * property in one record set of an item, then convert its value. An absent property comes back as
 * an empty optional, a failed read as an exception.
 */
#include "platform/mail/store/PffSupport.h"

#include <vector>

#include "platform/mail/objects/MailError.h"

namespace platform::mail::pff {

Error::~Error()
{
    if (error_)
        libpff_error_free(&error_);
}

// The libpff call is written as the first argument, so it has run and filled error_ before this
// body starts. Results other than -1 pass through, which lets Entry tell 0 from 1. When libpff
// left no error object, the message is just what.
int Error::Check(int result, const char* what)
{
    if (result != -1)
        return result;
    std::string text = what;
    if (error_) {
        std::vector<char> buffer(1024);
        if (libpff_error_sprint(error_, buffer.data(), buffer.size()) > 0)
            text += ": " + std::string(buffer.data());
    }
    throw MailError(text);
}

File OpenFile(const std::string& path)
{
    libpff_file_t* raw = nullptr;
    Error error;
    error.Check(libpff_file_initialize(&raw, &error), "cannot set up the personal-folders reader");
    // From here on an exception also frees the handle.
    File file(raw);
    Error openError;
    if (libpff_file_open(raw, path.c_str(), libpff_get_access_flags_read(), &openError) != 1) {
        // a handle that never opened is freed, not closed
        file.release();
        libpff_file_free(&raw, nullptr);
        // The fixed -1 makes Check throw whatever the open call returned, so the File emptied
        // above never reaches the caller.
        openError.Check(-1, ("cannot open the personal-folders file " + path).c_str());
    }
    return file;
}

namespace {

// libpff frees through the address of a pointer, so the deleter passes the address of its own
// parameter.
struct RecordSetFree {
    void operator()(libpff_record_set_t* set) const { libpff_record_set_free(&set, nullptr); }
};
struct RecordEntryFree {
    void operator()(libpff_record_entry_t* entry) const { libpff_record_entry_free(&entry, nullptr); }
};
using RecordEntry = std::unique_ptr<libpff_record_entry_t, RecordEntryFree>;

// The property of any value type, or none.
RecordEntry Entry(libpff_item_t* item, uint32_t property, int recordSet)
{
    libpff_record_set_t* rawSet = nullptr;
    Error setError;
    setError.Check(libpff_item_get_record_set_by_index(item, recordSet, &rawSet, &setError),
                   "cannot read an item's properties");
    const std::unique_ptr<libpff_record_set_t, RecordSetFree> set(rawSet);
    libpff_record_entry_t* entry = nullptr;
    Error error;
    // 1 means found, 0 means the item lacks the property, and -1 throws inside Check. Matching any
    // value type leaves it to the caller to choose the conversion.
    if (error.Check(libpff_record_set_get_entry_by_type(rawSet, property, 0, &entry,
                                                        LIBPFF_ENTRY_VALUE_FLAG_MATCH_ANY_VALUE_TYPE, &error),
                    "cannot read a property")
        != 1)
        return nullptr;
    return RecordEntry(entry);
}

} // namespace

std::optional<std::string> Text(libpff_item_t* item, uint32_t property, int recordSet)
{
    const RecordEntry entry = Entry(item, property, recordSet);
    if (!entry)
        return std::nullopt;
    size_t size = 0;
    Error error;
    error.Check(libpff_record_entry_get_data_as_utf8_string_size(entry.get(), &size, &error),
                "cannot read a text property");
    // An empty value is still a property that exists, so it gives an empty string and not nullopt.
    if (size == 0)
        return std::string();
    std::string text(size, '\0');
    Error readError;
    readError.Check(libpff_record_entry_get_data_as_utf8_string(entry.get(), reinterpret_cast<uint8_t*>(text.data()),
                                                                size, &readError),
                    "cannot read a text property");
    // The size libpff reports counts the closing zero: "abc" is read as 4 bytes and cut to 3. A
    // zero within the text ends it there too.
    text.resize(text.find('\0') == std::string::npos ? size : text.find('\0'));
    return text;
}

std::optional<std::string> Binary(libpff_item_t* item, uint32_t property, int recordSet)
{
    const RecordEntry entry = Entry(item, property, recordSet);
    if (!entry)
        return std::nullopt;
    size_t size = 0;
    Error error;
    error.Check(libpff_record_entry_get_data_size(entry.get(), &size, &error), "cannot read a binary property");
    // Unlike Text, the full size is kept, because zero bytes are ordinary data here.
    std::string data(size, '\0');
    if (size == 0)
        return data;
    Error readError;
    readError.Check(
        libpff_record_entry_get_data(entry.get(), reinterpret_cast<uint8_t*>(data.data()), size, &readError),
        "cannot read a binary property");
    return data;
}

// A stored 0 comes back as 0, distinct from the nullopt of an absent property.
std::optional<uint32_t> Number(libpff_item_t* item, uint32_t property, int recordSet)
{
    const RecordEntry entry = Entry(item, property, recordSet);
    if (!entry)
        return std::nullopt;
    uint32_t value = 0;
    Error error;
    error.Check(libpff_record_entry_get_data_as_32bit_integer(entry.get(), &value, &error),
                "cannot read a number property");
    return value;
}

// The value is handed on as a raw FILETIME, in steps of 100 nanoseconds since the start of 1601,
// so 10,000,000 steps make one second.
std::optional<uint64_t> FileTime(libpff_item_t* item, uint32_t property, int recordSet)
{
    const RecordEntry entry = Entry(item, property, recordSet);
    if (!entry)
        return std::nullopt;
    uint64_t value = 0;
    Error error;
    error.Check(libpff_record_entry_get_data_as_filetime(entry.get(), &value, &error), "cannot read a time property");
    return value;
}

} // namespace platform::mail::pff
