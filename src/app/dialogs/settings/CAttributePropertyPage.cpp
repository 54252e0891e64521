/*
 * Shared base of the sheet's pages: stores the catalogue reference and names the widget after its
 * dialog id.
 */
#include "app/dialogs/settings/CAttributePropertyPage.h"

#include "app/documents/AppServices.h"

CAttributePropertyPage::CAttributePropertyPage(AttributeTemplate& catalogue, int dialogId, QWidget* parent)
    : QWidget(parent), Template(catalogue)
{
    setObjectName(QString::number(dialogId));
    setWindowIcon(GetAppIcon());
}
