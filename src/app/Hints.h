#pragma once
// The hints of the window's buttons and edits: what a field holds and in which unit, and the key of a
// button that has one. A hint the form already gives is kept, with the key added.
class QWidget;

namespace rzk::app {

// Gives every named button, line edit and editable list of `window` its hint. Called once the window is
// built; a control made later gets none.
void ApplyHints(QWidget* window);

}  // namespace rzk::app
