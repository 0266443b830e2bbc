// The smallest Qt Widgets program that shows what the game's first frame shows at its heaviest:
// one embedded 512 x 345 JPEG in a label with a 2-pixel sunken frame, and one button, in a
// 521 x 525 window. What it does at its first frame is linked beside it: the desktop's start-up
// programs end there (exit_at_first_frame.cpp), the page's tells the page (web/first_frame.cpp).
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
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
