/*
 * Two handlers receive the export library's boxes: one shows each at once, the other queues it. A
 * HeldLibraryBoxes installs the queueing handler and puts the former one back when it ends;
 * meanwhile Take joins the queued texts and ShowHeld hands the boxes to the showing handler. The
 * queue and the saved handler are shared by all holders, so two must not overlap.
 */
#include "shared/boxes/LibraryBoxes.h"

#include "shared/base/ReportRefusal.h"
#include "shared/log/ExceptionLog.h"
#include "shared/boxes/UserInterface.h"

#include "platform/box/MessageBox.h"

#include <utility>
#include <vector>

namespace {

BoxIcon IconOf(platform::box::Icon icon)
{
    switch (icon) {
    case platform::box::Icon::Critical: return BoxIcon::Error;
    case platform::box::Icon::Question: return BoxIcon::Question;
    case platform::box::Icon::Exclamation: return BoxIcon::Warning;
    case platform::box::Icon::Information: return BoxIcon::Information;
    case platform::box::Icon::None: break;
    }
    return BoxIcon::None;
}

void ShowLibraryBox(std::string_view text, std::string_view title, platform::box::Icon icon)
{
    if (ReportRefusedHere())
        return;
    WriteOutExceptionLog();
    TheUserInterface().ShowBox(title, text, nullptr, BoxButtons::Ok, IconOf(icon));
}

struct HeldBox {
    std::string text;
    std::string title;
    platform::box::Icon icon;
};

// The library runs on the thread that called it, so one list serves the one holder alive.
std::vector<HeldBox>& Held()
{
    static std::vector<HeldBox> held;
    return held;
}

void HoldLibraryBox(std::string_view text, std::string_view title, platform::box::Icon icon)
{
    // Tested before the list is touched, so a helper thread that refuses reports never reaches it.
    if (ReportRefusedHere())
        return;
    Held().push_back({std::string(text), std::string(title), icon});
}

// Has room for one handler: a second holder inside the first would save HoldLibraryBox here, and
// the queueing would outlast both.
platform::box::Handler handlerBeforeHolding = nullptr;

} // namespace

void RouteLibraryBoxesToUserInterface()
{
    platform::box::InstallHandler(&ShowLibraryBox);
}

HeldLibraryBoxes::HeldLibraryBoxes()
{
    Held().clear();
    handlerBeforeHolding = platform::box::InstallHandler(&HoldLibraryBox);
}

HeldLibraryBoxes::~HeldLibraryBoxes()
{
    platform::box::InstallHandler(handlerBeforeHolding);
    // Boxes neither taken nor shown by now are dropped.
    Held().clear();
}

std::string HeldLibraryBoxes::Take()
{
    std::string texts;
    for (const HeldBox& box : std::exchange(Held(), {})) {
        // Texts "A", "" and "B" become "A", one blank line and "B"; titles and icons are lost.
        if (box.text.empty())
            continue;
        if (!texts.empty())
            texts += "\n\n";
        texts += box.text;
    }
    return texts;
}

void HeldLibraryBoxes::ShowHeld()
{
    // The list is emptied before the first box shows, so one queued meanwhile can't disturb this
    // loop.
    for (const HeldBox& box : std::exchange(Held(), {}))
        ShowLibraryBox(box.text, box.title, box.icon);
}
