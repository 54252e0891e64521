// Reads any bytes as a workbook and writes what was read back out: neither may crash, leak or
// read outside its input; a refusal is the ExcelError of a file that is no workbook, or the
// PackageError of one that is no package.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/workbook/Workbook.h"
#include "platform/office/package/PackageError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::excel;
    PackageLimits limits;
    limits.maxPartSize = 16u << 20;
    limits.maxTotalSize = 64u << 20;
    try {
        auto book = Workbook::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size), limits);
        book->Serialize("/fuzz");
    } catch (const ExcelError&) {
    } catch (const platform::office::package::PackageError&) {
    }
    return 0;
}
