// Dialog 222, the digest question of a repeated inspection: "Uncheck For No" starts ticked;
// Continue with it unticked switches both digests off. Only Continue ends it.
#pragma once

class QWidget;

// IDOK once Continue was pressed.
int ComputeMD5CRCDlgProc(QWidget* owner);
