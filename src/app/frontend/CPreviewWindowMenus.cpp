// The menus of the front-end window: the document menu, where only the commands the dispatcher
// answers are enabled, and "Preview" with the dispatcher's commands that no other menu offers.
#include "app/frontend/CPreviewWindow.h"

#include "app/frontend/DispatchPreviewCommand.h"
#include "app/frontend/PreviewCommandIds.h"
#include "settings/Anchor.h"

#include <QMenu>
#include <QMenuBar>

#include <initializer_list>

namespace {

// A menu entry: its text and command id; id 0 is an item the dispatcher ignores (shown
// disabled), a null text a separator.
struct Item {
    // An '&' marks the shortcut letter. The text is read as Latin-1.
    const char* Text;
    int Id;
};

constexpr Item Separator{nullptr, 0};

// The text tells what choosing the item will do, so a prompt that is on reads "Hide".
// ToggleOutlookPrompt compares the item's text with this wording to find the state, so both places
// must change together.
const char* OutlookPromptText()
{
    return TheAnchor->Mail.OutlookShowTip ? "Hide Outlook &Prompt" : "Show Outlook &Prompt";
}

// Follows the same rule as OutlookPromptText, with ToggleSecurityInfo as its counterpart. It is
// read once, while the menus are built; later changes of the setting reach the item only through
// that toggle.
const char* SecurityInfoText()
{
    return TheAnchor->Mail.OutlookShowInfo ? "Hide Security &Info" : "Show Security &Info";
}

} // namespace

// Needs the Anchor, because two of the texts come from its mail settings. Menus and items appear
// in the order of the calls below.
void CPreviewWindow::BuildMenus()
{
    // Appends to whatever the menu already holds, so calls for one menu can alternate with calls
    // that insert submenus.
    const auto add = [this](QMenu* menu, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            if (item.Text == nullptr) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(item.Text));
            // An entry with id 0 gets no object name and no connection either, so Command cannot
            // find it.
            action->setEnabled(item.Id != 0);
            if (item.Id == 0)
                continue;
            // The name is the link to Command: "&Folder..." with id 40092 is named "40092", and
            // Command(40092) compares against that text.
            action->setObjectName(QString::number(item.Id));
            // The id is copied into the lambda because item belongs to a list that is gone by the
            // time the action fires.
            connect(action, &QAction::triggered, this, [this, id = item.Id] { DispatchPreviewCommand(*this, id); });
        }
    };
    const auto menu = [this, &add](const char* title, std::initializer_list<Item> items) {
        QMenu* built = menuBar()->addMenu(QString::fromLatin1(title));
        add(built, items);
        return built;
    };
    // Started empty so that the Inspect submenu comes first; the plain items and the Export
    // submenu follow in turn.
    QMenu* file = menu("&File", {});
    add(file->addMenu(QStringLiteral("&Inspect")),
        {{"&Folder...", PreviewCommand::InspectFolder}, {"&Outlook...", PreviewCommand::InspectOutlook}});
    add(file, {{"&Close", 0}, {"I&mport...", 0}});
    add(file->addMenu(QStringLiteral("&Export")),
        {{"&Access...", 0}, {"&Excel...", 0}, {"&Word...", 0}, {"&XML...", 0}});
    add(file, {Separator, {"E&xit", 0}});
    menu("&View",
         {{"&Status Bar", 0},
          {"S&plit", 0},
          Separator,
          {"S&mall Icons", 0},
          {"&List", 0},
          {"&Details", 0},
          {"&Attributes...", PreviewCommand::Attributes},
          Separator,
          {"All &Files", PreviewCommand::AllFiles},
          {"&Refresh", PreviewCommand::Refresh}});
    menu("&Data", {{"&Search...", 0}, {"&Filter...", PreviewCommand::Filter}, {"&Group...", 0}});
    menu("&Publish", {{"&Folder Structure...", 0}});
    // Kept in a variable because the Options submenu is added after the three items.
    QMenu* tools = menu("&Tools",
                        {{"&Impose...", PreviewCommand::Impose},
                         {"Create &Folder Structure...", PreviewCommand::CreateFolderStructure},
                         {"&Re-Folder...", 0}});
    add(tools->addMenu(QStringLiteral("&Options")), {{"&Folder...", PreviewCommand::FolderSettings}});
    menu("&Window", {{"&Tile", 0}, {"&Cascade", 0}, Separator, {"C&lose", 0}, {"Close &All", 0}});
    menu("&Help", {{"Quiddex &Help", PreviewCommand::Help}, Separator, {"&About Quiddex", 0}});
    menu("Pre&view",
         {{"&Show Result", PreviewCommand::ShowResult},
          {"S&witch Result", PreviewCommand::SwitchResult},
          Separator,
          {"Import &Excel File", PreviewCommand::ImportExcel},
          {"Import &XML File", PreviewCommand::ImportXml},
          Separator,
          {"File &Extension Filter...", PreviewCommand::ExtensionFilter},
          {"File &Name Filter...", PreviewCommand::FileNameFilter},
          {"F&older Name Filter...", PreviewCommand::FolderNameFilter},
          {"&Date Filter...", PreviewCommand::DateFilter},
          {"Si&ze Filter...", PreviewCommand::SizeFilter},
          {"&Remove All Filters", PreviewCommand::RemoveAllFilters},
          Separator,
          {"Se&ttings...", PreviewCommand::SettingsSheet},
          {"Folder Str&ucture...", PreviewCommand::FolderStructure},
          {"&Volume Label...", PreviewCommand::VolumeLabel},
          {"Export Settin&gs...", PreviewCommand::ExportSettings},
          {"I&mport Settings...", PreviewCommand::ImportSettings},
          {OutlookPromptText(), PreviewCommand::OutlookPrompt},
          {SecurityInfoText(), PreviewCommand::SecurityInfo},
          Separator,
          {"&Print...", PreviewCommand::Print},
          {"&About Quiddex...", PreviewCommand::About},
          {"&Close", PreviewCommand::Close}});
}
