#pragma once

#include "rules/round.h"

#include <QImage>
#include <QString>
#include <memory>
#include <variant>

namespace window {

// A round of one's own, read and checked: its texts, and its photograph decoded at the size that
// a screen of ratio 1 shows.
struct OpenedRound {
    std::unique_ptr<rules::RoundFile> file;
    QString photoPath;
    QSize photoSize; // its own
    QImage photo;
};

// The smallest photograph that still shows a person.
inline constexpr int minimumPhotoSide = 64;
// The most that decoding a photograph may allocate, in MiB: a hostile image cannot make it take
// more memory than that.
inline constexpr int photoAllocationLimit = 256;

// Reads the round file at path and its photograph, and refuses what cannot be played: a file
// that is missing, not a file, unreadable, too large, not UTF-8 or not a round (see parseRound);
// a photograph whose path is absolute or leaves the round's folder (by "..", or a symbolic link
// pointing out), that is missing, not a JPEG or PNG, cannot be decoded, is smaller than 64 pixels
// a side or would take more than the allocation limit. The error is one line, "FILE:LINE:COLUMN:
// message", or "FILE: message" where no place in the file is at fault. Reads nothing else, and
// writes nothing.
std::variant<OpenedRound, QString> openRound(const QString& path);

// Decodes a photograph at the size that fits it whole into the 512 x 345 picture at the device
// pixel ratio, from its own pixels (the decoder scales it, so that a large JPEG decodes quickly),
// or at its own size where that is smaller. Null, with the reason in error, when it fails.
QImage readPhoto(const QString& path, qreal ratio, QString* error);

} // namespace window
