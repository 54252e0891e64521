// Dialog 223: whether a pre- or post-inspection filter set earlier is to be applied. Only
// Continue ends it.
#pragma once

class QWidget;

// 1 when the filter is to be applied (the box stayed ticked), 0 when it is to be dropped.
int ApplyFilterDlgProc(QWidget* owner);
