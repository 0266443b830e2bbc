#include "board/covers.h"

#include "files/photo.h"

#include <QtMath>
#include <algorithm>
#include <vector>

namespace board {

namespace {

int mix(int from, int to, qreal share) { return qRound(from + (to - from) * share); }

QImage washedOut(QImage image, qreal saturation, qreal white)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // At the same hue and lightness, each channel lies from the lightness in proportion
            // to the saturation.
            const qreal lightness = (std::max({ r, g, b }) + std::min({ r, g, b })) / 2.0;
            const auto fade = [&](int channel) {
                const int kept = mix(qRound(lightness), channel, saturation);
                return mix(kept, 255, white);
            };
            line[x] = qRgb(fade(r), fade(g), fade(b));
        }
    }
    return image;
}

// White, with the photograph's own colours showing at up to 35 % where its brightness changes
// sharply. The edges are looked for across a reach that grows with the picture, so that every size
// of the same photograph looks alike.
QImage outlines(const QImage& photo)
{
    const int width = photo.width(), height = photo.height();
    const int reach = std::max(1, qRound(height / qreal(files::pictureSize.height())));
    std::vector<int> gray(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = 0; x < width; ++x)
            gray[std::size_t(y) * width + x] = qGray(line[x]);
    }
    const auto at = [&](int x, int y) {
        return gray[std::size_t(std::clamp(y, 0, height - 1)) * width
            + std::clamp(x, 0, width - 1)];
    };

    QImage image(photo.size(), QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int dx = at(x + reach, y) - at(x - reach, y);
            const int dy = at(x, y + reach) - at(x, y - reach);
            // Half the difference across the two sides: 0 on flat colour, about 0.7 at most.
            const qreal edge = std::hypot(dx, dy) / (2 * 255.0);
            const qreal shown = std::clamp((edge - 0.04) / 0.2, 0.0, 1.0) * 0.35;
            out[x] = qRgb(mix(255, qRed(in[x]), shown), mix(255, qGreen(in[x]), shown),
                mix(255, qBlue(in[x]), shown));
        }
    }
    return image;
}

} // namespace

QImage applyFade(const QImage& photo, const Fade& fade)
{
    QImage rgb = photo.convertToFormat(QImage::Format_RGB32);
    // The photograph itself, Picture1's: nothing to fade.
    if (!fade.outlinesOnly && fade.saturation == 1 && fade.white == 0)
        return rgb;
    QImage faded = fade.outlinesOnly ? outlines(rgb)
                                     : washedOut(std::move(rgb), fade.saturation, fade.white);
    faded.setDevicePixelRatio(photo.devicePixelRatio());
    return faded;
}

} // namespace board
