/*
 * Registers the three sample classes and builds seeded shapes and sample books for the book-file
 * tests. Each ClassInfo builds its TObjInfo once, in a function-local static, and the same
 * reference is returned afterwards. TSampleWorld adds these classes to the context's class list
 * after the model's own. The builders take every field value from a running seed, so two books
 * filled the same way hold the same objects. A shape writes Option and then Caption, and it reads
 * them back in that order.
 */
#include "BookSamples.h"

#include "model/AClassList.h"
#include "model/MakeInfo.h"
#include "model/MakeObj.h"
#include "model/RegisterModel.h"
#include "platform/Canvas.h"
#include "stream/MetaStream.h"

#include <QPolygonF>

namespace mirtas::test {

const TObjInfo &TSampleShape::ClassInfo()
{
    // Built on the first call only. Every later call and registerSampleClasses get this same
    // object.
    static const TObjInfo info = ClassInfoOf(210, QStringLiteral("図形"), QStringLiteral("テスト図形"),
                                             setOf(otLine, otSurface), setOf(atShow, atDrag), &MakeAs<TSampleShape>);
    return info;
}

void TSampleShape::CreateMode(TSysMode) { SetMaker(std::make_unique<TDrawMake>(*this)); }

void TSampleShape::SaveOption(TMetaStream &aStream) const
{
    // Throws before any byte is written for this shape. The failure tests match this message text
    // in the reported save error.
    if (FailSave)
        throw EStreamError("cannot write this shape");
    aStream.writeInt32(Option);
    aStream.writeString(Caption);
}

void TSampleShape::LoadOption(TMetaStream &aStream)
{
    // The order must mirror SaveOption, Option then Caption, or later fields in the stream are
    // read out of step.
    Option = aStream.readInt32();
    Caption = aStream.readString();
}

void TSampleShape::DrawObj(TCanvas &aCanvas)
{
    QPolygonF outline;
    // Each stored point becomes a vertex, and drawPolygon closes the outline from the last point
    // back to the first.
    for (const TRealPoint &p : Points())
        outline << QPointF(p.rx, p.ry);
    aCanvas.setPen(Param.LineColor, Param.Width);
    aCanvas.setBrush(Param.FaceColor);
    aCanvas.painter().drawPolygon(outline);
}

const TObjInfo &TSampleSound::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(1380, QStringLiteral("アクション"), QStringLiteral("テスト音"),
                                             setOf(otAction, otFile), setOf(awSound), &MakeAs<TSampleSound>);
    return info;
}

bool TSampleSound::Value(const QString &aCommand, QVariant &aValue) const
{
    // Answers only this command, with the media file name kept in Param.Text. Every other command
    // returns false and leaves aValue untouched.
    if (aCommand != QStringLiteral("ファイル名"))
        return false;
    aValue = Param.Text;
    return true;
}

const TObjInfo &TSampleGroup::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(1510, QStringLiteral("アクション"), QStringLiteral("テストグループ"),
                                             setOf(otLink), setOf(atShow, atDrag), &MakeAs<TSampleGroup>);
    return info;
}

void registerSampleClasses(TObjClassList &aList)
{
    aList.Add(TSampleShape::ClassInfo());
    aList.Add(TSampleSound::ClassInfo());
    aList.Add(TSampleGroup::ClassInfo());
}

TSampleWorld::TSampleWorld() : ctx(std::make_unique<TAppContext>(clock, messages))
{
    // The model's classes go in first, then the sample classes.
    registerModelClasses(ctx->ObjClassList());
    registerSampleClasses(ctx->ObjClassList());
}

TSampleWorld::~TSampleWorld() = default;

std::unique_ptr<TSampleShape> sampleShape(TMakeInfo2 &aInfo, double x, double y, int aSeed)
{
    auto obj = MakeObj<TSampleShape>(aInfo);
    // Every field comes from the seed. For seed 5: layer 2, priority 5, width 2, and face clNone
    // because 5 is odd.
    obj->Param.Layer = std::uint8_t(aSeed % 3);
    obj->Param.Priority = aSeed % 7;
    obj->Param.LineColor = TColor(0x100 * (aSeed % 200));
    obj->Param.FaceColor = aSeed % 2 ? clNone : TColor(0x00FF00 - aSeed);
    obj->Param.Width = std::uint8_t(1 + aSeed % 4);
    obj->Param.Text = QStringLiteral("図形 %1 ～①㎝").arg(aSeed);
    obj->Option = aSeed * 31;
    obj->Caption = QStringLiteral("見出し%1").arg(aSeed);
    obj->SetPoints({{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}});
    // Named before centring. Both go through the maker that was set when the object was made.
    obj->Maker()->CreateName(false);
    obj->Maker()->SetCenter();
    return obj;
}

void fillSampleBook(TAuthorBook &aBook, int aPages, int aObjects)
{
    TMakeInfo2 &info = aBook.Info();
    // Starts a new book before the loop adds pages 2 to aPages. The page loop starts at 0, so the
    // common page is filled too.
    aBook.NewPageCreate();
    aBook.DocName = QStringLiteral("見本");
    aBook.CreaterName = QStringLiteral("山田");
    for (int p = 2; p <= aPages; ++p)
        aBook.AddPage();
    int seed = 0;
    for (int p = 0; p <= aPages; ++p) {
        TMetaPage *page = aBook.Pages(p);
        // The seed runs on across pages, so no two objects share one. For seed 20: x = 10 + 740 %
        // 700 = 50 and y = 10 + 1060 % 500 = 70.
        for (int i = 0; i < aObjects; ++i, ++seed) {
            const double x = 10 + (seed * 37) % 700;
            const double y = 10 + (seed * 53) % 500;
            // The tenth, twentieth and so on object is a group of two shapes, seeded seed and seed
            // + 1, the second one offset by 5.
            if (i % 10 == 9) {
                auto group = MakeObj<TSampleGroup>(info);
                info.CreateName(*group);
                group->AddObj(sampleShape(info, x, y, seed));
                group->AddObj(sampleShape(info, x + 5, y + 5, seed + 1));
                page->AddObj(std::move(group));
            } else {
                page->AddObj(sampleShape(info, x, y, seed));
            }
        }
    }
}

} // namespace mirtas::test
