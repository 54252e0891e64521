// What the machine and the process looked like during a run, printed beside every ratio: a ratio
// taken under load is not one taken on an idle machine.
#pragma once

#include "model/values/ValuePool.h"

#include <cstddef>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>

namespace benchtools {

// The 1-minute load average; 0 when /proc cannot be read.
inline double LoadAverage()
{
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

inline double PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

// The heap the process uses, the value pool's blocks with it but without their free cells (they
// hold no value of a result).
inline std::size_t HeapInUse()
{
    return mallinfo2().uordblks + HeldValueMemory() - SpareValueMemory();
}

} // namespace benchtools
