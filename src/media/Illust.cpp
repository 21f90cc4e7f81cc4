/*
 * Builds the still-picture object and its SVG variant on top of the picture frame. Both classes
 * share one record and one class info from the helpers below and differ only in class name and
 * starting frame size. Data reads a chosen picture file into the media services' still store. It
 * keeps only the store's entry name in Param.Text and sizes the frame with FittedFrame against the
 * page of the nearest enclosing book. Entry later finds that picture again by name, falling back
 * to the tablet name. Every change of name calls ForgetRender, so the frame draws from the new
 * picture.
 */
#include "media/Illust.h"

#include "media/PictureStore.h"
#include "model/DisplayNames.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaBook.h"
#include "platform/Canvas.h"
#include "platform/MessageService.h"
#include "platform/Version.h"
#include "stream/MetaStream.h"

#include <QFileInfo>
#include <QPainter>
#include <cmath>

namespace mirtas {

namespace {

const QString kStillName = QStringLiteral("静止画");
const QString kSvgName = QStringLiteral("SVG");

// The record both classes share: layer 10, priority 50, shown in a lesson; the other fields are
// the frame's drawing defaults.
TObjParam stillParam(const QString &aName)
{
    TObjParam p;
    p.ObjName = aName;
    p.Layer = 10;
    p.Priority = 50;
    p.ActType = setOf(atShow);
    p.Width = 1;
    p.Grabs = 8;
    p.LineColor = clBlack;
    p.FaceColor = clWhite;
    p.Transparency = 0;
    p.Coating = true;
    return p;
}

TObjInfo stillInfo(const QString &aName, TObjFactory aClass)
{
    // Class index 1400; the object can be shown, dragged, sized and rotated. The caption stays
    // kStillName for both classes, the SVG class included; only the class name differs.
    TObjInfo i = ClassInfoOf(1400, QStringLiteral("アクション"), aName, setOf(otSurface, otPicture),
                             setOf(atShow, atDrag, atSize, atRotate), aClass);
    i.Caption = kStillName;
    i.Hint = QStringLiteral("静止画の表示");
    i.FilePath = QStringLiteral("CAMERA.BMP");
    return i;
}

} // namespace

TIllust::TIllust(TMakeInfo2 &aInfo) : TPictureFrame(aInfo, stillParam(kStillName), QSize(32, 32)) {}

// The SVG class starts from a 100 × 50 frame instead of the still picture's 32 × 32.
TIllust::TIllust(TMakeInfo2 &aInfo, QSize aFrame) : TPictureFrame(aInfo, stillParam(kSvgName), aFrame) {}

const TObjInfo &TIllust::ClassInfo()
{
    // Built once, on the first call, and shared by every object of the class.
    static const TObjInfo info = stillInfo(kStillName, &MakeAs<TIllust>);
    return info;
}

QRect TIllust::FittedFrame(QSize aPicture, QSize aPage)
{
    double w = aPicture.width();
    const double h = aPicture.height();
    // An empty picture or page gives the 32 × 32 starting frame instead of dividing by zero.
    if (w <= 0 || h <= 0 || aPage.isEmpty())
        return QRect(0, 0, 32, 32);
    const double r = h / w;
    const double f = w / aPage.width();
    const double g = h / aPage.height();
    // Only a picture larger than the page in either direction shrinks, by the larger ratio; the
    // height is then derived from the width, so the shape is kept. Example: 1600 × 1200 on an 800
    // × 600 page gives f = g = 2, w = 800, height 0.75 × 800 = 600; 400 × 300 keeps 400 × 300.
    if (f > 1 || g > 1)
        w = std::round(w / std::max(f, g)); // halves away from zero
    return QRect(0, 0, int(w), int(std::nearbyint(r * w)));
}

QSize TIllust::PageSize() const
{
    // Walks up the parents from the root object to the first book and takes its window size; with
    // no book the default book size is used.
    for (TCustomCompo *c = Info().RootObj; c; c = c->Parent())
        if (auto *book = dynamic_cast<TMetaBook *>(c))
            return QSize(book->WinWidth, book->WinHeight);
    return QSize(TKvBook::kDefaultWidth, TKvBook::kDefaultHeight);
}

TPictureEntry *TIllust::Entry() const
{
    TMediaServices *media = Media();
    // No media services or no name means no picture.
    if (!media || Param.Text.isEmpty())
        return nullptr;
    if (TPictureEntry *e = media->Stills.Find(Param.Text))
        return e;
    // The second lookup uses the tablet name of Param.Text, so a book written for the other kind
    // of device still finds its picture.
    return media->Stills.Find(TPictureStores::TabletName(Param.Text));
}

bool TIllust::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand == QStringLiteral("ファイル名")) {
        const QString name = aArg.toString();
        if (name.isEmpty())
            return false;
        TMediaServices *media = Media();
        // Without media services the name cannot be checked, so it is stored as given, like a
        // book's stored name. The frame size is left alone.
        if (Info().TellingStoredName || !media) {
            // A book's own name for one of its pictures.
            Param.Text = name;
            ForgetRender();
            return true;
        }
        // The palette hands over the class's own picture name: the object
        // then waits for a picture file (its blue box says so).
        const QFileInfo chosen(name);
        if (!chosen.isAbsolute() || !chosen.isFile())
            return true;
        QString error;
        const TPictureEntry *entry = media->StillFromFile(name, &error);
        // A file the store cannot read shows the store's error, or a fallback text, and returns
        // false; Param.Text and the frame keep what they had.
        if (!entry) {
            if (media->Messages)
                media->Messages->error(error.isEmpty() ? QStringLiteral("Can't Create Image") : error);
            return false;
        }
        // The store's name is kept, not the file path. The frame is reset to the fitted size, and
        // the polygon is rebuilt from it.
        Param.Text = entry->Name();
        FOrgRect = FittedFrame(entry->Size(), PageSize());
        FPolygon = FrameOf(FOrgRect);
        ForgetRender();
        return true;
    }
    if (aCommand == valuenames::OwnValue.toString()) {
        const QVariantList args = aArg.toList();
        // A list argument [object, name] uses its second item; any other argument is taken as the
        // name itself.
        const QString name = PictureName(args.size() >= 2 ? args[1].toString() : aArg.toString());
        TMediaServices *media = Media();
        // Only a picture the store already holds is accepted. Any other name changes nothing and
        // still returns true. After a change the maker rebuilds the object.
        if (!name.isEmpty() && media && media->Stills.Find(name)) {
            Param.Text = media->Stills.Find(name)->Name();
            ForgetRender();
            if (Maker())
                Maker()->ReMake(nullptr);
        }
        return true;
    }
    return TPictureFrame::Data(aCommand, aArg);
}

