// Dialog 209 "Compute File Digest?", asked by the inspections when a digest is chosen. Continue
// without ticking "Check For Yes" switches both digests off, for this and later inspections.
#pragma once

#include <QDialog>

class QCheckBox;

class ComputeDigestDialog : public QDialog {
    Q_OBJECT
public:
    explicit ComputeDigestDialog(QWidget* parent);

    // IDOK after Continue, IDCANCEL when closed otherwise (nothing changed then).
    int DoModal();

    void accept() override;

private:
    QCheckBox* m_yes;
};
