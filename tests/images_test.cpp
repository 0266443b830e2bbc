// The pictures and the icon that the program carries.
#include "board/images.h"
#include "embedded.h"
#include "files/round.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <set>
#include <tuple>

namespace {

// Both figures are averages over the pixels, so pictures of different sizes, such as a small file
// and its double-sized one, can be compared directly.
struct Look {
    double ink; // how far from white, 0 (white) to 1 (black), on average
    double coloured; // the share of pixels with a clear colour
};

// An image that failed to load has no pixels, so both figures become 0 / 0, not a number.
// Comparisons with that are false, so a check of the form "less than" or "more than" fails rather
// than passes.
Look lookOf(const QImage& image)
{
    // The loop reads each scan line as QRgb values, which holds only for a 32-bit format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double ink = 0;
    qint64 coloured = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // White adds 0 and black 1; pure red adds 1 - 255 / 765, about 0.67.
            ink += 1 - (r + g + b) / (3 * 255.0);
            // The spread between the strongest and the weakest channel tells colour from grey:
            // (200, 190, 180) has 20 and counts, (200, 190, 184) has 16 and does not.
            coloured += std::max({ r, g, b }) - std::min({ r, g, b }) > 16;
        }
    }
    const double pixels = double(rgb.width()) * rgb.height();
    return { ink / pixels, coloured / pixels };
}

} // namespace

// Qt Test runs the private slots as tests; one whose name ends in _data fills the table of rows
// for the test of the same name, which then runs once for each row.
class ImagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picturesAreJpegsOfOneSize();
    void eachLargePictureIsItsSmallOne();
    void eachPictureIsFainterThanTheOneBelowIt();
    void iconHoldsThreeImagesOfTheClassicSizesAndColours();
    void coversAreTheGamesFadesOfThePhotograph_data();
    void coversAreTheGamesFadesOfThePhotograph();
    void aPhotographOfAnyShapeIsShownWholeOnWhite_data();
    void aPhotographOfAnyShapeIsShownWholeOnWhite();
};

void ImagesTest::picturesAreJpegsOfOneSize()
{
    for (const EmbeddedImage& embedded : embeddedImages) {
        for (const qreal ratio : { 1, 2 }) {
            QImageReader reader(embedded.forRatio(ratio));
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.size(), QSize(512, 345) * ratio);
            // Format and size can be right in a file whose coded data is damaged, so the picture
            // is decoded too.
            QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
        }
    }
}

