// The print job the printing floor points at while the Print dialog runs.
#pragma once

#include "shared/base/Base.h"

class PrintJob : public Base {
public:
    ~PrintJob() override = default;
};

// The job of the Print dialog that runs (null: none).
PrintJob* CurrentPrintJob();

// Makes a job the current one for the scope's life; the one before comes back after it.
class CurrentPrintJobScope {
public:
    explicit CurrentPrintJobScope(PrintJob& job);
    ~CurrentPrintJobScope();
    CurrentPrintJobScope(const CurrentPrintJobScope&) = delete;
    CurrentPrintJobScope& operator=(const CurrentPrintJobScope&) = delete;

private:
    PrintJob* previous_;
};
