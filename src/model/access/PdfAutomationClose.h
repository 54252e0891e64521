// The end of every inspection closes the PDF automation object. The close runs on the abort path
// too, so it must never throw out of the inspection: a failure is only logged.
#pragma once

#include <functional>

// Calls the installed close; an Exception or any other failure is caught and logged.
void ClosePdfAutomationQuietly() noexcept;

// The PDF attributes install their close here when they join the build; the one replaced is
// returned. Without one there is nothing to close.
std::function<void()> SetPdfAutomationClose(std::function<void()> close);
