// The pickers behind the "..." buttons of condition values: dialog 218 "Calender" (a date),
// 219 "Clock" (a time of day) and 221 "Input Size" (a number and a unit). Each starts from its
// picker text in the Anchor and, on OK, replaces it; each answers IDOK (1) or 0.
#pragma once

class QWidget;

int CalenderDlgProc(QWidget* owner);
int TimeDlgProc(QWidget* owner);
int InputSizeDlgProc(QWidget* owner);
