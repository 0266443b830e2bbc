// Writes the four pictures that the game shows for a round at device pixel ratio 1, as
// picture1.png to picture4.png in a folder, so that a test can compare them with a screenshot.
//   round_layers ROUND.tavirna FOLDER
#include "board/images.h"
#include "files/round.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    const QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: round_layers ROUND.tavirna FOLDER\n", stderr);
        return 2;
    }
    auto opened = files::openRound(QString::fromLocal8Bit(argv[1]));
    if (const auto* error = std::get_if<QString>(&opened)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(*error));
        return 1;
    }
    auto& round = std::get<files::OpenedRound>(opened);
    const auto images = board::photographImages(round.photo, round.fittingRatio1);
    for (const rules::Layer layer : { rules::Layer::Picture1, rules::Layer::Picture2,
             rules::Layer::Picture3, rules::Layer::Picture4 }) {
        const QString file
            = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/picture%1.png").arg(int(layer));
        if (!images(layer, 1)->save(file))
            return 1;
    }
    return 0;
}
