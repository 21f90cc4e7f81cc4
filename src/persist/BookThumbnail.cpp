#include "persist/BookThumbnail.h"

#include "model/MetaBook.h"
#include "platform/Canvas.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>

namespace mirtas {
namespace {

constexpr int kDotsPerMeter = 3780; // 96 dpi, fixed so that the bytes never vary
constexpr int kPngQuality = 50;

} // namespace

QImage paintBookThumbnail(TMetaBook &aBook)
{
    const int w = std::max(1, aBook.WinWidth);
    const int h = std::max(1, aBook.WinHeight);
    const double scale = std::min(double(kThumbnailWidth) / w, double(kThumbnailHeight) / h);
    const QSize size(std::clamp(qRound(w * scale), 1, kThumbnailWidth),
                     std::clamp(qRound(h * scale), 1, kThumbnailHeight));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::white);
    TMetaPage *page = aBook.Pages(1) ? aBook.Pages(1) : aBook.Pages(0);
    if (!page)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(image.rect());
    TCanvas canvas(painter);
    page->ZoomPaint(canvas, scale);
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
