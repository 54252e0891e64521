// The check-box pages of the sheet "Attribute Selection": one box per attribute of the page's
// categories, named by the attribute's control id. RecordedControls lists the boxes in the order
// the page met them: the shown attributes in column order, then the others in id order.
#pragma once

#include "app/dialogs/settings/CAttributePropertyPage.h"

#include <cstdint>
#include <vector>

class AttributeDefinition;
class QCheckBox;

class CCheckBoxPropertyPage : public CAttributePropertyPage {
    Q_OBJECT
public:
    CCheckBoxPropertyPage(AttributeTemplate& catalogue, int dialogId, std::vector<uint32_t> categories,
                          QWidget* parent);

    void OnInitDialog() override;
    void OnOK() override;
    void OnSelectAll() { SetRecordedBoxes(true); }
    void OnClearAll() { SetRecordedBoxes(false); }

    const std::vector<int32_t>& GetRecordedControls() const { return RecordedControls; }
    QCheckBox* Box(int32_t controlId) const;

protected:
    // A box that Select All and Clear All leave as it is.
    virtual bool IsFixedBox(int32_t) const { return false; }

private:
    bool IsOfPage(const AttributeDefinition& definition) const;
    void Record(const AttributeDefinition& definition, bool ticked);
    void SetRecordedBoxes(bool ticked);
    void BuildBoxes();

    std::vector<uint32_t> categories_;
    std::vector<int32_t> RecordedControls;
};

// Its OK starts the selected list anew with File Name, so the sheet runs it first; its File Name
// box is never changed by Select All or Clear All.
class CGeneralPropertyPage : public CCheckBoxPropertyPage {
public:
    CGeneralPropertyPage(AttributeTemplate& catalogue, QWidget* parent);
    void OnOK() override;

protected:
    bool IsFixedBox(int32_t controlId) const override;
};

class CSummaryPropertyPage : public CCheckBoxPropertyPage {
public:
    CSummaryPropertyPage(AttributeTemplate& catalogue, QWidget* parent);
};

class CStatisticsPropertyPage : public CCheckBoxPropertyPage {
public:
    CStatisticsPropertyPage(AttributeTemplate& catalogue, QWidget* parent);
};

class COtherPropertyPage : public CCheckBoxPropertyPage {
public:
    COtherPropertyPage(AttributeTemplate& catalogue, QWidget* parent);
};

class COutlookPropertyPage : public CCheckBoxPropertyPage {
public:
    COutlookPropertyPage(AttributeTemplate& catalogue, QWidget* parent);
};

class CPDFPropertyPage : public CCheckBoxPropertyPage {
public:
    CPDFPropertyPage(AttributeTemplate& catalogue, QWidget* parent);
};
