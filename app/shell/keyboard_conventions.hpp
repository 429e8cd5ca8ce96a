#pragma once
// Keyboard habits every window of the program shares, installed once on the
// application so that each window has them without code of its own:
// - Enter and the keypad's Enter press the focused push button, as Space does;
// - a focus-sink button (one named "cmdFocus") still takes the focus its
//   window gives it, but Tab never stops on it;
// - the first Down in a list with nothing selected selects its first row;
// - a window starts with the focus on its first control, and a button
//   pressed with Space or Enter has the focus again after its action (a
//   mouse click leaves it in the focus sink).
class QApplication;
class QWidget;

namespace app::shell {

void installKeyboardConventions(QApplication& application);

/// Counts window as starting again: the next time it parks the focus in its
/// sink, the focus goes to its first control. For a window whose activation
/// runs after it has first taken the focus.
void restartFocus(QWidget& window);

/// Keeps a button that only parks the focus, or lies outside the visible
/// area, out of the Tab order; setFocus() still reaches it.
void keepOutOfTabOrder(QWidget& widget);

} // namespace app::shell
