/*
 * Draws a book's first page at thumbnail size and encodes it as a PNG block: paintBookThumbnail
 * gives the picture, and thumbnailBlock gives the bytes.
 */
#include "persist/BookThumbnail.h"

#include "model/MetaBook.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>

namespace mirtas {
namespace {

constexpr int kDotsPerMeter = 3780; // 96 dpi, fixed so that the bytes never vary
constexpr int kPngQuality = 50;

} // namespace

QImage paintBookThumbnail(TMetaBook &aBook)
{
    const QSize box(kThumbnailWidth, kThumbnailHeight);
    QImage image = aBook.MakeThumbnail(aBook.Pages(1) ? 1 : 0, box);
    if (image.isNull()) {
        const QSize page(std::max(1, aBook.WinWidth), std::max(1, aBook.WinHeight));
        // When no thumbnail could be made, this is a white picture of the page's shape. For
        // example, a 1000 x 500 page scaled into 160 x 120 gives 160 x 80. Sides below 1 become 1
        // first.
        image = QImage(page.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

TPictureBlock thumbnailBlock(const QImage &aImage)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(kPngQuality);
    TPictureBlock block;
    if (writer.write(aImage)) {
        block.Tag = QStringLiteral("png");
        block.Bytes = buffer.data();
    }
    return block;
}

} // namespace mirtas
