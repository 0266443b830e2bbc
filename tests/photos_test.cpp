// Photos as phones and cameras give them, taken into the editor with real events: a WebP, a HEIC
// and a 50-megapixel JPEG with a phone's Exif orientation, each framed by keys, saved, read back by
// the game's own --check and played; the frame by mouse and what a screen reader hears of it; a
// photo smaller than the board told of and still used; and a photo refused, which keeps the one
// already chosen. The photos are made by the test: WebP by Qt's image-formats plugin, HEIC by
// libheif's heif-enc, the large JPEG by cjpeg, fed row by row so that its pixels are never whole
// in memory here.
#include "app/editor.h"
#include "app/photochoice.h"
#include "board/form1.h"
#include "board/images.h"
#include "commandline/commandline.h"
#include "files/round.h"
#include "hostile.h"
#include "player.h"

#include <QAccessible>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImageWriter>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

namespace {

// A picture of two colours, split across (left, right) or down (top, bottom) in the middle.
QImage halves(QSize size, QColor first, QColor second, Qt::Orientation split)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(first);
    QPainter painter(&image);
    if (split == Qt::Horizontal)
        painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), second);
    else
        painter.fillRect(QRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2), second);
    return image;
}

// Runs a tool of the test's packages, its input given, and fails where it fails.
void run(const QString& program, const QStringList& arguments, const QString& output = {})
{
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(120000), qPrintable(program));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
        qPrintable(program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError())));
}

QString webp(const QString& folder)
{
    // Red on the left, blue on the right: framed at its right, the board is all blue.
    const QString path = folder + QStringLiteral("/telefon.webp");
    QImageWriter writer(path, "webp");
    writer.setQuality(90);
    if (!writer.write(halves({ 1600, 900 }, Qt::red, Qt::blue, Qt::Horizontal)))
        qWarning() << "WebP:" << writer.errorString();
    return path;
}

QString heic(const QString& folder)
{
    // A phone held upright: green above, blue below.
    const QString png = folder + QStringLiteral("/izvor.png");
    halves({ 1200, 1600 }, Qt::green, Qt::blue, Qt::Vertical).save(png);
    const QString path = folder + QStringLiteral("/IMG_0001.HEIC");
    run(QStringLiteral("heif-enc"), { QStringLiteral("-q"), QStringLiteral("80"), QStringLiteral("-o"), path, png });
    return path;
}

// A 50-megapixel camera's 8688 x 5792, red above and blue below as stored, with the Exif
// orientation of a camera turned to the right: upright it is 5792 x 8688, blue on the left.
QString camera(const QString& folder)
{
    const QSize size(8688, 5792);
    const QString plain = folder + QStringLiteral("/plain.jpg");
    QProcess cjpeg;
    cjpeg.setStandardOutputFile(plain);
    cjpeg.start(QStringLiteral("cjpeg"), { QStringLiteral("-quality"), QStringLiteral("85") });
    if (!cjpeg.waitForStarted())
        return {};
    cjpeg.write(QStringLiteral("P6\n%1 %2\n255\n").arg(size.width()).arg(size.height()).toLatin1());
    for (const char* colour : { "\xFF\x00\x00", "\x00\x00\xFF" }) {
        QByteArray row;
        for (int x = 0; x < size.width(); ++x)
            row.append(colour, 3);
        for (int y = 0; y < size.height() / 2; ++y) {
            cjpeg.write(row);
            cjpeg.waitForBytesWritten(-1);
        }
    }
    cjpeg.closeWriteChannel();
    if (!cjpeg.waitForFinished(120000) || cjpeg.exitCode() != 0)
        return {};
    QFile file(plain);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString path = folder + QStringLiteral("/DSC_5000.JPG");
    write(path, hostile::withOrientation(file.readAll(), 6));
    return path;
}

bool blue(QColor colour) { return colour.blue() > 160 && colour.red() < 90 && colour.green() < 90; }

