// A bench's node trace goes to /dev/null while one of these lives: the trace of a large tree
// would otherwise be written, and timed, with the command.
#pragma once

#include "shared/log/TraceOutput.h"

#include <cstdio>

class TraceToNull {
public:
    TraceToNull() : null_(std::fopen("/dev/null", "w")), previous_(SetTraceStream(null_)) {}
    ~TraceToNull()
    {
        SetTraceStream(previous_);
        if (null_)
            std::fclose(null_);
    }
    TraceToNull(const TraceToNull&) = delete;
    TraceToNull& operator=(const TraceToNull&) = delete;

private:
    std::FILE* null_;
    std::FILE* previous_;
};
