/*
 * Turns picture files and images into picture blocks (a tag plus the file's unchanged bytes,
 * written through TMetaStream), and decodes blocks back into a TPicture for drawing. BlockOfFile
 * reads a file, picks its tag with tagOf and wraps it with blockOf. BlockOfImage encodes an image
 * as PNG first. Decode reads the block back and picks the EMF player, Qt SVG or QImageReader by
 * tag; it refuses any picture whose size breaks kMaxSide or kMaxPixels, as checked by tooLarge.
 * Draw and ToImage paint the decoded kind into a rectangle, mirroring it for negative sizes.
 */
#include "media/Picture.h"

#include "stream/MetaStream.h"
#include "stream/ObjParam.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace mirtas {

namespace {

// A picture file's tag from its first bytes, else from its extension.
QString tagOf(const QByteArray &aBytes, const QString &aSuffix)
{
    // Signatures are tried before the extension and the first match wins. Only SVG also accepts
    // the suffix, so a renamed bitmap still gets the tag of its contents, and an unknown file
    // gives an empty tag.
    if (aBytes.startsWith("BM"))
        return QStringLiteral("bmp");
    if (aBytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (aBytes.startsWith("\xFF\xD8"))
        return QStringLiteral("jpg");
    if (TEmfPicture::looksLikeEmf(aBytes))
        return QStringLiteral("emf");
    // The size test comes first so the four indexed reads stay inside the data.
    if (aBytes.size() >= 4 && aBytes[0] == 0 && aBytes[1] == 0 && aBytes[2] == 1 && aBytes[3] == 0)
        return QStringLiteral("ico");
    const QString s = aSuffix.toLower();
    // SVG is found either by suffix or by the marker within the first 512 bytes. Anything else
    // gives the empty tag, which callers treat as not a picture.
    if (s == u"svg" || aBytes.left(512).contains("<svg"))
        return QStringLiteral("svg");
    return {};
}

// Packs tag and bytes into the stream form that Decode and TagOf read back.
QByteArray blockOf(const QString &aTag, const QByteArray &aBytes)
{
    TMetaStream s;
    s.writePicture(TPictureBlock{aTag, aBytes});
    return s.data();
}

// True when either side exceeds kMaxSide or the pixel count exceeds kMaxPixels. For example, 8000
// x 6000 is refused (48,000,000 pixels) though both sides fit. The product is taken in 64 bits so
// large claimed sizes cannot overflow int.
bool tooLarge(QSize aSize)
{
    return aSize.width() > TPicture::kMaxSide || aSize.height() > TPicture::kMaxSide
        || qint64(aSize.width()) * aSize.height() > TPicture::kMaxPixels;
}

} // namespace

QByteArray TPicture::BlockOfFile(const QString &aPath, QString *aError)
{
    QFile f(aPath);
    // Picture files are small; a file past the cap is not one of ours.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 256LL * 1024 * 1024) {
        if (aError)
            *aError = QStringLiteral("Can't Open File(") + aPath + QLatin1Char(')');
        return {};
    }
    const QByteArray bytes = f.readAll();
    const QString tag = tagOf(bytes, QFileInfo(aPath).suffix());
    // An unknown tag and an empty file give the same error; otherwise the bytes go into the block
    // unchanged.
    if (tag.isEmpty() || bytes.isEmpty()) {
        if (aError)
            *aError = QStringLiteral("No Graphic File(") + aPath + QLatin1Char(')');
        return {};
    }
    return blockOf(tag, bytes);
}

QByteArray TPicture::BlockOfImage(const QImage &aImage)
{
    // Encodes into memory; the PNG bytes become the block body under the tag png.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    aImage.save(&buffer, "PNG");
    return blockOf(QStringLiteral("png"), png);
}

// Reads the block's leading string as its tag; a block the stream cannot read throws and gives an
// empty result.
QString TPicture::TagOf(const QByteArray &aBlock)
{
    try {
        TMetaStream s(aBlock);
        return s.readString();
    } catch (const std::exception &) {
        return {};
    }
}

