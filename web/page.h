#pragma once

// What a program in a page tells the page around it, as DOM events on its window. The module
// also has tavirnaShownTexts(), the texts that the windows show, for the page's test.
namespace web {

// Dispatches an Event of that type on the page's window.
void tellPage(const char* type);

// Tells the page "tavirna-first-frame" once the first window shown has its first frame painted,
// for the page to time its start-up and for a test to know when to look.
void announceFirstFrame();

} // namespace web
