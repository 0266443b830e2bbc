#pragma once

#include <string>
#include <string_view>

namespace rules {

// What the rules ask of the program around them: the two dialogs and program end. The window's
// toolkit provides the real ones; the tests script them.
class Services {
public:
    virtual ~Services() = default;

    // Shows a modal dialog with the title, the prompt and an empty one-line field, and returns
    // once it has closed: the typed text on confirmation, in Unicode's composed normal form (NFC)
    // where the toolkit has its tables, the empty text on cancellation. Also
    // the empty text when the window it was opened from has gone away meanwhile, so that no
    // rule, none of which accepts the empty text, goes on to touch a board that no longer exists.
    virtual std::u16string prompt(std::u16string_view prompt, std::u16string_view title) = 0;

    // Shows a modal dialog with the title, the message and an OK button alone, and returns once
    // it has closed.
    virtual void showMessage(std::u16string_view message, std::u16string_view title) = 0;

    // Ends the program with status 0: no further event reaches it. The caller does nothing
    // after this call.
    virtual void endProgram() = 0;

protected:
    Services() = default;
    Services(const Services&) = default;
    Services& operator=(const Services&) = default;
};

} // namespace rules
