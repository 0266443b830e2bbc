// Makes the built-in covers from the built-in photograph, with the game's own fades:
//   make_covers FOLDER     reads picture1.jpg and picture1@2x.jpg there, writes picture2 to 4
// Run by make-images.sh; the output is committed, so a build never runs it.
#include "board/images.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make_covers FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const QString& scale : { QString(), QStringLiteral("@2x") }) {
        const QString source
            = folder + QStringLiteral("/picture1") + scale + QStringLiteral(".jpg");
        const QImage photo(source);
        if (photo.isNull()) {
            std::fprintf(stderr, "make_covers: cannot read %s\n", qUtf8Printable(source));
            return 1;
        }
        for (const auto& [layer, name] : { std::pair(rules::Layer::Picture2, "picture2"),
                 std::pair(rules::Layer::Picture3, "picture3"),
                 std::pair(rules::Layer::Picture4, "picture4") }) {
            QImageWriter writer(
                folder + u'/' + QLatin1String(name) + scale + QStringLiteral(".jpg"));
            writer.setQuality(90);
            writer.setOptimizedWrite(true);
            if (!writer.write(board::layerImageFrom(photo, layer))) {
                std::fprintf(stderr, "make_covers: %s\n", qUtf8Printable(writer.errorString()));
                return 1;
            }
        }
    }
    return 0;
}
