/*
 * Builds eight tabbed pages over one catalogue and lets the user accept or drop their choices
 * together. The constructor creates and fills the pages through AddPage, which records them in
 * pages_ in tab order. OK ends in accept(), which walks that same order, while Cancel goes to
 * reject() and calls no page.
 */
#include "app/dialogs/settings/CAttributePropertySheet.h"

#include "ResourceIds.h"
#include "app/dialogs/settings/CCheckBoxPropertyPage.h"
#include "app/dialogs/settings/CTwoListPropertyPage.h"
#include "app/documents/AppServices.h"
#include "platform/widgets/OnOkButton.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

CAttributePropertySheet::CAttributePropertySheet(const QString& caption, QWidget* parent, int firstPage,
                                                 AttributeTemplate& catalogue)
    : QDialog(parent), tabs_(new QTabWidget(this))
{
    setWindowTitle(caption);
    setWindowIcon(GetAppIcon());
    // The order of these calls fixes both the index that firstPage and Page() use and the order in
    // which accept() runs the pages. General must stay first, because its OnOK clears the selected
    // list that the other pages append to.
    AddPage<CGeneralPropertyPage>(catalogue, "General");
    AddPage<CSummaryPropertyPage>(catalogue, "Summary");
    AddPage<CStatisticsPropertyPage>(catalogue, "Statistics");
    AddPage<COtherPropertyPage>(catalogue, "Others");
    AddPage<COutlookPropertyPage>(catalogue, "Outlook");
    AddPage<CPDFPropertyPage>(catalogue, "PDF");
    AddPage<CWMFAllPropertyPage>(catalogue, "Media");
    AddPage<CCustomPropertyPage>(catalogue, "Custom");
    tabs_->setCurrentIndex(firstPage);
    // Wide enough for every tab.
    tabs_->setMinimumWidth(tabs_->tabBar()->sizeHint().width() + 16);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QString::number(IDCANCEL));
    connect(ok, &QPushButton::clicked, this, [this] { OnOkButton(*this); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

// Every page shows the catalogue from the start, so each one's OK has its boxes to read.
template <typename Page>
void CAttributePropertySheet::AddPage(AttributeTemplate& catalogue, const char* tab)
{
    // The tab widget owns the page, so pages_ only borrows the pointers and must not delete them.
    auto* page = new Page(catalogue, tabs_);
    page->OnInitDialog();
    tabs_->addTab(page, QString::fromLatin1(tab));
    pages_.push_back(page);
}

CAttributePropertyPage* CAttributePropertySheet::Page(int index) const
{
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int CAttributePropertySheet::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CAttributePropertySheet::accept()
{
    // Pages write straight to the catalogue, so all of them run before the base accept() closes
    // the dialog.
    for (CAttributePropertyPage* page : pages_)
        page->OnOK();
    QDialog::accept();
}
