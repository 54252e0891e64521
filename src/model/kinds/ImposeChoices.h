// What writing the edited values back onto one file reads: the run's choice of attributes and
// the impose settings, taken by the command once the user has answered its dialog.
#pragma once

#include "model/access/ComStart.h"

struct ImposeChoices {
    // A date or time attribute is chosen for impose.
    bool DateTimeChosen = false;
    // "Don't Change Modify Date Time For Files".
    bool KeepModifyTime = true;
    // Starts the object services for a PDF's document object.
    ComStart StartCom{};
};
