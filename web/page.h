#pragma once

// What a program in a page tells the page around it: DOM events on its window, and the texts that
// its windows show.
namespace web {

// Dispatches an Event of that type on the page's window.
void tellPage(const char* type);

// Tells the page "tavirna-first-frame" once the first window shown has its first frame painted,
// for the page to time its start-up and for a test to know when to look.
void announceFirstFrame();

// Keeps window.tavirnaShown up to date with what the program's windows show as text, after every
// paint, show and hide: for each visible window, its class and title and the object name and text
// of each of its visible labels and buttons. Qt 6.4 gives a page no accessibility tree, so this is
// how a test in the browser reads captions, the score and the dialogs. It is pushed rather than
// asked for, since the page cannot call into the program while a dialog waits.
void publishShownTexts();

} // namespace web
