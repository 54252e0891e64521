// The sheet "Attribute Selection" of View > Attributes...: eight pages, one per attribute category,
// over one catalogue. OK runs every page's OK in page order (General first, which starts the
// selected list anew); Cancel runs none.
#pragma once

#include <QDialog>
#include <vector>

class AttributeTemplate;
class CAttributePropertyPage;
class QTabWidget;

class CAttributePropertySheet : public QDialog {
    Q_OBJECT
public:
    CAttributePropertySheet(const QString& caption, QWidget* parent, int firstPage, AttributeTemplate& catalogue);

    // IDOK or IDCANCEL.
    int DoModal();
    void accept() override;

    QTabWidget* Tabs() const { return tabs_; }
    CAttributePropertyPage* Page(int index) const;

private:
    template <typename Page>
    void AddPage(AttributeTemplate& catalogue, const char* tab);

    QTabWidget* tabs_;
    std::vector<CAttributePropertyPage*> pages_;
};
