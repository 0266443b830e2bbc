#pragma once

#include "rules/services.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// The dialogs and program end, with Qt Widgets. Cheap to make: a rule's caller makes one for the
// window the rule was started from, on its own stack, so that it outlives the window should the
// window go away while a dialog is open.
class QtServices final : public rules::Services {
public:
    // window must not be null; the dialogs are modal, with window as their parent.
    explicit QtServices(QWidget* window);

    std::u16string prompt(std::u16string_view prompt, std::u16string_view title) override;
    void showMessage(std::u16string_view message, std::u16string_view title) override;
    void endProgram() override;

private:
    QPointer<QWidget> window_;
};

// What endProgram does, for the whole process: QCoreApplication::exit(0) unless a start-up has
// put another in place. A program that cannot end where it runs (in a browser page, whose tab
// stays open) tells its host instead. Null puts the default back.
using ProgramEnd = void (*)();
void setProgramEnd(ProgramEnd end);

} // namespace platform
