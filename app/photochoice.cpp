/*
 * Takes a photograph for the board and lets the user choose which part of it is shown. takePhoto()
 * and takeStored() read a source and pass it to taken(), which starts from the largest frame and
 * has store() keep that part and decode it. askForFrame() opens a dialog around PhotoFrame, whose
 * keys, mouse and wheel lead to setFrame(); its signal refreshes the dialog's words, and the
 * chosen photo changes only once the dialog is accepted. PhotoFrame keeps its frame in the
 * photograph's own pixels and converts to the widget's when it draws or reads the mouse.
 */
#include "app/photochoice.h"

#include "qtservices/qttext.h"
#include "rules/quiz.h"

#include <QAccessible>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace app {

namespace {

QString pixels(QSize size)
{
    return QStringLiteral("%1 x %2 piksela").arg(QString::number(size.width()), QString::number(size.height()));
}

// Stores the part in the frame, and decodes it as the board will show it.
std::optional<QString> store(ChosenPhoto& chosen, QRect frame)
{
    // Both steps work on locals, and chosen is written only after both succeed: on an error, the
    // frame, the stored part and the decoded picture stay as they were and still belong together.
    auto stored = files::storedPart(chosen.source, frame);
    if (const auto* error = std::get_if<QString>(&stored))
        return *error;
    QString error;
    QImage fitted = files::decodePhoto(std::get<files::Photo>(stored), 1, &error);
    if (fitted.isNull())
        return error;
    chosen.frame = frame;
    chosen.stored = std::get<files::Photo>(std::move(stored));
    chosen.fitted = std::move(fitted);
    return std::nullopt;
}

std::variant<ChosenPhoto, QString> taken(QString name, std::variant<files::PhotoSource, QString> read)
{
    if (const auto* error = std::get_if<QString>(&read))
        return *error;
    ChosenPhoto chosen { std::move(name), std::get<files::PhotoSource>(std::move(read)), {}, {}, {} };
    if (const auto error = store(chosen, files::largestFrame(chosen.source.image.size())))
        return *error;
    return chosen;
}

// What the frame's keys and mouse do, as a screen reader says it with the frame.
// A frame's middle, as boardFrame places it: QRect::center() is half a pixel off for an even size.
QPoint middle(QRect frame) { return { frame.left() + frame.width() / 2, frame.top() + frame.height() / 2 }; }

const QString frameHelp = QStringLiteral(
    "Okvir pokazuje deo slike koji ce biti na tabli. Strelice ga pomeraju; plus i minus, ili Shift "
    "sa strelicama, ga povecavaju i smanjuju. Misem se okvir prevlaci, a povlacenjem donjeg desnog "
    "ugla ili tockicem menja mu se velicina.");

} // namespace

QString ChosenPhoto::words() const
{
    QString words = name + QStringLiteral(" (") + pixels(source.image.size()) + QStringLiteral(")");
    if (frame != QRect(QPoint(), source.image.size()))
        words += QStringLiteral(", na tabli deo od ") + pixels(frame.size());
    const QString small = files::smallPhotoNotice(stored.size);
    return small.isEmpty() ? words : words + QStringLiteral("; ") + small;
}

const char* const photoExtensions[] = { "jpg", "jpeg", "png", "webp", "heic", "heif" };

QString photoFilter()
{
    QStringList patterns;
    for (const char* extension : photoExtensions)
        patterns << QStringLiteral("*.") + QLatin1StringView(extension) << QStringLiteral("*.") + QString::fromLatin1(extension).toUpper();
    return QStringLiteral("Fotografije (JPEG, PNG, WebP, HEIC) (") + patterns.join(u' ') + QStringLiteral(")");
}

bool isPhotoFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return std::any_of(std::begin(photoExtensions), std::end(photoExtensions),
        [&](const char* extension) { return suffix == QLatin1StringView(extension); });
}

std::variant<ChosenPhoto, QString> takePhoto(const QString& path)
{
    return taken(QFileInfo(path).fileName(), files::readPhotoSource(path));
}

std::variant<ChosenPhoto, QString> takeStored(const files::Photo& photo)
{
    // The stored part becomes the new source, so a frame can be chosen only within what was
    // stored. The name follows the format: png gives slika.png, any other slika.jpg.
    return taken(photo.format == "png" ? QStringLiteral("slika.png") : QStringLiteral("slika.jpg"),
        files::decodePhotoSource(photo.bytes));
}

