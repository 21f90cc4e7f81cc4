// Reads arbitrary bytes as an enhanced metafile and draws what was read.
// The records are checked when the picture is read and replayed when it is
// drawn, so whatever the checks let through is drawn here: at a small size,
// and once more mirrored onto a painter that has a transform and a clip of
// its own, which must be as they were afterwards. A crash, a sanitizer
// report, a hang or an oversized allocation is a finding.
#include "platform/EmfPlayer.h"

#include <QGuiApplication>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

using namespace mirtas;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Made once and left for the end of the process (Qt must not be torn down
// from the exit handlers).
QGuiApplication *gApp = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    gApp = new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<TEmfPicture> pic = TEmfPicture::fromBytes(bytes);
    if (!pic)
        return 0;
    check(TEmfPicture::looksLikeEmf(bytes));
    check(pic->skippedRecords() >= 0 && qsizetype(pic->skippedRecords()) <= bytes.size() / 8 + 1);
    const QSize s = pic->size();
    check(s.width() <= TEmfPicture::kMaxPictureSide && s.height() <= TEmfPicture::kMaxPictureSide);

    check(!pic->toImage(QSize(64, 64)).isNull());

    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setClipRect(QRect(4, 4, 30, 30));
    p.scale(0.5, 0.75);
    const QTransform transform = p.transform();
    const QRectF clip = p.clipBoundingRect();
    pic->draw(p, QRectF(80, 0, -80, 50));
    check(p.transform() == transform && p.clipBoundingRect() == clip);
    return 0;
}
