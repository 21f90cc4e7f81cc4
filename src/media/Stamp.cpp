/*
 * Implements the stamp, a 32×32 picture frame whose Param.Text holds a picture name. Each Entry
 * call looks that name up in the media services' stamp store. Data takes a new file name or an
 * own-value change, and Value reports the name. LoadOption reduces names read from a record
 * through PictureName, and DrawMissing draws a framed "?" when no picture is found. TStamp only
 * adds its class info.
 */
#include "media/Stamp.h"

#include "media/PictureStore.h"
#include "model/DisplayNames.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "stream/MetaStream.h"

#include <QPainter>

namespace mirtas {

namespace {

const QString kStampName = QStringLiteral("スタンプ");

// The defaults have no line colour, coating on and 8 handles; the action stamp later overrides
// ActType.
TObjParam stampParam()
{
    TObjParam p;
    p.ObjName = kStampName;
    p.Layer = 10;
    p.Priority = 50;
    p.ActType = setOf(atShow);
    p.Width = 1;
    p.Grabs = 8;
    p.LineColor = clNone;
    p.FaceColor = clNone;
    p.Transparency = 0;
    p.Coating = true;
    return p;
}

} // namespace

TCustomStamp::TCustomStamp(TMakeInfo2 &aInfo) : TPictureFrame(aInfo, stampParam(), QSize(32, 32)) {}

TPictureEntry *TCustomStamp::Entry() const
{
    TMediaServices *media = Media();
    // Returns null when there are no media services or Param.Text is empty; the store is asked
    // again on every call.
    return media && !Param.Text.isEmpty() ? media->StampEntry(Param.Text) : nullptr;
}

bool TCustomStamp::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand == QStringLiteral("ファイル名")) {
        // An empty result from PictureName returns false and leaves Param.Text unchanged.
        const QString bare = PictureName(aArg.toString());
        if (bare.isEmpty())
            return false;
        Param.Text = bare;
        // The cached render is dropped first, and Entry is then called only for its side effect of
        // taking the picture; its result is discarded.
        ForgetRender();
        // The picture is taken now: a placed stamp holds its picture from
        // then on, whatever the library does later.
        Entry();
        return true;
    }
    if (aCommand == valuenames::OwnValue.toString()) {
        const QVariantList args = aArg.toList();
        // A list's second item is the name, e.g. ["stamp", "cat"] gives "cat"; any other value is
        // read whole as the name.
        const QString name = PictureName(args.size() >= 2 ? args[1].toString() : aArg.toString());
        if (name.isEmpty())
            return false;
        // A name equal to the current one, ignoring case, returns true without looking anything up
        // or rebuilding.
        if (name.compare(Param.Text, Qt::CaseInsensitive) == 0)
            return true;
        TMediaServices *media = Media();
        const TPictureEntry *e = media ? media->StampEntry(name) : nullptr;
        // Both an entry and its picture are needed; otherwise the method returns false and
        // Param.Text is kept.
        if (!e || !e->Picture())
            return false; // the old picture stays
        Param.Text = name;
        ForgetRender();
        // The maker, when there is one, rebuilds the object so the new picture's shape applies.
        if (Maker())
            Maker()->ReMake(nullptr);
        return true;
    }
    return TPictureFrame::Data(aCommand, aArg);
}

bool TCustomStamp::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand == valuenames::OwnValue.toString()) {
        aArg = Param.Text;
        return true;
    }
    return TPictureFrame::Value(aCommand, aArg);
}

void TCustomStamp::LoadOption(TMetaStream &aStream)
{
    TPictureFrame::LoadOption(aStream);
    // The base read fills Param.Text first; only afterwards is it cut down to the picture's name.
    Param.Text = PictureName(Param.Text);
}

void TCustomStamp::DrawMissing(TCanvas &aCanvas, const QRect &aBox)
{
    // No picture and no question mark either: a framed "?".
    QPainter &p = aCanvas.painter();
    p.save();
    p.setPen(QPen(Qt::gray, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(aBox.adjusted(0, 0, -1, -1));
    p.drawText(aBox, Qt::AlignCenter, QStringLiteral("?"));
    p.restore();
}

const TObjInfo &TStamp::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(0, kStampName, kStampName, setOf(otSurface, otStamp),
                                 setOf(atShow, atDrag, atSize, atRotate, atAdsorb), &MakeAs<TStamp>);
        i.Caption = kStampName;
        i.Hint = QStringLiteral("スタンプのサンプル");
        return i;
    }();
    return info;
}

} // namespace mirtas
