// Dialog 217 "Save Filter": asked before a Load drops edits. IDOK (1) for Save, 0 for Ignore.
#pragma once

class QWidget;

int SaveFilterDlgProc(QWidget* owner);
