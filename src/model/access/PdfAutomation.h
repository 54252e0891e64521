// The one PDF document object of the program ("AcroExch.PDDoc"), reached by late binding: created on
// first use, closed at the end of every inspection and impose run, then created again on demand.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/access/ComStart.h"
#include "platform/com/Interfaces.h"

// The shared object, or null when it cannot be created (COM unavailable or the class unknown). The
// first call after a close starts the object services with `start`.
platform::com::IDispatch* GetPdfAutomation(const ComStart& start);
// Whether the shared object is there now, asked on any thread; only the thread that uses the
// object makes and closes it (a walk's helpers ask whether the walk has it).
bool PdfAutomationMade() noexcept;

// Closes the document of the shared object and releases it. It runs on cleanup paths, so a failing
// Close is reported by the automation wrapper and logged, never thrown.
void ClosePdfAutomation() noexcept;

// One late-bound call by member name, with the flags of Invoke (DISPATCH_METHOD, ..._PROPERTYGET,
// ..._PROPERTYPUT, which passes the one named argument DISPID_PROPERTYPUT): the arguments in the order Invoke takes them (the last
// parameter first), the result into `result` when one is given. Returns the call's code; a null
// object gives E_POINTER and nothing is called.
platform::com::HRESULT AutoWrap(uint16_t flags, platform::com::VARIANT* result, platform::com::IDispatch* object,
                                const char16_t* name, std::span<platform::com::VARIANT> arguments = {});

// The document information key of the PDF attribute ids 53-64: the six texts and the two dates
// ("CreationDate" at 59, "ModDate" at 61); the other ids have none and give an empty key.
std::string_view PdfInfoKey(int32_t id);