void ImagesTest::eachLargePictureIsItsSmallOne()
{
    for (const EmbeddedImage& embedded : embeddedImages) {
        const Look small = lookOf(QImage(embedded.small));
        const Look large = lookOf(QImage(embedded.large));
        // A tenth of the small picture's ink is allowed, plus a fixed 0.002 for pictures that are
        // almost white: at an ink of 0.02 the limit is 0.004.
        QVERIFY2(std::abs(large.ink - small.ink) < 0.1 * small.ink + 0.002,
            qPrintable(QStringLiteral("%1: %2 against %3")
                           .arg(embedded.picture)
                           .arg(large.ink)
                           .arg(small.ink)));
        // The aspect ratio is ignored so that the result is exactly 512 x 345 and every pixel has
        // its counterpart in the small picture.
        const QImage halved = QImage(embedded.large)
                                  .scaled(512, 345, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        const QImage original = QImage(embedded.small).convertToFormat(QImage::Format_RGB32);
        double difference = 0;
        for (int y = 0; y < 345; ++y)
            for (int x = 0; x < 512; ++x)
                difference += std::abs(qGray(halved.pixel(x, y)) - qGray(original.pixel(x, y)));
        // Two different pictures may have the same ink, so the grey values are also compared place
        // by place: on average they may differ by less than 12 of 255.
        QVERIFY2(
            difference / (512 * 345) < 12, qPrintable(QString::number(difference / (512 * 345))));
    }
}

void ImagesTest::eachPictureIsFainterThanTheOneBelowIt()
{
    std::array<Look, 4> looks;
    for (std::size_t i = 0; i < looks.size(); ++i)
        looks[i] = lookOf(QImage(embeddedImages[i].small));

    // Index 0 is the photograph and 3 the top cover. Each must have less than 80% of the ink of
    // the one before it: above 0.40, less than 0.32.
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
    // Of the 512 x 345 pixels, 0.002 is about 353.
    QVERIFY2(looks[3].coloured > 0.002, qPrintable(QString::number(looks[3].coloured)));
}

void ImagesTest::iconHoldsThreeImagesOfTheClassicSizesAndColours()
{
    QFile file(QStringLiteral(":/board/images/tavirna.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    const auto word
        = [&](qsizetype at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto byte = [&](qsizetype at) { return quint8(ico.at(at)); };

    // The header takes 6 bytes and each directory entry 16. This comes before the entries are
    // read, since word does not check its offset.
    QVERIFY(ico.size() >= 6 + 3 * 16);
    QCOMPARE(word(0), 0); // reserved
    QCOMPARE(word(2), 1); // an icon, not a cursor
    QCOMPARE(word(4), 3);

    // Width, height, colours and bits per pixel of each directory entry.
    std::multiset<std::tuple<int, int, int, int>> entries;
    // The entries start at bytes 6, 22 and 38. A multiset leaves their order in the file free but
    // still counts equal ones.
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

    // The directory only claims its sizes; here Qt decodes each image, and the sizes are those of
    // the pixels.
    QImageReader reader(QStringLiteral(":/board/images/tavirna.ico"));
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

void ImagesTest::coversAreTheGamesFadesOfThePhotograph_data()
{
    QTest::addColumn<QString>("photograph");
    QTest::addColumn<rules::Layer>("layer");
    QTest::addColumn<QString>("cover");

    // The number is the cover's index in embeddedImages, where 0 is the photograph itself.
    const std::pair<rules::Layer, int> covers[] = { { rules::Layer::Picture2, 1 },
        { rules::Layer::Picture3, 2 }, { rules::Layer::Picture4, 3 } };
    for (const bool large : { false, true })
        for (const auto& [layer, i] : covers) {
            const EmbeddedImage& cover = embeddedImages[i];
            // A large cover is compared with one made from the large photograph, a small one from
            // the small, so the sizes agree.
            QTest::addRow("%s%s", qPrintable(cover.picture), large ? "@2x" : "")
                << (large ? embeddedImages[0].large : embeddedImages[0].small) << layer
                << (large ? cover.large : cover.small);
        }
}

void ImagesTest::coversAreTheGamesFadesOfThePhotograph()
{
    QFETCH(QString, photograph);
    QFETCH(rules::Layer, layer);
    QFETCH(QString, cover);

    // The cover is made anew by the game's own code, so a change to the fades without new cover
    // files, or the reverse, shows here.
    const QImage made = board::layerImageFrom(QImage(photograph), layer);
    const QImage committed = QImage(cover).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(made.size(), committed.size());
    // What JPEG at quality 90 leaves of the same image: a channel a few steps off on average,
    // and no pixel far off but at sharp edges.
    double difference = 0;
    qint64 farOff = 0;
    for (int y = 0; y < made.height(); ++y)
        for (int x = 0; x < made.width(); ++x) {
            const QRgb a = made.pixel(x, y), b = committed.pixel(x, y);
            // The worst of the three channels counts, so that a shift in one is not thinned out by
            // the others: (200, 100, 50) against (203, 100, 40) gives 10.
            const int most = std::max({ std::abs(qRed(a) - qRed(b)),
                std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
            difference += most;
            farOff += most > 24;
        }
    const double pixels = double(made.width()) * made.height();
    QVERIFY2(difference / pixels < 4, qPrintable(QString::number(difference / pixels)));
    // The average alone would hide a small spoilt area: 2% of the pixels off by 100 add only 2 to
    // it, but exceed this limit of 1%.
    QVERIFY2(farOff / pixels < 0.01, qPrintable(QString::number(farOff / pixels)));
}

void ImagesTest::aPhotographOfAnyShapeIsShownWholeOnWhite_data()
{
    QTest::addColumn<QSize>("photograph");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("shownAt"); // in the picture's own pixels

    // 1600 x 400 fits 512 x 345 at a scale of 0.32, as 512 x 128, which leaves 217 rows to share
    // above and below.
    QTest::newRow("wide, ratio 1") << QSize(1600, 400) << 1.0 << QRect(0, 108, 512, 128);
    QTest::newRow("wide, ratio 2") << QSize(1600, 400) << 2.0 << QRect(0, 217, 1024, 256);
    QTest::newRow("tall, ratio 1") << QSize(300, 900) << 1.0 << QRect(199, 0, 115, 345);
    // The picture is 768 x 518 pixels here, 517.5 rounded up. The small square is enlarged to the
    // full height, with (768 - 518) / 2 = 125 columns on its left.
    QTest::newRow("small, ratio 1.5") << QSize(64, 64) << 1.5 << QRect(125, 0, 518, 518);
}

void ImagesTest::aPhotographOfAnyShapeIsShownWholeOnWhite()
{
    QFETCH(QSize, photograph);
    QFETCH(qreal, ratio);
    QFETCH(QRect, shownAt);

    QImage photo(photograph, QImage::Format_RGB32);
    photo.fill(Qt::black);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("photo.png"));
    QVERIFY(photo.save(file));
    const auto read = files::readPhoto(file);
    QVERIFY(read.index() == 0);
    const files::Photo& checked = std::get<files::Photo>(read);
    const QImage forRatio1 = files::decodePhoto(checked, 1, nullptr);
    // Decoding shrinks a photograph to fit but never enlarges it: 1600 x 400 becomes 512 x 128,
    // while 64 x 64 stays as it is.
    QCOMPARE(
        forRatio1.size(), photograph.scaled(512, 345, Qt::KeepAspectRatio).boundedTo(photograph));
    const auto pixmap
        = board::photographImages(checked, forRatio1)(rules::Layer::Picture1, ratio);
    QVERIFY(pixmap);
    QCOMPARE(pixmap->devicePixelRatio(), ratio);
    // Rounding is needed at ratio 1.5, where 518 / 1.5 is 345.33.
    QCOMPARE(pixmap->deviceIndependentSize().toSize(), QSize(512, 345));
    const QImage shown = pixmap->toImage();
    QCOMPARE(shown.size(), (QSizeF(512, 345) * ratio).toSize());
    // Black inside the photograph's rectangle, white around it, give or take the edge pixel.
    const QRect inside = shownAt.adjusted(1, 1, -1, -1);
    // For the first row these points are (1, 109), (510, 234) and the middle between them.
    for (const QPoint at : { inside.topLeft(), inside.bottomRight(), inside.center() })
        QCOMPARE(shown.pixel(at), qRgb(0, 0, 0));
    const QRect outside = shownAt.adjusted(-2, -2, 2, 2);
    for (const QPoint at : { outside.topLeft(), outside.bottomRight() })
        if (shown.rect().contains(at))
            QCOMPARE(shown.pixel(at), qRgb(255, 255, 255));
}

// The macro writes a main that creates the application object before the tests run; QPixmap needs
// one.
QTEST_MAIN(ImagesTest)
#include "images_test.moc"
