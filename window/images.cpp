#include "window/images.h"

#include "platform/qttext.h"
#include "rules/quiz.h"
#include "window/form1.h"
#include "window/layers.h"
#include "window/nextpaint.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <optional>
#include <span>

namespace window {

namespace {

// Decodes a layer's image for a screen of the device pixel ratio, or tells the player in a
// message box which image failed and why.
std::optional<QPixmap> decode(rules::Layer layer, const ImageFiles& files, qreal ratio)
{
    const QString file = files(layer, ratio);
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull()) {
        QMessageBox::critical(nullptr, platform::toQString(rules::dialogTitle),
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

QIcon icon(qreal ratio)
{
    QIcon icon(QStringLiteral(":/window/images/tavirna.ico"));
    if (ratio > 1)
        icon.addFile(QStringLiteral(":/window/images/tavirna@2x.png"));
    return icon;
}

// Decodes the images of the rows for the window's ratio now, and the icon with them; an image
// that fails has been reported, and ends the program.
void decodeRows(Form1& form, const ImageFiles& files, std::span<const LayerRow> rows)
{
    const qreal ratio = form.devicePixelRatioF();
    for (const LayerRow& row : rows) {
        const auto image = decode(row.layer, files, ratio);
        if (!image) {
            QCoreApplication::exit(EXIT_FAILURE);
            return;
        }
        form.setLayerImage(row.layer, *image);
    }
    form.setWindowIcon(icon(ratio));
}

} // namespace

QString builtInImage(rules::Layer layer, qreal ratio)
{
    QString file = rowOf(layer).image.toString();
    if (ratio > 1)
        file.insert(file.lastIndexOf(u'.'), QStringLiteral("@2x"));
    return file;
}

bool showWithImages(Form1& form, const ImageFiles& files)
{
    // The first frame shows only the uppermost picture, so only its image is decoded before it,
    // for the ratio of the screen that the window opens on.
    const std::span<const LayerRow> rows(layerRows);
    const auto top = decode(rows.front().layer, files, form.devicePixelRatioF());
    if (!top)
        return false;
    form.setLayerImage(rows.front().layer, *top);
    form.show();

    // The rest follows the first frame at once, before any click of the player's can have been
    // answered: a prompt that a click opens meanwhile is still waiting for its answer.
    afterNextPaint(
        form, [&form, files, beneath = rows.subspan(1)] { decodeRows(form, files, beneath); });
    QObject::connect(form.windowHandle(), &QWindow::screenChanged, &form,
        [&form, files, rows, shownAt = form.devicePixelRatioF()]() mutable {
            if (form.devicePixelRatioF() == shownAt)
                return;
            shownAt = form.devicePixelRatioF();
            decodeRows(form, files, rows);
        });
    return true;
}

} // namespace window
