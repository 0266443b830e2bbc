#include "window/start.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const auto form = window::openForm1();
    if (!form)
        return EXIT_FAILURE;
    return QApplication::exec();
}
