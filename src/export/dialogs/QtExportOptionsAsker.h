// The export commands' options dialogs as the windowed program shows them: the member of the
// export's kind, modal and without a parent.
#pragma once

#include "export/ExportCommandFrame.h"

class QtExportOptionsAsker : public ExportOptionsAsker {
public:
    bool AskExportOptions(ExportKind kind, const ExportDocument& document, ExportOptionsState& options) override;
};