bool TIllust::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand == valuenames::OwnValue.toString()) {
        aArg = Param.Text;
        return true;
    }
    return TPictureFrame::Value(aCommand, aArg);
}

// Two centred lines sit above and below the box's vertical centre, with a 5-pixel gap above the
// centre. save/restore hands the painter back with its pen unchanged.
void TIllust::DrawMissing(TCanvas &aCanvas, const QRect &aBox)
{
    QPainter &p = aCanvas.painter();
    p.save();
    p.fillRect(aBox, QColor(0, 0, 255));
    p.setPen(Qt::white);
    const QFontMetrics fm(p.font());
    const int y = aBox.center().y();
    p.drawText(QRect(aBox.left(), y - fm.height() - 5, aBox.width(), fm.height()), Qt::AlignCenter,
               QStringLiteral("静止画ファイルを"));
    p.drawText(QRect(aBox.left(), y, aBox.width(), fm.height()), Qt::AlignCenter, QStringLiteral("指定して下さい"));
    p.restore();
}

// ---- SVG ----

TSvgObj::TSvgObj(TMakeInfo2 &aInfo) : TIllust(aInfo, QSize(100, 50)) {}

const TObjInfo &TSvgObj::ClassInfo()
{
    static const TObjInfo info = stillInfo(kSvgName, &MakeAs<TSvgObj>);
    return info;
}

void TSvgObj::LoadOption(TMetaStream &aStream)
{
    TIllust::LoadOption(aStream);
    // The two reserved bytes are skipped only for stream versions 2.0 and above, and only when at
    // least two bytes remain; older streams end after the mirroring.
    if (!VersionBelow(FVersion, 2.0) && aStream.remaining() >= 2)
        aStream.skip(2);
}

void TSvgObj::SaveOption(TMetaStream &aStream) const
{
    TIllust::SaveOption(aStream);
    // Always two zero bytes, matching what LoadOption skips.
    aStream.writeByte(0);
    aStream.writeByte(0);
}

} // namespace mirtas
