// Helpers of the tests of the attribute sheet, the custom-attribute dialog and Column Settings:
// a catalogue's shown ids, and the answers a test gives the custom-attribute dialog.
#pragma once

#include "QtTestApp.h"

#include "ResourceIds.h"
#include "app/dialogs/settings/CCustomPropertyAdd.h"
#include "model/attributes/AttributeTemplate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

inline std::vector<int32_t> SelectedIds(const AttributeTemplate& catalogue)
{
    std::vector<int32_t> ids;
    for (const AttributeTemplateNode* node = catalogue.GetSelectedHead(); node != nullptr;
         node = node->GetNextSelected())
        ids.push_back(node->GetDefinition().GetId());
    return ids;
}

inline void SetSelected(AttributeTemplate& catalogue, const std::vector<int32_t>& ids)
{
    catalogue.ClearSelected();
    for (const int32_t id : ids)
        catalogue.AppendSelected(id);
}

inline int32_t IdOf(const AttributeTemplate& catalogue, const char* displayName)
{
    const AttributeTemplateNode* node = catalogue.FindByDisplayName(displayName);
    return node != nullptr ? node->GetDefinition().GetId() : -1;
}

// Types the name as a user would and chooses the type by its text (empty: none).
inline void EnterCustomAttribute(CCustomPropertyAdd& dialog, const QString& name, const QString& type)
{
    auto* edit = Control<QLineEdit>(&dialog, IDC_CUSTOM_NAME);
    edit->clear();
    QTest::keyClicks(edit, name);
    if (type.isEmpty())
        return;
    auto* combo = Control<QComboBox>(&dialog, IDC_CUSTOM_TYPE);
    combo->setCurrentIndex(combo->findText(type));
    emit combo->activated(combo->currentIndex());
}

// Once the dialog is up: adds each (name, type) row, then presses OK.
inline void WhenCustomDialogAdds(std::vector<std::pair<QString, QString>> rows)
{
    WhenModal<CCustomPropertyAdd>([rows = std::move(rows)](CCustomPropertyAdd* dialog) {
        for (const auto& [name, type] : rows) {
            EnterCustomAttribute(*dialog, name, type);
            Control<QPushButton>(dialog, IDC_CUSTOM_ADD_ROW)->click();
        }
        Control<QPushButton>(dialog, IDOK)->click();
    });
}
