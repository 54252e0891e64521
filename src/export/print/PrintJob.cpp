/*
 * Keeps one process-wide pointer to the current job; nested scopes hand it back in reverse order
 * of creation.
 */
#include "export/print/PrintJob.h"

namespace {

PrintJob*& Current()
{
    static PrintJob* job = nullptr;
    return job;
}

} // namespace

PrintJob* CurrentPrintJob()
{
    return Current();
}

CurrentPrintJobScope::CurrentPrintJobScope(PrintJob& job) : previous_(Current())
{
    Current() = &job;
}

CurrentPrintJobScope::~CurrentPrintJobScope()
{
    Current() = previous_;
}
