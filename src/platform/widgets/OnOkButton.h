// The OK handler the program's dialogs share: exchange the dialog's data, then close with OK.
#pragma once

class QDialog;

// A dialog that keeps data in its controls does its exchange in its accept(); this ends it with OK.
void OnOkButton(QDialog& dialog);
