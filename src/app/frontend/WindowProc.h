// The older front end's launchers: its window behind the single-instance test, and the filter
// dialog over the post-inspection filter.
#pragma once

#include <cstdint>

class QWidget;

// Refuses with "Quiddex is already running." while a top-level window named "Inspect" titled
// "Quiddex" exists; otherwise makes the front-end window. Nonzero (the class atom) exactly when
// a window was made, also on a later call once the first window is gone.
int32_t CreateInspectWindow(bool registerClass);

// Dialog 214 "Filter" over the post-inspection filter (made when there is none); OK shows the
// preview list again. An Exception ends it quietly.
void RunFilterDialog(QWidget* owner);
