// How the other parts of the program find the active document, view and message-box owner, and
// the application icon. Each lookup returns null at the first missing link. The shell, which holds
// the windows, defines them.
#pragma once

#include <QIcon>

class CQuiddexDoc;
class QWidget;

CQuiddexDoc* GetActiveDocument();
// The tree or the list of the active document window, whichever has the focus.
QWidget* GetActiveView();
QWidget* GetMessageBoxOwner();
void ActivateMainFrame();
void DoNothing();
QIcon GetAppIcon();
