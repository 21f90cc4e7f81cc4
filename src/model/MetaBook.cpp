#include "model/MetaBook.h"

#include "model/MakeInfo.h"
#include "model/ObjectRecord.h"
#include "stream/LengthWord.h"
#include "stream/MetaStream.h"

namespace mirtas {

namespace {
QString reserveLine() { return QStringLiteral("－－－－－予備エリア－－－－－５０バイト－－－－－"); }
QString lineBreak() { return QStringLiteral("\r\n"); }
} // namespace

TMetaBook::TMetaBook(TMakeInfo2 &aInfo) : TKvBook(aInfo)
{
    SetMaker(std::make_unique<TPageMake>(*this));
    Param.setValue2(-1);
    FBoundsRect = QRect(0, 0, WinWidth, WinHeight);
}

TMetaBook::~TMetaBook()
{
    FWorkPage = nullptr;
    FPool->Clear();
}

TMetaPage *TMetaBook::Pages(int aNo) const { return dynamic_cast<TMetaPage *>(Objs().GetParts(aNo)); }

TMetaPage *TMetaBook::PageById(std::int64_t aId) const
{
    return aId > 0 ? dynamic_cast<TMetaPage *>(Objs().GetObjs(aId)) : nullptr;
}

int TMetaBook::GetPage() const { return FWorkPage ? Objs().IndexOf(FWorkPage) : -1; }

void TMetaBook::SetPage(int aValue)
{
    TMetaPage *page = Pages(aValue);
    if (!page)
        return;
    if (FWorkPage && FWorkPage != page)
        FWorkPage->Close();
    MakeCurrent(page);
}

void TMetaBook::MakeCurrent(TMetaPage *aPage)
{
    FWorkPage = aPage;
    aPage->Open(Objs().IndexOf(aPage));
    if (OnPage)
        OnPage();
}

void TMetaBook::Paint(TCanvas &aCanvas)
{
    if (FWorkPage)
        FWorkPage->Paint(aCanvas);
}

void TMetaBook::MemoPaint(int aNo, TCanvas &aCanvas)
{
    if (TMetaPage *page = Pages(aNo))
        page->Paint(aCanvas);
}

void TMetaBook::CloseBook()
{
    if (FWorkPage)
        FWorkPage->Close();
    FWorkPage = nullptr;
    FPool->Clear();
    Param.Text.clear();
    Param.setValue2(-1);
}

void TMetaBook::Renumber()
{
    for (int i = 0; i < PageCount(); ++i)
        if (TMetaPage *page = Pages(i))
            page->Param.setObjValue(i);
}

TMetaPage *TMetaBook::AdoptPage(std::unique_ptr<TMetaPage> aPage, int aAt)
{
    if (!aPage)
        return nullptr;
    aPage->SetBoundsRect(QRect(0, 0, WinWidth, WinHeight));
    if (aAt < 0 || aAt > PageCount())
        aAt = PageCount();
    auto *page = static_cast<TMetaPage *>(FPool->InsertAt(aAt, std::move(aPage)));
    Renumber();
    return page;
}

void TMetaBook::ExchangePage(std::unique_ptr<TMetaPage> aPage)
{
    if (!aPage)
        return;
    const int at = aPage->PageNo();
    aPage->SetBoundsRect(QRect(0, 0, WinWidth, WinHeight));
    TMetaPage *page = aPage.get();
    if (at >= 0 && at < PageCount()) {
        if (FWorkPage == Pages(at)) {
            FWorkPage->Close();
            FWorkPage = nullptr;
        }
        FPool->SetParts(at, std::move(aPage));
    } else {
        FPool->InsertAt(PageCount(), std::move(aPage));
    }
    Renumber();
    SetPage(Objs().IndexOf(page));
}

std::unique_ptr<TCommonObj> TMetaBook::RemoveObj(TCommonObj *aObj)
{
    if (aObj == FWorkPage)
        FWorkPage = nullptr;
    auto obj = TKvBook::RemoveObj(aObj);
    Renumber();
    return obj;
}

QString TMetaBook::GetPageName(int aNo) const
{
    const TMetaPage *page = Pages(aNo);
    return page ? page->Name : QString();
}

TCommonObj *TMetaBook::GetSysObj(int aNo) const
{
    return FWorkPage ? FWorkPage->SysObjs().Objs().GetParts(aNo) : nullptr;
}

TCommonObj *TMetaBook::GetSysObj0(int aNo) const
{
    const TMetaPage *common = Pages(0);
    return common ? common->SysObjs().Objs().GetParts(aNo) : nullptr;
}

void TMetaBook::SetSysObjRect(int aId, const QRect &aRect)
{
    if (TCommonObj *obj = GetSysObj(aId))
        obj->SetBoundsRect(aRect);
}

TCommonObj *TMetaBook::AddPrintObj()
{
    TMetaPage *common = Pages(0);
    return common ? common->SysObjs().AddPrintObj() : nullptr;
}

std::unique_ptr<TKvIterator> TMetaBook::CreateIterator(TKvIterator::TFilter aFilter) const
{
    std::vector<const TCustomCompo *> pages;
    for (const TCommonObj *page : Objs())
        pages.push_back(page->AsCompo());
    return std::make_unique<TKvIterator>(std::move(pages), std::move(aFilter));
}

std::unique_ptr<TKvIterator> TMetaBook::CreateIterator(const QString &aName) const
{
    return CreateIterator([aName](const TCommonObj &o) { return o.GetObjInfo().Name == aName; });
}

std::unique_ptr<TKvIterator> TMetaBook::CreateIterator(TObjType aType) const
{
    return CreateIterator([aType](const TCommonObj &o) { return inSet(o.GetObjInfo().FormType, aType); });
}

std::unique_ptr<TKvIterator> TMetaBook::CreateIterator(TActKind aAct) const
{
    return CreateIterator([aAct](const TCommonObj &o) { return inSet(o.Param.ActType, aAct); });
}

std::unique_ptr<TMetaPage> TMetaBook::NewPage()
{
    std::unique_ptr<TMetaPage> page;
    if (Info().SysMode == smExec)
        page = MakeObj<TExecPage>(Info());
    else
        page = MakeObj<TAuthorPage>(Info());
    Info().CreateName(*page);
    return page;
}

// ---- the page section ----

void TMetaBook::SaveToStream(TMetaStream &aStream) const
{
    const std::int32_t count = PageCount();
    aStream.writeInt32(count);
    const qint64 table = aStream.position();
    for (std::int32_t i = 0; i < count; ++i)
        aStream.writeInt32(0);
    TCommonObj::SaveToStream(aStream);
    aStream.writeInt32(count);
    for (std::int32_t i = 0; i < count; ++i) {
        aStream.patchInt32(table + 4 * qint64(i), lengthWord(aStream.position()));
        Objs().GetParts(i)->SaveToStream(aStream);
    }
}

std::unique_ptr<TMetaPage> TMetaBook::ReadPage(TMetaStream &aStream, bool &aResync)
{
    aResync = false;
    const qint64 start = aStream.position();
    const std::int32_t length = aStream.readInt32();
    if (length <= 0 || length > aStream.remaining()) {
        aResync = true;
        return nullptr;
    }
    aStream.seek(start);
    std::unique_ptr<TCommonObj> obj = Info().LoadFromStream(aStream);
    aStream.seek(start);
    std::unique_ptr<TMetaPage> page(dynamic_cast<TMetaPage *>(obj.get()));
    if (!page) {
        // Not a page: nothing to place in the book; its children, if any,
        // cannot be told from pages, so go on from the next page's offset.
        aStream.seek(start + 4 + length);
        aResync = true;
        return nullptr;
    }
    obj.release();
    try {
        page->LoadFromStream(aStream);
    } catch (const EStreamError &) {
        // Nested too deep or cut short: keep what was read of the page.
        aResync = true;
    }
    return page;
}

bool TMetaBook::LoadFromStream(TMetaStream &aStream)
{
    CloseBook();
    if (aStream.remaining() < 4)
        return false;
    const std::int32_t count = aStream.readInt32();
    if (count < 0 || count > aStream.remaining() / 4)
        return false;
    std::vector<std::int32_t> offsets(size_t(count), 0);
    for (std::int32_t &offset : offsets)
        offset = aStream.readInt32();
    const qint64 firstPage = aStream.position();
    bool ok = TCommonObj::LoadFromStream(aStream);
    if (aStream.remaining() < 4)
        return false;
    const std::int32_t listed = aStream.readInt32();
    bool resync = false;
    for (std::int32_t i = 0; i < listed && aStream.remaining() >= 4; ++i) {
        if (resync) {
            // Only an offset inside the section and past the book record helps.
            if (i >= count || offsets[size_t(i)] < firstPage || offsets[size_t(i)] > aStream.size() - 4)
                break;
            aStream.seek(offsets[size_t(i)]);
        }
        std::unique_ptr<TMetaPage> page = ReadPage(aStream, resync);
        ok = ok && !resync;
        if (page)
            AdoptPage(std::move(page));
    }
    if (TMetaPage *first = Pages(0)) {
        FWorkPage = first;
        first->Param.Layer = 0;
    }
    return ok;
}

// ---- description ----

QString TMetaBook::Description() const
{
    const QString br = lineBreak();
    return DocName + br + CreaterName + br + br + QString::number(WinWidth) + br + QString::number(WinHeight) + br
        + reserveLine();
}

void TMetaBook::ApplyDescription(const QString &aText)
{
    QStringList lines = aText.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    DocName = lines.value(0);
    CreaterName = lines.value(1);
    bool okW = false, okH = false;
    const int w = lines.value(3).trimmed().toInt(&okW);
    const int h = lines.value(4).trimmed().toInt(&okH);
    if (okW && okH && w >= 1 && w <= kMaxPageSide && h >= 1 && h <= kMaxPageSide) {
        WinWidth = w;
        WinHeight = h;
    } else {
        WinWidth = kDefaultWidth;
        WinHeight = kDefaultHeight;
    }
    FBoundsRect = QRect(0, 0, WinWidth, WinHeight);
}

void TMetaBook::ReadDescription(TMetaStream &aStream) { ApplyDescription(aStream.readString()); }

void TMetaBook::WriteDescription(TMetaStream &aStream) const { aStream.writeString(Description()); }

} // namespace mirtas
