// A read-only text field that looks read-only: a plain QLineEdit with setReadOnly looks and takes
// focus like one that can be typed into, and a user types into it for nothing.
#pragma once

class QLineEdit;

// Read-only, drawn on the window's colour instead of the base colour, and reached by the mouse only
// (its text can still be selected and copied), never by Tab.
void MakeReadOnlyField(QLineEdit* field);
