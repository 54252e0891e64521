// How edited values are written back onto the files.
#pragma once

struct ImposeSettings {
    ImposeSettings();

    bool ImposePreview;
    bool ImposeErrorAlert;
    bool OpenLogAfterImpose = true;
    // "Don't Change Modify Date Time For Files".
    bool KeepModifyTime = true;
};
