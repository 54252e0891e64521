// The file-system calls of impose, behind one interface so that tests can make them fail
// (tests run as root, where permissions never fail).
#pragma once

#include <string_view>

#include "platform/fs/FileAttributesIo.h"
#include "shared/base/Base.h"

class ImposeFileAccess : public Base {
public:
    virtual platform::fs::FileIoStatus ReadReadOnly(std::string_view path, bool& readOnly);
    virtual platform::fs::FileIoStatus SetReadOnly(std::string_view path, bool readOnly);
    virtual platform::fs::FileIoStatus ReadTimes(std::string_view path, platform::fs::FileTimes& times);
    virtual platform::fs::FileIoStatus SetModifyTime(std::string_view path, const std::timespec& time);
};

// The real file system.
ImposeFileAccess& SystemImposeFileAccess();
