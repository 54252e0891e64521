/*
 * Owns the notice window for the object's life; SetText uses it if one was opened and otherwise
 * reports the text as a message, which never throws the refusal exception below.
 */
#include "shared/boxes/MsgInfo.h"

#include "shared/log/Exception.h"

MsgInfo::MsgInfo(WindowHandle owner) : window(TheUserInterface().OpenNotice(owner)) {}

MsgInfo::~MsgInfo() = default;

void MsgInfo::SetText(std::string_view text)
{
    if (!window) {
        ReportMessage(text, "MsgInfo", __LINE__);
        return;
    }
    if (!window->SetText(text))
        throw Exception("Failed to Set MsgInfo Title", ExceptionSeverity::Note, "MsgInfo", __LINE__);
}