// The stored photo's size that the game's --check reads, from its words.
QSize checkedSize(const QString& bundle)
{
    QProcess game;
    game.start(QStringLiteral(TAVIRNA_GAME), { QStringLiteral("--check"), bundle });
    if (!game.waitForFinished(60000) || game.exitCode() != 0) {
        qWarning() << game.readAllStandardError();
        return {};
    }
    const auto match = QRegularExpression(QStringLiteral("slika (\\d+) x (\\d+),")).match(QString::fromUtf8(game.readAllStandardOutput()));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

// Keys pressed on the frame: a key and whether Shift is held, so many times.
struct Keys {
    Qt::Key key;
    bool shift;
    int times;
};
using KeyList = QList<Keys>;
using Fixture = std::function<QString(const QString&)>;

} // namespace

Q_DECLARE_METATYPE(Fixture)
Q_DECLARE_METATYPE(KeyList)

class PhotosTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        folder.emplace();
        QVERIFY(folder->isValid());
        editor = std::make_unique<app::Editor>();
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }
    void cleanup() { editor.reset(); }

    void photoFramedSavedCheckedAndPlayed_data();
    void photoFramedSavedCheckedAndPlayed();
    void frameByMouseAndScreenReader();
    void smallPhotoToldAndUsed_data();
    void smallPhotoToldAndUsed();
    void refusedPhotoKeepsTheChosenOne_data();
    void refusedPhotoKeepsTheChosenOne();
    void editStartsFromAPhoto();

private:
    template <typename T> T* child(const char* name) const { return editor->findChild<T*>(QString::fromUtf8(name)); }
    QString photoWords() const { return child<QLabel>("photoProblem")->text(); }
    void fillTexts()
    {
        const auto set = [this](const QString& name, const QString& text) {
            QWidget* edit = editor->findChild<QWidget*>(name);
            if (auto* line = qobject_cast<QLineEdit*>(edit))
                line->setText(text);
            else
                static_cast<QPlainTextEdit*>(edit)->setPlainText(text);
        };
        set(QStringLiteral("guessPrompt"), QStringLiteral("Sta je na slici?"));
        set(QStringLiteral("guessAnswers"), QStringLiteral("more"));
        for (int i = 1; i <= 3; ++i) {
            set(QStringLiteral("question%1Prompt").arg(i), QStringLiteral("Pitanje %1?").arg(i));
            set(QStringLiteral("question%1Answers").arg(i), QStringLiteral("odgovor"));
        }
    }
    // The frame's dialog, opened by its button and answered.
    void frame(const std::function<void(QDialog&, QWidget&)>& answer)
    {
        const ModalAnswer<QDialog> framed([&](QDialog& dialog) {
            auto* view = dialog.findChild<QWidget*>(QStringLiteral("photoFrame"));
            QVERIFY(view);
            answer(dialog, *view);
        });
        QTest::mouseClick(child<QPushButton>("frameButton"), Qt::LeftButton);
    }
    QString frameStatus(const QDialog& dialog) const
    {
        return dialog.findChild<QLabel*>(QStringLiteral("frameStatus"))->text();
    }

    std::optional<QTemporaryDir> folder;
    std::unique_ptr<app::Editor> editor;
};

void PhotosTest::photoFramedSavedCheckedAndPlayed_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<QSize>("stored");

    // Made five times smaller (1336 wide at first, a tenth less a time) and moved to the right edge.
    QTest::newRow("WebP, made smaller by minus") << Fixture(webp) << QSize(1600, 900)
                                                << KeyList { { Qt::Key_Minus, false, 5 }, { Qt::Key_Right, false, 10 } }
                                                << QSize(791, 533);
    // Made smaller twice with Shift and Down, and moved down to the blue.
    QTest::newRow("HEIC, made smaller by Shift with the arrows") << Fixture(heic) << QSize(1200, 1600)
                                                                << KeyList { { Qt::Key_Down, true, 2 }, { Qt::Key_Down, false, 12 } }
                                                                << QSize(972, 655);
    // Upright, the frame is its whole width, 5792; made larger by plus it cannot be, and moved to
    // the top it still shows blue on the left. Stored at 2048 on its long side.
    QTest::newRow("50-megapixel JPEG turned by Exif") << Fixture(camera) << QSize(5792, 8688)
                                                     << KeyList { { Qt::Key_Plus, false, 3 }, { Qt::Key_Up, false, 12 } }
                                                     << QSize(2048, 1380);
}

