#pragma once

// A quiz night's board as the tests play it, as the host would at the keyboard.

#include "app/nightwindow.h"
#include "board/form1.h"
#include "player.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

// The button of the turn's board named name ("Command1", the guess; "Command4", question 1, ...).
inline QPushButton* button(const app::NightWindow& night, const char* name)
{
    return night.board()->findChild<QPushButton*>(QString::fromUtf8(name));
}

// Answers the prompt that the click opens with what the player types.
inline void answer(QPushButton* button, const QString& typed)
{
    const ModalAnswer<QInputDialog> prompt([&](QInputDialog& dialog) {
        typeText(dialog.focusWidget(), typed);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

// Guesses right and returns the message's text, once the message is closed.
inline QString guessRight(app::NightWindow& night, const QString& typed)
{
    QString shown;
    const ModalAnswer<QMessageBox> confirmed([&](QMessageBox& box) {
        shown = box.text();
        QTest::mouseClick(buttonNamed(box, QStringLiteral("U redu")), Qt::LeftButton);
    });
    answer(button(night, "Command1"), typed);
    return shown;
}
