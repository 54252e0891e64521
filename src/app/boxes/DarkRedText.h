// The program draws its warning and notice texts in dark red on the dialog's own background.
#pragma once

class QLabel;

void MakeDarkRed(QLabel& label);