void PhotosTest::photoFramedSavedCheckedAndPlayed()
{
    QFETCH(Fixture, fixture);
    QFETCH(QSize, source);
    QFETCH(KeyList, keys);
    QFETCH(QSize, stored);
    const QString path = fixture(folder->path());
    QVERIFY(!path.isEmpty() && QFile::exists(path));
    QVERIFY2(editor->choosePhoto(path), qPrintable(photoWords()));
    const QString size = QStringLiteral("%1 x %2 piksela").arg(source.width()).arg(source.height());
    QVERIFY2(photoWords().startsWith(QFileInfo(path).fileName() + QStringLiteral(" (") + size + u')'), qPrintable(photoWords()));

    frame([&](QDialog& dialog, QWidget& view) {
        QTRY_VERIFY(view.hasFocus());
        for (const Keys& pressed : keys) {
            for (int i = 0; i < pressed.times; ++i)
                QTest::keyClick(&view, pressed.key, pressed.shift ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QVERIFY(frameStatus(dialog).startsWith(QStringLiteral("Deo slike: ")));
        QTest::keyClick(&view, Qt::Key_Return);
    });
    fillTexts();
    const QString bundle = folder->filePath(QStringLiteral("runda.tavirna-paket"));
    QVERIFY(editor->saveTo(bundle));
    QCOMPARE(checkedSize(bundle), stored);

    // Played from the file as saved: the board's photo is the part framed, and a guess wins.
    const auto opened = files::openRound(bundle);
    QVERIFY(opened.index() == 0);
    const auto& round = std::get<files::OpenedRound>(opened);
    QCOMPARE(round.photo.format, QByteArray("jpeg"));
    const QImage& fitted = round.fittingRatio1;
    QVERIFY(blue(fitted.pixelColor(fitted.width() / 4, fitted.height() / 2)));
    QCOMPARE(blue(fitted.pixelColor(fitted.width() * 3 / 4, fitted.height() / 2)), stored != QSize(2048, 1380));
    auto form = board::openForm1(round.file->round(), board::photographImages(round.photo, round.fittingRatio1),
        [](QWidget& window) { window.close(); });
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QString said;
    const ModalAnswer<QInputDialog> guessed([](QInputDialog& dialog) {
        typeText(dialog.focusWidget(), QStringLiteral("more"));
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    const ModalAnswer<QMessageBox> confirmed([&](QMessageBox& box) {
        said = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    form->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QCOMPARE(said, QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
}

void PhotosTest::frameByMouseAndScreenReader()
{
    const QString path = folder->filePath(QStringLiteral("panorama.png"));
    QVERIFY(halves({ 3000, 600 }, Qt::red, Qt::blue, Qt::Horizontal).save(path));
    QVERIFY(editor->choosePhoto(path));
    // A panorama is framed in its middle at the board's shape, its full height.
    QVERIFY2(photoWords().contains(QStringLiteral("na tabli deo od 890 x 600 piksela")), qPrintable(photoWords()));

    frame([&](QDialog& dialog, QWidget& view) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(reader);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Deo slike za tablu"));
        const QString before = reader->text(QAccessible::Description);
        QVERIFY(before.contains(QStringLiteral("Strelice ga pomeraju")));
        QVERIFY(before.contains(QStringLiteral("Deo slike: 890 x 600 piksela, od levo 1055 i odozgo 0")));
        // Dragged from its middle far to the right, it stops at the photo's edge.
        const QRect shown = view.rect();
        const QPoint middle = shown.center();
        QTest::mousePress(&view, Qt::LeftButton, {}, middle);
        QTest::mouseMove(&view, QPoint(shown.right() - 2, middle.y()));
        QTest::mouseMove(&view, QPoint(shown.right(), middle.y()));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(shown.right(), middle.y()));
        QVERIFY2(frameStatus(dialog).contains(QStringLiteral("od levo 2110 i odozgo 0")), qPrintable(frameStatus(dialog)));
        QVERIFY(reader->text(QAccessible::Description).contains(QStringLiteral("od levo 2110")));
        // The wheel makes it smaller, about its middle.
        QWheelEvent wheel(QPointF(middle), view.mapToGlobal(QPointF(middle)), {}, QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        QVERIFY2(frameStatus(dialog).startsWith(QStringLiteral("Deo slike: 801 x 540 piksela")), qPrintable(frameStatus(dialog)));
        QTest::keyClick(&view, Qt::Key_Return);
    });
    // Stored as PNG, as it came: all blue.
    fillTexts();
    const QString bundle = folder->filePath(QStringLiteral("panorama.tavirna-paket"));
    QVERIFY(editor->saveTo(bundle));
    QCOMPARE(checkedSize(bundle), QSize(801, 540));
    const auto opened = files::openRound(bundle);
    QVERIFY(opened.index() == 0);
    QCOMPARE(std::get<files::OpenedRound>(opened).photo.format, QByteArray("png"));
    const QImage& fitted = std::get<files::OpenedRound>(opened).fittingRatio1;
    QVERIFY(blue(fitted.pixelColor(2, fitted.height() / 2)));

    // Cancelled, the frame stays as it was.
    const QString words = photoWords();
    frame([](QDialog&, QWidget& view) {
        QTest::keyClick(&view, Qt::Key_Left);
        QTest::keyClick(&view, Qt::Key_Escape);
    });
    QCOMPARE(photoWords(), words);
}

void PhotosTest::smallPhotoToldAndUsed_data()
{
    QTest::addColumn<QByteArray>("photo");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QSize>("stored");
    QTest::newRow("200 x 150") << hostile::jpeg({ 200, 150 })
                               << "slika je manja od table (200 x 135 piksela, a tabla je 512 x 345): bice mutna"
                               << QSize(200, 135);
    QTest::newRow("one pixel lower than the board") << hostile::jpeg({ 512, 344 })
                                                    << "slika je manja od table (511 x 344 piksela, a tabla je 512 x 345): bice mutna"
                                                    << QSize(511, 344);
    QTest::newRow("the board's size") << hostile::jpeg({ 512, 345 }) << QString() << QSize(512, 345);
}

void PhotosTest::smallPhotoToldAndUsed()
{
    QFETCH(QByteArray, photo);
    QFETCH(QString, notice);
    QFETCH(QSize, stored);
    const QString path = folder->filePath(QStringLiteral("mala.jpg"));
    write(path, photo);
    QVERIFY(editor->choosePhoto(path));
    QCOMPARE(photoWords().contains(QStringLiteral("; ") + notice), !notice.isEmpty());
    if (notice.isEmpty())
        QVERIFY(!photoWords().contains(QStringLiteral("manja")));
    fillTexts();
    const QString bundle = folder->filePath(QStringLiteral("mala.tavirna-paket"));
    QVERIFY(editor->saveTo(bundle));
    QCOMPARE(checkedSize(bundle), stored);
    // A photo of the board's shape that the game takes as it is, is stored as it came.
    const auto opened = files::openRound(bundle);
    QVERIFY(opened.index() == 0);
    QCOMPARE(std::get<files::OpenedRound>(opened).photo.bytes == photo, stored == QSize(512, 345));
}

void PhotosTest::refusedPhotoKeepsTheChosenOne_data()
{
    QTest::addColumn<std::function<void(const QString&)>>("make");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    using Make = std::function<void(const QString&)>;
    QTest::newRow("not a photo") << Make([](const QString& path) { write(path, "nije slika"); }) << "nije.jpg"
                                 << "slika nije JPEG, PNG, WebP ni HEIC";
    QTest::newRow("a file of more than 64 MB") << Make([](const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(hostile::jpeg()) > 0);
        QVERIFY(file.resize(64'000'001));
    }) << "velika.jpg" << "slika je veca od 64 MB";
    QTest::newRow("more than 52 megapixels") << Make([](const QString& path) {
        write(path, hostile::claimingSize(hostile::png(), { 10000, 6000 }, false));
    }) << "ogromna.png" << "slika ima vise od 52 megapiksela (10000 x 6000 piksela)";
    QTest::newRow("a WebP cut short") << Make([](const QString& path) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(QImageWriter(&buffer, "webp").write(hostile::picture({ 300, 200 })));
        write(path, bytes.left(bytes.size() / 2));
    }) << "pola.webp" << "slika ne moze da se ucita: ostecena je ili nepotpuna";
    QTest::newRow("a HEIC cut short") << Make([this](const QString& path) {
        QFile whole(heic(folder->path()));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        write(path, whole.readAll().left(300));
    }) << "pola.heic" << "slika ne moze da se ucita: ostecena je ili nepotpuna";
}

void PhotosTest::refusedPhotoKeepsTheChosenOne()
{
    QFETCH(std::function<void(const QString&)>, make);
    QFETCH(QString, name);
    QFETCH(QString, error);
    const QString good = folder->filePath(QStringLiteral("dobra.jpg"));
    write(good, hostile::jpeg({ 512, 345 }));
    QVERIFY(editor->choosePhoto(good));
    const QImage shown = child<QLabel>("layer1")->pixmap().toImage();
    QVERIFY(!shown.isNull());

    const QString bad = folder->filePath(name);
    make(bad);
    QVERIFY(!editor->choosePhoto(bad));
    QCOMPARE(photoWords(), bad + QStringLiteral(": ") + error);
    QCOMPARE(child<QLabel>("layer1")->pixmap().toImage(), shown);
    fillTexts();
    const QString bundle = folder->filePath(QStringLiteral("dobra.tavirna-paket"));
    QVERIFY(editor->saveTo(bundle));
    QCOMPARE(checkedSize(bundle), QSize(512, 345));
}

void PhotosTest::editStartsFromAPhoto()
{
    // --edit takes a photo as it takes a round.
    const auto command = commandline::readCommandLine(
        { QStringLiteral("tavirna-melskost"), QStringLiteral("--edit"), QStringLiteral("IMG_0001.HEIC") });
    QCOMPARE(command.action, commandline::Command::Edit);
    QCOMPARE(command.round, QStringLiteral("IMG_0001.HEIC"));
    QVERIFY(app::isPhotoFile(command.round));
    QVERIFY(!app::isPhotoFile(QStringLiteral("runda.tavirna-paket")));

    // What it starts with: a photo of another shape than the board's asks for its frame at once,
    // one of the board's shape does not.
    const QString wide = folder->filePath(QStringLiteral("siroka.png"));
    QVERIFY(hostile::picture({ 900, 300 }).save(wide));
    bool asked = false;
    {
        const ModalAnswer<QDialog> framed([&](QDialog& dialog) {
            asked = dialog.objectName() == QStringLiteral("photoFrameDialog");
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        QVERIFY(editor->choosePhotoAndFrame(wide));
    }
    QVERIFY(asked);
    const QString board = folder->filePath(QStringLiteral("tabla.jpg"));
    write(board, hostile::jpeg({ 1024, 690 }));
    QVERIFY(editor->choosePhotoAndFrame(board));
    QVERIFY(!photoWords().contains(QStringLiteral("deo od")));
}

QTEST_MAIN(PhotosTest)
#include "photos_test.moc"
