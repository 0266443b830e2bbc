#include "window/start.h"

#include "platform/nextpaint.h"
#include "platform/qttext.h"
#include "rules/quiz.h"

#include <QApplication>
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

// Decodes the image of a layer for a screen of the device pixel ratio, or tells the player in a
// message box which image failed and why.
std::optional<QPixmap> decode(rules::Layer layer, const QString& path, qreal ratio)
{
    const QString file = imageFor(path, ratio);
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

} // namespace

QString imageFor(QStringView path, qreal ratio)
{
    QString file = path.toString();
    if (ratio > 1)
        file.insert(file.lastIndexOf(u'.'), QStringLiteral("@2x"));
    return file;
}

std::unique_ptr<Form1> openForm1(const std::array<QStringView, 4>& images)
{
    auto form = std::make_unique<Form1>();
    // The first frame shows only the uppermost picture, so only its image is decoded before it,
    // for the ratio of the screen that the window opens on.
    const auto top
        = decode(rules::Layer::Picture4, images[3].toString(), form->devicePixelRatioF());
    if (!top)
        return nullptr;
    form->setLayerImage(rules::Layer::Picture4, *top);
    form->show();

    QStringList paths;
    for (const QStringView path : images)
        paths << path.toString();
    // Decodes the layers' images for the window's ratio now, and the icon with them; an image
    // that fails has been reported, and ends the program.
    const auto decodeFor = [form = form.get(), paths](std::span<const rules::Layer> which) {
        const qreal ratio = form->devicePixelRatioF();
        for (const rules::Layer layer : which) {
            const auto image = decode(layer, paths[int(layer) - 1], ratio);
            if (!image) {
                QCoreApplication::exit(EXIT_FAILURE);
                return;
            }
            form->setLayerImage(layer, *image);
        }
        QIcon icon(QStringLiteral(":/window/images/tavirna.ico"));
        if (ratio > 1)
            icon.addFile(QStringLiteral(":/window/images/tavirna@2x.png"));
        form->setWindowIcon(icon);
    };
    // The rest follows the first frame at once, before any click of the player's can have been
    // answered: a prompt that a click opens meanwhile is still waiting for its answer.
    platform::afterNextPaint(*form, [decodeFor] { decodeFor(std::span(rules::layers).first(3)); });
    // Moved to a screen of another ratio, the window takes the images for that one.
    QObject::connect(form->windowHandle(), &QWindow::screenChanged, form.get(),
        [decodeFor, form = form.get(), shownAt = form->devicePixelRatioF()]() mutable {
            if (form->devicePixelRatioF() == shownAt)
                return;
            shownAt = form->devicePixelRatioF();
            decodeFor(rules::layers);
        });
    return form;
}

int runGame(int& argc, char** argv, const std::function<void(Form1&)>& shown)
{
    // Where the desktop gives no session bus (xvfb-run, ssh -X, an X session without a desktop),
    // libdbus would start one for Qt's platform integration: a dbus-daemon left running and a
    // file written under ~/.dbus. The game needs no bus of its own; a desktop's bus is still used.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    // The name that a screen reader gives the program; X11 also tells it to the window manager.
    QCoreApplication::setApplicationName(platform::toQString(rules::dialogTitle));
    // The desktop entry that a dock or task bar shows for the window, on X11 and on Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVIRNA_APP_ID));
    const auto form = openForm1();
    if (!form)
        return EXIT_FAILURE;
    if (shown)
        shown(*form);
    return QApplication::exec();
}

} // namespace window
