#pragma once

#include <QString>
#include <array>

// The images that the program carries for its four pictures, as a player's screen shows them:
// each at 512 x 345 for a screen of ratio 1, and at 1024 x 690 for ratios above. Picture1 first.
struct EmbeddedImage {
    QString picture, small, large;

    QString forRatio(qreal ratio) const { return ratio > 1 ? large : small; }
};

inline const std::array<EmbeddedImage, 4> embeddedImages { {
    { QStringLiteral("Picture1"), QStringLiteral(":/board/images/picture1.jpg"),
        QStringLiteral(":/board/images/picture1@2x.jpg") },
    { QStringLiteral("Picture2"), QStringLiteral(":/board/images/picture2.jpg"),
        QStringLiteral(":/board/images/picture2@2x.jpg") },
    { QStringLiteral("Picture3"), QStringLiteral(":/board/images/picture3.jpg"),
        QStringLiteral(":/board/images/picture3@2x.jpg") },
    { QStringLiteral("Picture4"), QStringLiteral(":/board/images/picture4.jpg"),
        QStringLiteral(":/board/images/picture4@2x.jpg") },
} };
