// Dialog 100, the older front end's About box: the program's icon, name and version, its makers,
// the media components it reads with, and a notice on copying in control 1319. OK and the close
// box end it with 1.
#pragma once

class QWidget;

int AboutDialogProc(QWidget* owner);
