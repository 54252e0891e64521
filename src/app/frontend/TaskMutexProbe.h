// The older front end's look at "TaskMutex": taken without waiting and given back at once.
#pragma once

// True when the probe took the mutex (and gave it back). A mutex held elsewhere, or by this
// process already, is left exactly as it was. Throws a FATAL Exception "Wait failed" when the
// mutex cannot be waited on and "Release failed" when what was taken cannot be given back.
bool ProbeTaskMutex();
