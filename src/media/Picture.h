#pragma once
// A stored picture decoded for drawing: bitmaps (BMP, icons, JPEG, PNG)
// through QImageReader, metafiles through our own EMF player, SVG through
// Qt SVG. The stored bytes are a picture block ("emf", "bmp", "jpg", "png",
// "ico", "svg" + the file image) and are never changed by decoding.
#include "platform/EmfPlayer.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class QPainter;
class QSvgRenderer;

namespace mirtas {

enum class TPictureKind { None, Bitmap, Png, Metafile, Svg };

class TPicture {
public:
    // A picture larger than this either way, or of more pixels, is refused.
    static constexpr int kMaxSide = 8192;
    static constexpr qint64 kMaxPixels = 40LL * 1000 * 1000;

    // The picture block of a file: the tag from its contents (or its
    // extension), the file's bytes unchanged. Empty (and aError set) when the
    // file cannot be read or is not a picture we know.
    static QByteArray BlockOfFile(const QString &aPath, QString *aError = nullptr);
    // The picture block of an image (as PNG).
    static QByteArray BlockOfImage(const QImage &aImage);
    // Decodes a picture block; none (and aError set) for a damaged, unknown
    // or too large picture.
    static std::shared_ptr<const TPicture> Decode(const QByteArray &aBlock, QString *aError = nullptr);
    // The tag of a picture block; empty when there is none.
    static QString TagOf(const QByteArray &aBlock);

    TPictureKind Kind() const { return FKind; }
    // The size in pixels (SVG: its default size).
    QSize Size() const { return FSize; }
    // Draws the whole picture into aTarget; a negative width or height
    // mirrors it.
    void Draw(QPainter &aPainter, const QRectF &aTarget) const;
    // The picture at aSize on a transparent background.
    QImage ToImage(QSize aSize) const;
    // The decoded bitmap (bitmaps and PNG only).
    const QImage &Image() const { return FImage; }

private:
    TPictureKind FKind = TPictureKind::None;
    QSize FSize;
    QImage FImage;
    std::optional<TEmfPicture> FEmf;
    std::shared_ptr<QSvgRenderer> FSvg;
};

} // namespace mirtas
