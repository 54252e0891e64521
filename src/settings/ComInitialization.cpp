/*
 * Starts COM on the calling thread through a replaceable function and turns a failure status into
 * an exception. InitializeCom and the callable from ComStartOf both end in InitializeComOrThrow,
 * which calls whatever function is installed at that moment. The installed function is shared by
 * the whole process, not kept per thread.
 */
#include "settings/ComInitialization.h"

#include "settings/Anchor.h"
#include "shared/log/Exception.h"
#include "shared/automation/InitializeCom.h"
#include "shared/boxes/MemoBox.h"

namespace {

constexpr int32_t StatusOk = 0;
constexpr int32_t StatusAlready = 1;
// The cast is needed because the value exceeds the signed range; as a status it is -2147024809.
constexpr int32_t InvalidArgument = static_cast<int32_t>(0x80070057u);
constexpr int32_t OutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t Unexpected = static_cast<int32_t>(0x8000FFFFu);
constexpr int32_t ChangedMode = static_cast<int32_t>(0x80010106u);

ComInitializer& Installed()
{
    // Created on first use, so it can be called during static initialisation too. The reference
    // returned lets SetComInitializer assign to it.
    static ComInitializer initializer = &InitializeComForThread;
    return initializer;
}

} // namespace

ComInitializer SetComInitializer(ComInitializer initializer)
{
    const ComInitializer previous = Installed();
    // Null is replaced by the default here, so Installed never holds null and can be called
    // unchecked.
    Installed() = initializer ? initializer : &InitializeComForThread;
    return previous;
}

ComInitializer CurrentComInitializer()
{
    return Installed();
}

const char* ComInitializationFailureText(int32_t status)
{
    switch (status) {
    case InvalidArgument: return "Invalid Arguments used in the call to Co-Initialize/Ex.";
    case OutOfMemory: return "System out of memory in the call to Co-Initialize/Ex.";
    case Unexpected: return "Unexpected error in the call to Co-Initialize/Ex.";
    case ChangedMode:
        return "A previous call to CoInitializeEx specified the concurrency model for this thread as multithread "
               "apartment (MTA).";
    default: return "Undocumented error on Co-Initialization.";
    }
}

void Anchor::InitializeCom()
{
    InitializeComOrThrow(VerboseCom);
}

void InitializeComOrThrow(bool verbose)
{
    const int32_t status = Installed()();
    // Status 1 is also success: the thread was initialised before.
    if (status == StatusOk || status == StatusAlready) {
        if (verbose)
            MemoBox("COM",
                    status == StatusOk ? "The COM library is initialized successfully on this thread."
                                       : "The COM library is already initialized on this thread.");
        return;
    }
    throw Exception(ComInitializationFailureText(status), ExceptionSeverity::Fatal, "Anchor", 470);
}

ComStart ComStartOf(bool verbose)
{
    // Nothing starts here; the flag is copied and the work happens when the callable is invoked.
    return [verbose] { InitializeComOrThrow(verbose); };
}
