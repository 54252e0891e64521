// libFuzzer entry: any bytes opened as a compound file and read and written through the
// structured-storage calls give status codes, nothing else.
#include <cstddef>
#include <cstdint>

#include "ExerciseStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    storage_fuzz::ExerciseStorage({data, size});
    return 0;
}
