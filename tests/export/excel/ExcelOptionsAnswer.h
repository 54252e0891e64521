// Stands in for the Excel options dialog while it lives: Export (the test has put the choices in
// the Anchor already) or Cancel, counting the questions.
#pragma once

#include "export/frame/ExportCommandFrame.h"

class ExcelOptionsAnswer : public ExportOptionsAsker {
public:
    ExcelOptionsAnswer() : previous_(SetExportOptionsAsker(this)) {}
    ~ExcelOptionsAnswer() override { SetExportOptionsAsker(previous_); }
    ExcelOptionsAnswer(const ExcelOptionsAnswer&) = delete;
    ExcelOptionsAnswer& operator=(const ExcelOptionsAnswer&) = delete;

    bool AskExportOptions(ExportKind kind, const ExportDocument&, ExportOptionsState&) override
    {
        ++asked;
        askedForExcel = askedForExcel && kind == ExportKind::Excel;
        return answer;
    }

    int asked = 0;
    bool askedForExcel = true;
    bool answer = true;

private:
    ExportOptionsAsker* previous_;
};
