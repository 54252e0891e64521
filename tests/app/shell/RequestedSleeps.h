// The sleeps the calling thread asks the system for while a recording runs. The test binary puts
// its own nanosleep in front of the C library's (Qt's sleeps all go through it) and passes every
// call on, so what is recorded is what the code asked for, whatever the machine's load.
#pragma once

#include <chrono>

class RequestedSleeps {
public:
    RequestedSleeps();
    ~RequestedSleeps();
    RequestedSleeps(const RequestedSleeps&) = delete;
    RequestedSleeps& operator=(const RequestedSleeps&) = delete;

    std::chrono::nanoseconds Total() const;
    std::chrono::nanoseconds Longest() const;
};
