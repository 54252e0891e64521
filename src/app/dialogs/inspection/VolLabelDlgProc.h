// Dialog 220 "Volume Label / Comment": the label that the exports put in front of the root's
// name. OK stores the trimmed text; a text of blanks only clears the label.
#pragma once

class QWidget;

// IDOK or IDCANCEL.
int VolLabelDlgProc(QWidget* owner);
