// Owners of libpff's handles and the few reads the personal-folders store needs, each failing
// with a MailError that carries libpff's own text.
#pragma once

#include <libpff.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::mail::pff {

struct ItemFree {
    void operator()(libpff_item_t* item) const { libpff_item_free(&item, nullptr); }
};
using Item = std::unique_ptr<libpff_item_t, ItemFree>;

struct FileFree {
    void operator()(libpff_file_t* file) const
    {
        libpff_file_close(file, nullptr);
        libpff_file_free(&file, nullptr);
    }
};
using File = std::unique_ptr<libpff_file_t, FileFree>;

// Receives libpff's error of one call; Check throws it as a MailError headed by what failed.
class Error {
public:
    Error() = default;
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
    ~Error();
    libpff_error_t** operator&() { return &error_; }
    // result: libpff's return value; -1 is a failure. Returns result.
    int Check(int result, const char* what);

private:
    libpff_error_t* error_ = nullptr;
};

// Throws MailError when the file cannot be opened as a personal-folders file.
File OpenFile(const std::string& path);

// Property values of one record set of an item; none when the item lacks the property.
std::optional<std::string> Text(libpff_item_t* item, uint32_t property, int recordSet = 0);
std::optional<std::string> Binary(libpff_item_t* item, uint32_t property, int recordSet = 0);
std::optional<uint32_t> Number(libpff_item_t* item, uint32_t property, int recordSet = 0);
std::optional<uint64_t> FileTime(libpff_item_t* item, uint32_t property, int recordSet = 0);

} // namespace platform::mail::pff
