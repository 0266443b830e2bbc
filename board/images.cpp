#include "board/images.h"

#include "board/form1.h"
#include "board/layers.h"
#include "board/nextpaint.h"
#include "qtservices/qttext.h"
#include "rules/quiz.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace board {

namespace {

// Decodes a layer's image for a screen of the device pixel ratio, or tells the player in a
// message box which image failed and why.
std::optional<QPixmap> decode(rules::Layer layer, const ImageFiles& files, qreal ratio)
{
    const QString file = files(layer, ratio);
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull()) {
        QMessageBox::critical(nullptr, qtservices::toQString(rules::dialogTitle),
            QStringLiteral("Slika za Picture%1 ne moze da se ucita (%2): %3")
                .arg(int(layer))
                .arg(file, reader.errorString()));
        return std::nullopt;
    }
    if (ratio > 1 && ratio < 2) {
        // Between the two sizes, the larger one smoothly scaled to the screen's own pixels is
        // sharper than either drawn scaled at paint time.
        const QSize logical = image.size() / 2;
        image
            = image.scaled(QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)),
                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(ratio);
    }
    else if (ratio > 1) {
        image.setDevicePixelRatio(2);
    }
    return QPixmap::fromImage(std::move(image));
}

// The photograph whole, scaled to fit the picture at the ratio, centred on white.
QImage fitted(const QImage& photo, qreal ratio)
{
    const QSize size = (QSizeF(files::pictureSize) * ratio).toSize();
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const QImage scaled = photo.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawImage(
        QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    painter.end();
    canvas.setDevicePixelRatio(ratio);
    return canvas;
}

// One of the game's own PNGs, read as a PNG and nothing else: a reader told no format tries every
// image plugin in turn, each loaded for the asking, before its own PNG reader.
QPixmap builtInPng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The icon group's two images in 16 colours, which Qt's window icon takes of it (the larger one of
// each size), as PNGs, so that no ICO plugin is loaded for them.
QIcon icon(qreal ratio)
{
    QIcon icon;
    for (const auto* file : { ":/board/images/tavirna-32.png", ":/board/images/tavirna-16.png" })
        icon.addPixmap(builtInPng(QString::fromLatin1(file)));
    if (ratio > 1)
        icon.addPixmap(builtInPng(QStringLiteral(":/board/images/tavirna@2x.png")));
    return icon;
}

// Gives the rows their images for the window's ratio now, and the icon with them; an image that
// fails has been reported, and ends the program.
void giveImages(Form1& form, const LayerImages& images, std::span<const LayerRow> rows)
{
    const qreal ratio = form.devicePixelRatioF();
    for (const LayerRow& row : rows) {
        const auto image = images(row.layer, ratio);
        if (!image) {
            QCoreApplication::exit(EXIT_FAILURE);
            return;
        }
        form.setLayerImage(row.layer, *image);
    }
    form.window()->setWindowIcon(icon(ratio));
}

} // namespace

QString builtInImage(rules::Layer layer, qreal ratio)
{
    QString file = rowOf(layer).image.toString();
    if (ratio > 1)
        file.insert(file.lastIndexOf(u'.'), QStringLiteral("@2x"));
    return file;
}

LayerImages builtInImages(const ImageFiles& files)
{
    return [files](rules::Layer layer, qreal ratio) { return decode(layer, files, ratio); };
}

LayerImages photographImages(files::Photo photo, QImage fittingRatio1)
{
    // The four layers of one ratio share one decoding and scaling of the photograph.
    struct Fitted {
        qreal ratio = 0;
        QImage image;
    };
    return [photo = std::move(photo), small = std::move(fittingRatio1),
               fitted = std::make_shared<Fitted>()](
               rules::Layer layer, qreal ratio) -> std::optional<QPixmap> {
        if (fitted->ratio != ratio) {
            QImage image = small;
            if (ratio > 1) {
                QString error;
                image = files::decodePhoto(photo, ratio, &error);
                if (image.isNull()) {
                    QMessageBox::critical(nullptr, qtservices::toQString(rules::dialogTitle),
                        QStringLiteral("Slika runde ne moze da se ucita: ") + error);
                    return std::nullopt;
                }
            }
            *fitted = { ratio, board::fitted(image, ratio) };
        }
        return QPixmap::fromImage(layerImageFrom(fitted->image, layer));
    };
}

QImage layerImageFrom(const QImage& photo, rules::Layer layer)
{
    return applyFade(photo, rowOf(layer).fade);
}

bool showWithImages(Form1& form, const LayerImages& images)
{
    // The first frame shows only the uppermost picture, so only its image is made before it, for
    // the ratio of the screen that the window opens on.
    const std::span<const LayerRow> rows(layerRows);
    const auto top = images(rows.front().layer, form.devicePixelRatioF());
    if (!top)
        return false;
    form.setLayerImage(rows.front().layer, *top);
    form.show();
    // A quiz night's board is shown in the night's window.
    QWidget& window = *form.window();
    window.show();

    // The rest follows the first frame at once, before any click of the player's can have been
    // answered: a prompt that a click opens meanwhile is still waiting for its answer.
    afterNextPaint(
        form, [&form, images, beneath = rows.subspan(1)] { giveImages(form, images, beneath); });
    // Drawn anew for the window's pixel ratio whenever it changes: on another screen, or on the
    // same one when its scale changes (as a page's does when it fits its window to the browser's).
    auto shownAt = std::make_shared<qreal>(form.devicePixelRatioF());
    const auto followRatio = [&form, images, rows, shownAt] {
        if (form.devicePixelRatioF() == *shownAt)
            return;
        *shownAt = form.devicePixelRatioF();
        giveImages(form, images, rows);
    };
    QObject::connect(window.windowHandle(), &QWindow::screenChanged, &form, followRatio);
    QObject::connect(form.screen(), &QScreen::geometryChanged, &form, followRatio);
    // A screen's scale changed by the game itself (a projector, a page) tells the widgets alone.
    class ScaleWatch final : public QObject {
    public:
        ScaleWatch(QWidget& form, std::function<void()> changed)
            : QObject(&form)
            , changed_(std::move(changed))
        {
            form.installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ScreenChangeInternal)
                changed_();
            return false;
        }

    private:
        std::function<void()> changed_;
    };
    new ScaleWatch(form, followRatio);
    return true;
}

std::unique_ptr<Form1> openForm1(const rules::Round& round, const LayerImages& images,
    qtservices::ProgramEnd end, void (*opening)(QWidget&))
{
    auto form = std::make_unique<Form1>(round, std::move(end));
    if (opening)
        opening(*form);
    if (!showWithImages(*form, images))
        return nullptr;
    return form;
}

} // namespace board
