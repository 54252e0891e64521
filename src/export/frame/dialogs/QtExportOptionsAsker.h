// The export commands' options dialogs as the windowed program shows them: the member of the
// export's kind, modal and without a parent.
#pragma once

#include "export/frame/ExportCommandFrame.h"

class QtExportOptionsAsker : public ExportOptionsAsker {
public:
    bool AskExportOptions(ExportKind kind, const ExportDocument& document, ExportOptionsState& options) override;
    // The Word record that the Word dialog's More... opens the Word settings on (not owned).
    void SetWordOptions(WordExportOptionsState* options) { wordOptions_ = options; }

private:
    WordExportOptionsState* wordOptions_ = nullptr;
};
