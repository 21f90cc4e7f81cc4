#pragma once
// A small player for Windows enhanced metafiles (EMF), the format books keep
// their clip-art pictures in. It draws the records clip-art uses over a
// QPainter: mapping modes and world transforms, pens, brushes and fonts,
// lines, curves, shapes and paths, clipping, saved states, device-independent
// bitmaps and text. Other records are left out.
//
// Books come from anywhere, so nothing in the bytes is trusted: every size,
// count and offset is checked against the data before it is used, bitmaps are
// capped before anything is allocated, and a record that fails a check is left
// out and counted. The checks run once, when the picture is read (a dry run of
// the whole picture without a painter); drawing replays the records that
// passed.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace mirtas {

class TEmfPicture {
public:
    // Bitmaps inside a picture, and images made by toImage, are refused
    // beyond these.
    static constexpr int kMaxBitmapSide = 8192;
    static constexpr qint64 kMaxBitmapPixels = qint64(64) << 20;
    // size() never reports more than this per side (a damaged header may
    // claim anything).
    static constexpr int kMaxPictureSide = 16384;

    // Parses the records; none when the bytes are not an EMF (no valid header).
    static std::optional<TEmfPicture> fromBytes(const QByteArray &aBytes);
    // The first record is a header (type 1) with the " EMF" signature.
    static bool looksLikeEmf(const QByteArray &aBytes);

    // The picture's size in pixels of its reference device: the header's
    // frame (0.01 mm) at the device's pixels per millimetre, or the bounds
    // when the frame is unusable. Empty when neither gives a size.
    QSize size() const;
    // The header's bounds in device units (both corners inclusive).
    QRect bounds() const { return FBounds; }
    // Draws the whole picture scaled into aTarget, in the painter's current
    // coordinates; a negative width or height mirrors it. The painter's state
    // is left as it was.
    void draw(QPainter &aPainter, const QRectF &aTarget) const;
    // The picture drawn over aBackground at aSize; a null image for an empty
    // or oversized aSize.
    QImage toImage(QSize aSize, QColor aBackground = Qt::transparent) const;
    // Damaged or unknown records that were left out.
    int skippedRecords() const { return FSkipped; }

private:
    struct TSpan {
        std::uint32_t offset;
        std::uint32_t size;
    };

    TEmfPicture() = default;
    // The area of device space the picture shows; empty when unusable.
    QRectF deviceFrame() const;

    QByteArray FData;
    std::vector<TSpan> FRecords; // the records that passed, in order
    QRect FBounds;
    QRectF FFrame;      // the header's frame in device units
    QSizeF FPixelsPerMM; // of the reference device
    int FSkipped = 0;
};

} // namespace mirtas
