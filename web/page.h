#pragma once

// What a program in a page tells the page around it: DOM events on its window, and the texts that
// its windows show.
class QWidget;

namespace web {

// Dispatches an Event of that type on the page's window.
void tellPage(const char* type);

// Tells the page "tavirna-first-frame" once the first window shown has its first frame painted,
// for the page to time its start-up and for a test to know when to look.
void announceFirstFrame();

// Keeps window.tavirnaShown up to date with what the program's windows show as text, after every
// paint, show, hide, focus and activation: for each visible window, its class and title, whether
// it is active and the object name of its focus widget, and the object name and text of each of
// its visible labels and buttons; a test in the browser reads captions, the score and the
// dialogs there. And window.tavirnaAccessible: what a screen reader is told of each window on the
// desktop (window/accessibility.cpp), as a tree of roles, names, descriptions, values and
// states, which the page mirrors for the browser's accessibility tree, since Qt 6.4 gives a page
// none. Both are pushed rather than asked for, as the page cannot call into the program while a
// dialog waits; the page is told "tavirna-shown" after each push. A button's mirror, activated
// by a screen reader, clicks the button through the module's tavirnaPress(id).
void publishShownTexts();

// Scales the program so that WINDOW fills the canvas, whatever size the page gives the canvas, and
// again whenever the page changes it (the window then repainted whole): drawn at the browser's
// pixel ratio times that scale, sharp, with the window's own layout in its own logical pixels.
void fitWindowToCanvas(QWidget& window);

// Marks NAME on the page's performance timeline (performance.mark), where a trace or a benchmark
// reads how long each stage of the start-up took. The start-up cannot be split into tasks of its
// own by waiting in it (Asyncify): Qt's loop, once resumed there, ends its first run by throwing
// to the browser, which then finds no caller of main() left to take it.
void markOnPage(const char* name);

// Gives the keyboard back to the window under a dialog once the dialog closes. The page's Qt
// leaves no window active then, so that keys went nowhere until a click activated one again;
// on a desktop the window manager does this.
void keepKeyboardInWindow();

} // namespace web
