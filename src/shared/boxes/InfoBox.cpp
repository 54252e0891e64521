/*
 * Passes the walk's lines to a ProgressBox, or to ReportMessage when the user interface opened
 * none. Without a box, Update never answers StopPressed, so such a walk runs to its end.
 */
#include "shared/boxes/InfoBox.h"

#include "shared/log/Exception.h"

InfoBox::InfoBox(std::string_view title, std::string_view stopCaption)
    : stopCaption(stopCaption), box(TheUserInterface().OpenProgressBox(title))
{}

InfoBox::~InfoBox() = default;

void InfoBox::HideStopButton()
{
    if (box)
        box->HideStopButton();
}

int InfoBox::Update(std::optional<std::string_view> firstLine, std::optional<std::string_view> secondLine)
{
    if (!box) {
        if (firstLine)
            ReportMessage(*firstLine, "InfoBox", __LINE__);
        if (secondLine)
            ReportMessage(*secondLine, "InfoBox", __LINE__);
        return Continue;
    }
    if (box->TakeStopClick())
        return StopPressed;
    if (firstLine) {
        SetLine(true, *firstLine);
        // Stored only once the box has taken the line, as a refusal throws before this.
        lastFirstLine = *firstLine;
    }
    if (secondLine) {
        box->SetStopCaption(stopCaption);
        // A call with both lines sets the new first line twice; before any first line was given,
        // this sets an empty one.
        SetLine(true, lastFirstLine);
        SetLine(false, *secondLine);
    }
    return Continue;
}

void InfoBox::SetLine(bool first, std::string_view text)
{
    const bool set = first ? box->SetFirstLine(text) : box->SetSecondLine(text);
    if (!set)
        throw Exception("Failed to Set InfoBox Title", ExceptionSeverity::Note, "InfoBox", __LINE__);
}
