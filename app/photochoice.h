#pragma once

#include "files/photo.h"
#include "files/photosource.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <variant>

namespace app {

// The photo that the editor took for its round: the photo as it came, kept so that its frame can
// be moved again, the frame, and what the round stores of it.
struct ChosenPhoto {
    QString name; // the file's, as the teacher knows it
    files::PhotoSource source;
    QRect frame; // in the source's upright pixels
    files::Photo stored;
    QImage fitted; // stored, decoded to fit the board at ratio 1
    // For the teacher: the file and the part stored, and where it is smaller than the board, so.
    QString words() const;
};

// The file dialog's filter of the photos that the editor takes, and whether a file's name is one's.
QString photoFilter();
bool isPhotoFile(const QString& path);

// Reads the photo at path and frames it with the largest frame of the board's shape, in its middle.
std::variant<ChosenPhoto, QString> takePhoto(const QString& path);
// The same of a photo already stored (an opened round's), to be framed anew.
std::variant<ChosenPhoto, QString> takeStored(const files::Photo& photo);

// Shows the photo with its frame, which the teacher moves and sizes by mouse and keyboard, and
// stores the part chosen. False where the teacher cancelled, or where nothing could be stored
// (error), and chosen is as it was.
bool askForFrame(QWidget* parent, ChosenPhoto& chosen, QString* error);

// The frame on a photo, shown scaled to fit: dragged, or sized from its corner or by the wheel;
// arrows move it, + and - or Shift with the arrows size it. A screen reader hears what it does and
// where the frame is.
class PhotoFrame final : public QWidget {
    Q_OBJECT

public:
    PhotoFrame(const QImage& photo, QRect frame, QWidget* parent = nullptr);

    QRect frame() const { return frame_; }
    void setFrame(QRect frame);
    QSize sizeHint() const override;

Q_SIGNALS:
    void frameChanged(QRect frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF shownFrame() const;
    QPointF toPhoto(QPointF point) const;
    void resizeBy(int steps);

    QSize photoSize_;
    QImage preview_;
    QRect frame_;
    enum class Drag { None, Move, Size } drag_ = Drag::None;
    QPointF grabbed_; // where in the frame it was taken, in the photo's pixels
};

} // namespace app
