// Where the keyboard focus may go in a window: which controls hold it, the order Tab visits
// them in, where it lands when a program names a control that cannot hold it, and which
// control a caption's "&" letter stands for. The default window procedure, the accept loop
// and the displays all decide by these rules, so the focus behaves the same everywhere.
//
// Pure functions of the window's current state; thread-safe as Window is.
#ifndef RUNTIME_WINDOW_TAB_CHAIN_H_
#define RUNTIME_WINDOW_TAB_CHAIN_H_

#include <string_view>
#include <vector>

#include "runtime/window/window.h"

namespace rt {

// Whether neither control `feq`, anything that holds it, nor the window is disabled.
bool IsEnabled(const Window& w, int feq);

// Whether control `feq` can hold the focus now: a control the user works with (entry, text,
// spin box, combo, list, drop list, button, check box, radio, sheet, custom control) that is
// visible (so on its sheet's shown tab) and enabled, as is everything that holds it and the
// window.
bool CanHoldFocus(const Window& w, int feq);

// The window's controls in tab order: its tab chain, then any control missing from it in
// field-equate order.
std::vector<int> TabOrder(const Window& w);

// The radios of option group `option`, in field-equate order (whether they can hold the focus
// or not).
std::vector<int> RadiosOf(const Window& w, int option);

// The tab stops: the controls Tab visits, in tab order. A stop can hold the focus and is not
// marked Skip; the radios of one option group are one stop, the chosen radio (else the first
// radio that can hold the focus), at the place of the group's first radio.
std::vector<int> TabStops(const Window& w);

// The stop Tab (Shift+Tab when `backwards`) moves the focus to from control `from`, wrapping
// at the ends. `from` need not be a stop (a panel the program selected, a radio of a group):
// the search starts at its place in tab order and never lands on its own option group. From 0
// (no focus) the first stop (the last when backwards). 0 when the window has no stop.
int NextTabStop(const Window& w, int from, bool backwards);

// Where the focus goes when the program names control `feq`: `feq` itself when it can hold
// the focus; for an option group its chosen radio, else its first radio that can hold it;
// for any other control the next stop after it (a prompt hands the focus to the control it
// labels). 0 when there is none.
int FocusTargetFor(const Window& w, int feq);

// The letter marked by a single "&" in `text` ("&Select" -> 'S'), upper-cased; 0 when there
// is none ("&&" is a literal ampersand).
char MnemonicOf(std::string_view text);

// The first control in tab order whose text marks `letter` (case ignored) and that is visible
// and enabled; 0 when none. Menu items are not controls here (their bars navigate by
// themselves).
int MnemonicControl(const Window& w, char letter);

// The sheet that Ctrl+Tab turns: the sheet holding control `feq`, or `feq` itself when it is
// one; else the window's first visible, enabled sheet in tab order. 0 when none.
int SheetFor(const Window& w, int feq);

// The number of tabs of sheet `sheet`.
int TabCount(const Window& w, int sheet);

}  // namespace rt

#endif  // RUNTIME_WINDOW_TAB_CHAIN_H_