// True means that chosen holds the accepted frame, even an unchanged one. False means either a
// cancel, with error left alone, or a failed store, with the reason in error if a pointer was
// given; chosen is unchanged in both cases.
bool askForFrame(QWidget* parent, ChosenPhoto& chosen, QString* error)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("photoFrameDialog"));
    dialog.setWindowTitle(QStringLiteral("Deo slike za tablu"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* help = new QLabel(QStringLiteral("Pomerite okvir misem ili strelicama; velicinu menjaju "
                                           "plus i minus, Shift sa strelicama ili tockic misa."),
        &dialog);
    help->setWordWrap(true);
    layout->addWidget(help);
    auto* view = new PhotoFrame(chosen.source.image, chosen.frame, &dialog);
    view->setObjectName(QStringLiteral("photoFrame"));
    layout->addWidget(view, 1);
    auto* status = new QLabel(&dialog);
    status->setObjectName(QStringLiteral("frameStatus"));
    status->setWordWrap(true);
    layout->addWidget(status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(qtservices::toQString(rules::okButton));
    buttons->button(QDialogButtonBox::Cancel)->setText(qtservices::toQString(rules::cancelButton));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // The part's size as it will be stored, and a word where the board would blur it.
    const auto describe = [&](QRect frame) {
        const QSize part = frame.size().scaled(files::maxStoredSide, files::maxStoredSide, Qt::KeepAspectRatio);
        // QSize::scaled() would also enlarge a small part, so its result is used only above the
        // limit. Were the limit 1000, a part of 2000 x 1500 would count as 1000 x 750 and one of
        // 800 x 600 as it is.
        const QSize stored = std::max(frame.width(), frame.height()) > files::maxStoredSide ? part : frame.size();
        QString text = QStringLiteral("Deo slike: %1, od levo %2 i odozgo %3")
                           .arg(pixels(frame.size()), QString::number(frame.left()), QString::number(frame.top()));
        if (const QString small = files::smallPhotoNotice(stored); !small.isEmpty())
            text += QStringLiteral(". Upozorenje: ") + small;
        status->setText(text);
        view->setAccessibleDescription(frameHelp + u' ' + text);
        QAccessibleEvent changed(view, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    };
    QObject::connect(view, &PhotoFrame::frameChanged, &dialog, describe);
    // The view's constructor sets its frame without a signal, so the first description is asked
    // for by hand.
    describe(chosen.frame);
    view->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (view->frame() == chosen.frame)
        return true;
    if (const auto failed = store(chosen, view->frame())) {
        if (error)
            *error = *failed;
        return false;
    }
    return true;
}

PhotoFrame::PhotoFrame(const QImage& photo, QRect frame, QWidget* parent)
    : QWidget(parent)
    , photoSize_(photo.size())
    , frame_(frame)
{
    setAccessibleName(QStringLiteral("Deo slike za tablu"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // A preview at about the screen's size: a 50-megapixel photo drawn anew at every move
    // would lag behind the mouse.
    QSize most(900, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        most = most.boundedTo(screen->availableSize() * 0.6);
    // Bounded by the photograph's size so that a small one is not enlarged. With a limit of 900 x
    // 600, a photograph of 4000 x 3000 gives a preview of 800 x 600, and one of 400 x 300 stays
    // so.
    preview_ = photo.scaled(most.boundedTo(photo.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setMinimumSize(preview_.size().boundedTo(QSize(320, 220)));
}

QSize PhotoFrame::sizeHint() const { return preview_.size(); }

// The changes made by keys, mouse and wheel all come through here. Only the rectangle's width and
// middle are used: the width is raised to the narrowest allowed and files::boardFrame() makes the
// frame anew. An equal result ends without a signal; otherwise frame_ is set first, so a listener
// that asks for the frame gets the new one.
void PhotoFrame::setFrame(QRect frame)
{
    frame = files::boardFrame(photoSize_, std::max(frame.width(), files::narrowestFrame(photoSize_)), middle(frame));
    if (frame == frame_)
        return;
    frame_ = frame;
    update();
    Q_EMIT frameChanged(frame_);
}

// The preview's scale and place in the widget, as the frame is drawn and the mouse read.
QRectF PhotoFrame::shownFrame() const
{
    // The photograph is fitted and centred: 4000 x 3000 in a widget of 1000 x 600 is shown 800 x
    // 600, from x 100, at scale 0.2. A frame from x 500, 2000 wide, is then drawn from 100 + 500 *
    // 0.2 = 200, 400 wide.
    const QSizeF shown = QSizeF(photoSize_).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    const qreal scale = shown.width() / photoSize_.width();
    return { origin + QPointF(frame_.topLeft()) * scale, QSizeF(frame_.size()) * scale };
}

// The inverse of shownFrame(), so it must use the same fitting: in the same example, widget x 200
// gives (200 - 100) * (4000 / 800) = 500. A point beside the photograph gives a place outside it,
// negative on the left.
QPointF PhotoFrame::toPhoto(QPointF point) const
{
    const QSizeF shown = QSizeF(photoSize_).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    return (point - origin) * (photoSize_.width() / shown.width());
}

void PhotoFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF shown = QSizeF(photoSize_).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF photo(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(photo, preview_);
    // What the board will not show is dimmed.
    const QRectF frame = shownFrame();
    // The path's default odd-even filling leaves a hole where the two rectangles overlap, so the
    // frame itself stays bright.
    QPainterPath outside;
    outside.addRect(photo);
    outside.addRect(frame);
    painter.fillPath(outside, QColor(0, 0, 0, 140));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(frame);
    // The corner that sizes it.
    painter.fillRect(QRectF(frame.bottomRight() - QPointF(8, 8), QSizeF(8, 8)), Qt::white);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void PhotoFrame::resizeBy(int steps)
{
    // A tenth of the frame at a time, about its middle.
    const int step = std::max(1, frame_.width() / 10);
    // A frame 500 wide asks for 550, and from there a step back takes 55, giving 495, since the
    // step follows the present width. Several steps down at once could reach 0 or less, so the
    // width is held at the narrowest.
    setFrame(files::boardFrame(photoSize_, std::max(frame_.width() + steps * step, files::narrowestFrame(photoSize_)),
        middle(frame_)));
}

void PhotoFrame::keyPressEvent(QKeyEvent* event)
{
    // Shift with an arrow sizes the frame, up and right larger; an arrow alone moves it a
    // twentieth of its width, at least a pixel.
    const bool sizing = event->modifiers() & Qt::ShiftModifier;
    const int step = std::max(1, frame_.width() / 20);
    const auto arrow = [&](QPoint by, int larger) {
        if (sizing)
            resizeBy(larger);
        else
            setFrame(frame_.translated(by));
    };
    switch (event->key()) {
    case Qt::Key_Left:
        arrow({ -step, 0 }, -1);
        break;
    case Qt::Key_Right:
        arrow({ step, 0 }, 1);
        break;
    case Qt::Key_Up:
        arrow({ 0, -step }, 1);
        break;
    case Qt::Key_Down:
        arrow({ 0, step }, -1);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        resizeBy(1);
        break;
    case Qt::Key_Minus:
        resizeBy(-1);
        break;
    default:
        // Passed on, so that keys such as Escape and Enter still reach the dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PhotoFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QRectF frame = shownFrame();
    const QPointF at = event->position();
    // The corner's area reaches 12 pixels into the frame and 4 outside it. It is tested first, as
    // it overlaps the area that moves the frame.
    if (QRectF(frame.bottomRight() - QPointF(12, 12), QSizeF(16, 16)).contains(at)) {
        drag_ = Drag::Size;
    }
    else {
        // Taken where it was pressed; pressed outside, the frame comes there first.
        if (!frame.contains(at))
            setFrame(frame_.translated((toPhoto(at) - QPointF(middle(frame_))).toPoint()));
        drag_ = Drag::Move;
        // Measured after any jump above. Pressed at photo x 700 with the frame's left at 500, it
        // keeps 200, so a mouse at 900 asks for a left of 700.
        grabbed_ = toPhoto(at) - QPointF(frame_.topLeft());
    }
    event->accept();
}

void PhotoFrame::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = toPhoto(event->position());
    switch (drag_) {
    case Drag::None:
        setCursor(QRectF(shownFrame().bottomRight() - QPointF(12, 12), QSizeF(16, 16)).contains(event->position())
                ? Qt::SizeFDiagCursor
                : Qt::OpenHandCursor);
        return;
    case Drag::Move: {
        const QPointF topLeft = at - grabbed_;
        setFrame(QRect(topLeft.toPoint(), frame_.size()));
        break;
    }
    case Drag::Size: {
        // The top left corner stays; the frame follows the mouse's width or height, whichever is more.
        const qreal wide = at.x() - frame_.left();
        // The height is turned into the width it would need at the board's proportions, so that
        // the two can be compared: with a 4 to 3 picture, 300 down would count as 400 across.
        const qreal high = (at.y() - frame_.top()) * files::pictureSize.width() / files::pictureSize.height();
        const int width = std::max(files::narrowestFrame(photoSize_), int(std::lround(std::max(wide, high))));
        QRect sized(frame_.topLeft(), QSize(width, int(std::lround(double(width) * files::pictureSize.height() / files::pictureSize.width()))));
        const QRect held = files::boardFrame(photoSize_, width, middle(sized));
        setFrame(held);
        break;
    }
    }
    event->accept();
}

void PhotoFrame::mouseReleaseEvent(QMouseEvent* event)
{
    drag_ = Drag::None;
    event->accept();
}

void PhotoFrame::wheelEvent(QWheelEvent* event)
{
    // A usual wheel's notch is 120, so 240 gives two steps larger and -120 one smaller. Whole
    // division turns less than a notch into 0, which leaves the frame as it is.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        resizeBy(steps);
    event->accept();
}

} // namespace app
