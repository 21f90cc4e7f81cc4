/*
 * Sets up a fresh application context for each test, with the model's classes and the test classes
 * registered, and provides helpers that make named objects through that context's make info.
 * fileImage writes a book file image: a header string, seven int32 slots and the saved pages.
 * lessonBook reads such an image back in exec mode, opened at page 1. The two must agree on where
 * the third slot lies and what offset it holds.
 */
#include "ModelFixture.h"

#include "model/AuthorBook.h"
#include "model/MakeObj.h"
#include "model/OpenBook.h"
#include "model/SysInfo.h"
#include "stream/MetaStream.h"
#include "model/RegisterModel.h"

namespace mirtas::test {

const TObjInfo &TTestLeaf::ClassInfo()
{
    // Built once on first call; MakeAs<TTestLeaf> is the factory the class list uses to create
    // instances by record.
    static const TObjInfo info = ClassInfoOf(210, QStringLiteral("図形"), QStringLiteral("テスト図形"),
                                             setOf(otLine, otSurface), setOf(atShow, atDrag), &MakeAs<TTestLeaf>);
    return info;
}

// Every mode gets a TDrawMake, which is what leaf() and the tests reach through Maker().
void TTestLeaf::CreateMode(TSysMode) { SetMaker(std::make_unique<TDrawMake>(*this)); }

void TTestLeaf::SaveOption(TMetaStream &aStream) const
{
    // The write order must match LoadOption: Option, then Caption.
    aStream.writeInt32(Option);
    aStream.writeString(Caption);
}

void TTestLeaf::LoadOption(TMetaStream &aStream)
{
    Option = aStream.readInt32();
    Caption = aStream.readString();
}

bool TTestLeaf::Data(const QString &aCommand, const QVariant &aArg)
{
    // Any other command returns false and leaves FileNameSeen unchanged.
    if (aCommand != QStringLiteral("ファイル名"))
        return false;
    FileNameSeen = aArg.toString();
    return true;
}

void TTestPairBase::SaveOption(TMetaStream &aStream) const { aStream.writeDouble(Amount); }

void TTestPairBase::LoadOption(TMetaStream &aStream) { Amount = aStream.readDouble(); }

const TObjInfo &TTestAuthorObj::ClassInfo()
{
    // The authoring and exec records share the same names but differ in the first argument and in
    // otAuthor versus otExec. Both share TTestPairBase's option layout.
    static const TObjInfo info = ClassInfoOf(1450, QStringLiteral("アクション"), QStringLiteral("テスト両用"),
                                             setOf(otAuthor, otAction), 0, &MakeAs<TTestAuthorObj>);
    return info;
}

const TObjInfo &TTestExecObj::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(-1, QStringLiteral("アクション"), QStringLiteral("テスト両用"),
                                             setOf(otExec, otAction), 0, &MakeAs<TTestExecObj>);
    return info;
}

const TObjInfo &TTestGroup::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(1510, QStringLiteral("アクション"), QStringLiteral("テストグループ"),
                                             setOf(otLink), setOf(atShow, atDrag), &MakeAs<TTestGroup>);
    return info;
}

const TObjInfo &TTestPageControl::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(1320, QStringLiteral("アクション"), QStringLiteral("ページ制御"),
                                             setOf(otAction), setOf(atShow), &MakeAs<TTestPageControl>);
    return info;
}

const TObjInfo &TTestRect::ClassInfo()
{
    // A lambda lets Origin64 be set after ClassInfoOf, still as one static initialisation.
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(220, QStringLiteral("図形"), QStringLiteral("テスト四角"), setOf(otSurface),
                                 setOf(atShow, atDrag, atSize, atRotate), &MakeAs<TTestRect>);
        i.Origin64 = kOrigin;
        return i;
    }();
    return info;
}

const TObjInfo &TTestAction::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(1400, QStringLiteral("アクション"), QStringLiteral("テスト動作"),
                                             setOf(otAction), 0, &MakeAs<TTestAction>);
    return info;
}

void registerTestClasses(TObjClassList &aList)
{
    aList.Add(TTestRect::ClassInfo());
    aList.Add(TTestAction::ClassInfo());
    aList.Add(TTestLeaf::ClassInfo());
    aList.Add(TTestAuthorObj::ClassInfo());
    aList.Add(TTestExecObj::ClassInfo());
    aList.Add(TTestGroup::ClassInfo());
    aList.Add(TTestPageControl::ClassInfo());
}

// clock and messages are declared before ctx, so they exist when the context is built from them.
ModelTest::ModelTest() : ctx(std::make_unique<TAppContext>(clock, messages))
{
    // Model classes are registered before the test classes.
    registerModelClasses(ctx->ObjClassList());
    registerTestClasses(ctx->ObjClassList());
}

std::unique_ptr<TTestLeaf> ModelTest::leaf(double x, double y, std::uint8_t layer, std::int32_t priority)
{
    auto obj = MakeObj<TTestLeaf>(info());
    obj->Param.Layer = layer;
    obj->Param.Priority = priority;
    // A 40 x 30 outline, clockwise from (x, y). CreateName comes before SetCenter, which then
    // derives the bounds and centre from these points.
    obj->SetPoints({{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}});
    obj->Maker()->CreateName(false);
    obj->Maker()->SetCenter();
    return obj;
}

std::unique_ptr<TTestGroup> ModelTest::group()
{
    auto g = MakeObj<TTestGroup>(info());
    info().CreateName(*g);
    return g;
}

std::unique_ptr<TTestRect> ModelTest::rect(double x, double y, double w, double h)
{
    auto obj = MakeObj<TTestRect>(info());
    obj->Param.LineColor = clBlack;
    obj->Param.FaceColor = clNone;
    obj->SetPoints({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    obj->Maker()->CreateName(false);
    obj->Maker()->SetCenter();
    return obj;
}

QByteArray ModelTest::bytesOf(const TCommonObj &aObj)
{
    TMetaStream s;
    writeObject(s, aObj);
    return s.data();
}

QByteArray ModelTest::fileImage(const TMetaBook &aBook)
{
    TMetaStream s;
    s.writeString(QStringLiteral("Mirtas test V 2.01 \r\n"));
    const qint64 index = s.position();
    for (int i = 0; i < 7; ++i)
        s.writeInt32(0);
    // Fills the third slot, eight bytes past the first, with the offset where the book section
    // begins.
    s.patchInt32(index + 8, std::int32_t(s.position()));
    aBook.SaveToStream(s);
    return s.data();
}

TExecBook &ModelTest::lessonBook(const QByteArray &aImage)
{
    // The mode is switched before loading.
    ctx->SysInfo().SetSysMode(smExec);
    TExecBook &book = ctx->ExecBook();
    TMetaStream in(aImage);
    // Skips the string's int32 length word, its bytes and two slots, then jumps to the offset
    // stored in the third slot.
    in.seek(4 + in.readInt32() + 8);
    in.seek(in.readInt32());
    // EXPECT, not ASSERT: gtest's ASSERT macros can only be used in functions returning void.
    EXPECT_TRUE(book.LoadFromStream(in));
    TOpenExecBook(book, nullptr).Open();
    book.SetPage(1);
    return book;
}

} // namespace mirtas::test
