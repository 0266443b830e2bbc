// The pictures and the icon that the program carries.
#include "embedded.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>
#include <set>
#include <tuple>

namespace {

struct Look {
    double ink; // how far from white, 0 (white) to 1 (black), on average
    double coloured; // the share of pixels with a clear colour
};

Look lookOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double ink = 0;
    qint64 coloured = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            ink += 1 - (r + g + b) / (3 * 255.0);
            coloured += std::max({ r, g, b }) - std::min({ r, g, b }) > 16;
        }
    }
    const double pixels = double(rgb.width()) * rgb.height();
    return { ink / pixels, coloured / pixels };
}

} // namespace

class ImagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picturesAreJpegsOfOneSize();
    void eachLargePictureIsItsSmallOne();
    void eachPictureIsFainterThanTheOneBelowIt();
    void iconHoldsThreeImagesOfTheClassicSizesAndColours();
};

void ImagesTest::picturesAreJpegsOfOneSize()
{
    for (const EmbeddedImage& embedded : embeddedImages) {
        for (const qreal ratio : { 1, 2 }) {
            QImageReader reader(embedded.forRatio(ratio));
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.size(), QSize(512, 345) * ratio);
            QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
        }
    }
}

void ImagesTest::eachLargePictureIsItsSmallOne()
{
    for (const EmbeddedImage& embedded : embeddedImages) {
        const Look small = lookOf(QImage(embedded.small));
        const Look large = lookOf(QImage(embedded.large));
        QVERIFY2(std::abs(large.ink - small.ink) < 0.1 * small.ink + 0.002,
            qPrintable(QStringLiteral("%1: %2 against %3")
                           .arg(embedded.picture)
                           .arg(large.ink)
                           .arg(small.ink)));
        const QImage halved = QImage(embedded.large)
                                  .scaled(512, 345, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        const QImage original = QImage(embedded.small).convertToFormat(QImage::Format_RGB32);
        double difference = 0;
        for (int y = 0; y < 345; ++y)
            for (int x = 0; x < 512; ++x)
                difference += std::abs(qGray(halved.pixel(x, y)) - qGray(original.pixel(x, y)));
        QVERIFY2(
            difference / (512 * 345) < 12, qPrintable(QString::number(difference / (512 * 345))));
    }
}

void ImagesTest::eachPictureIsFainterThanTheOneBelowIt()
{
    std::array<Look, 4> looks;
    for (std::size_t i = 0; i < looks.size(); ++i)
        looks[i] = lookOf(QImage(embeddedImages[i].small));

    for (std::size_t i = 1; i < looks.size(); ++i)
        QVERIFY2(looks[i].ink < 0.8 * looks[i - 1].ink,
            qPrintable(QStringLiteral("picture %1: %2, picture %3: %4")
                           .arg(i + 1)
                           .arg(looks[i].ink)
                           .arg(i)
                           .arg(looks[i - 1].ink)));
    QVERIFY2(looks[0].ink > 0.3, "the full photograph is not in full colour");
    // The top cover is almost white, yet some colour of the outlines shows.
    QVERIFY2(looks[3].ink < 0.03, qPrintable(QString::number(looks[3].ink)));
    QVERIFY2(looks[3].coloured > 0.002, qPrintable(QString::number(looks[3].coloured)));
}

void ImagesTest::iconHoldsThreeImagesOfTheClassicSizesAndColours()
{
    QFile file(QStringLiteral(":/window/images/tavirna.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    const auto word
        = [&](qsizetype at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto byte = [&](qsizetype at) { return quint8(ico.at(at)); };

    QVERIFY(ico.size() >= 6 + 3 * 16);
    QCOMPARE(word(0), 0); // reserved
    QCOMPARE(word(2), 1); // an icon, not a cursor
    QCOMPARE(word(4), 3);

    // Width, height, colours and bits per pixel of each directory entry.
    std::multiset<std::tuple<int, int, int, int>> entries;
    for (int i = 0; i < 3; ++i) {
        const qsizetype entry = 6 + i * 16;
        entries.insert({ byte(entry), byte(entry + 1), byte(entry + 2), word(entry + 6) });
    }
    const std::multiset<std::tuple<int, int, int, int>> expected {
        { 32, 32, 2, 1 },
        { 32, 32, 16, 4 },
        { 16, 16, 16, 4 },
    };
    QCOMPARE(entries, expected);

    QImageReader reader(QStringLiteral(":/window/images/tavirna.ico"));
    QCOMPARE(reader.imageCount(), 3);
    std::multiset<std::pair<int, int>> sizes;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        sizes.insert({ image.width(), image.height() });
    }
    QCOMPARE(sizes, (std::multiset<std::pair<int, int>> { { 32, 32 }, { 32, 32 }, { 16, 16 } }));
}

QTEST_MAIN(ImagesTest)
#include "images_test.moc"