std::shared_ptr<const TPicture> TPicture::Decode(const QByteArray &aBlock, QString *aError)
{
    // Every failure goes through fail, which sets aError when given and returns null, so callers
    // test only the pointer.
    auto fail = [aError](const QString &aText) -> std::shared_ptr<const TPicture> {
        if (aError)
            *aError = aText;
        return nullptr;
    };
    TPictureBlock block;
    try {
        TMetaStream s(aBlock);
        block = s.readPicture();
    } catch (const std::exception &) {
        return fail(QStringLiteral("壊れた絵です。"));
    }
    if (block.isEmpty() || block.Bytes.isEmpty())
        return fail(QStringLiteral("絵がありません。"));
    auto picture = std::make_shared<TPicture>();
    const QString tag = block.Tag.toLower();
    // The tag is compared lowercased. Only emf and svg get their own players; every other tag goes
    // to QImageReader, which finds the format from the bytes.
    if (tag == u"emf") {
        picture->FEmf = TEmfPicture::fromBytes(block.Bytes);
        if (!picture->FEmf)
            return fail(QStringLiteral("壊れた絵です。"));
        picture->FKind = TPictureKind::Metafile;
        picture->FSize = picture->FEmf->size();
    } else if (tag == u"svg") {
        auto svg = std::make_shared<QSvgRenderer>(block.Bytes);
        if (!svg->isValid())
            return fail(QStringLiteral("壊れた絵です。"));
        picture->FSvg = svg;
        picture->FKind = TPictureKind::Svg;
        // An SVG with no valid default size is given 100 x 50, so its Size is never empty.
        picture->FSize = svg->defaultSize().isValid() ? svg->defaultSize() : QSize(100, 50);
    } else {
        QBuffer buffer(&block.Bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // With auto-transform off, the image is read in its stored orientation, so the size
        // claimed below matches what read() gives.
        reader.setAutoTransform(false);
        // The size the file claims is checked before anything is decoded.
        const QSize claimed = reader.size();
        // A header that cannot be read gives an invalid size and the damaged-picture text; a valid
        // but too large size names its width and height.
        if (!claimed.isValid() || tooLarge(claimed))
            return fail(claimed.isValid() ? QStringLiteral("絵が大きすぎます（%1×%2）。").arg(claimed.width()).arg(claimed.height())
                                          : QStringLiteral("壊れた絵です。"));
        QImage image;
        if (!reader.read(&image) || image.isNull())
            return fail(QStringLiteral("壊れた絵です。"));
        picture->FImage = image;
        // Only the png tag gives Png; bmp, jpg, ico and any other tag the reader accepts become
        // Bitmap.
        picture->FKind = tag == u"png" ? TPictureKind::Png : TPictureKind::Bitmap;
        picture->FSize = image.size();
    }
    // Checked for every kind, since EMF and SVG sizes did not pass the reader's test; an empty
    // size is refused as well.
    if (picture->FSize.isEmpty() || tooLarge(picture->FSize))
        return fail(QStringLiteral("絵が大きすぎます。"));
    return picture;
}

void TPicture::Draw(QPainter &aPainter, const QRectF &aTarget) const
{
    // A zero width or height draws nothing.
    if (aTarget.width() == 0 || aTarget.height() == 0)
        return;
    // Mirrored by negative sizes: drawn into the normalised rectangle
    // through a reflection.
    const QRectF box = aTarget.normalized();
    aPainter.save();
    // The origin moves to the box centre and each negative side flips its axis before drawing into
    // a rectangle centred on the origin. For example, a target of width -100 gives a box of width
    // 100 and scale(-1, 1), so the picture appears mirrored left-right in the same place.
    aPainter.translate(box.center());
    aPainter.scale(aTarget.width() < 0 ? -1 : 1, aTarget.height() < 0 ? -1 : 1);
    const QRectF at(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    switch (FKind) {
    case TPictureKind::Metafile:
        FEmf->draw(aPainter, at);
        break;
    case TPictureKind::Svg:
        FSvg->render(&aPainter, at);
        break;
    case TPictureKind::Bitmap:
    case TPictureKind::Png:
        aPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        aPainter.drawImage(at, FImage);
        break;
    case TPictureKind::None:
        break;
    }
    aPainter.restore();
}

QImage TPicture::ToImage(QSize aSize) const
{
    // Empty or over-cap sizes give a null image before anything is allocated.
    if (aSize.isEmpty() || tooLarge(aSize))
        return {};
    QImage out(aSize, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Drawn into the whole image with positive sizes, so never mirrored.
    Draw(p, QRectF(QPointF(0, 0), QSizeF(aSize)));
    return out;
}

} // namespace mirtas
