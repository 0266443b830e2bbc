// The smallest Qt Widgets page that shows what the game's first frame shows at its heaviest: one
// embedded 512 x 345 JPEG in a label with a 2-pixel sunken frame, and one button, in a 521 x 525
// window. It tells its page of its first frame as the game does.
#include "web/page.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    web::announceFirstFrame();
    QWidget window;
    window.resize(521, 525);

    QLabel picture(&window);
    picture.setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picture.setPixmap(QPixmap(QStringLiteral(":/bench/picture4.jpg")));
    picture.setGeometry(7, 7, 516, 349);

    QPushButton button(QStringLiteral("Tavirna melskost"), &window);
    button.setGeometry(312, 360, 185, 65);

    window.show();
    return QApplication::exec();
}
