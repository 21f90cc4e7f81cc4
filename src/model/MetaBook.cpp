/*
 * Keeps a book's pages in its pool, page 0 being the common page, and one work page that SetPage
 * and MakeCurrent open and that removing, exchanging, closing and swapping clear or move. Renumber
 * keeps each page's Param.ObjValue equal to its position after pages are added, replaced or
 * removed. LoadFromStream reads the page section (count, offset table, book record, the count
 * again, then pages), locating each page and reading it through ReadPage, which has the maker
 * context build the record and reports damage. SaveToStream writes the same layout and fills the
 * offset table as each page's position becomes known.
 */
#include "model/MetaBook.h"

#include "model/MakeInfo.h"
#include "model/ObjectRecord.h"
#include "platform/Canvas.h"
#include "platform/Cp932.h"
#include "stream/LengthWord.h"
#include "stream/MetaStream.h"

#include <QPainter>
#include <QtEndian>
#include <algorithm>

namespace mirtas {

namespace {
QString reserveLine() { return QStringLiteral("－－－－－予備エリア－－－－－５０バイト－－－－－"); }
QString lineBreak() { return QStringLiteral("\r\n"); }
} // namespace

TMetaBook::TMetaBook(TMakeInfo2 &aInfo) : TKvBook(aInfo)
{
    SetMaker(std::make_unique<TPageMake>(*this));
    // Value2 starts at -1, the same value CloseBook restores.
    Param.setValue2(-1);
    FBoundsRect = QRect(0, 0, WinWidth, WinHeight);
}

TMetaBook::~TMetaBook()
{
    // Cleared before the pool frees its pages, so the work page never points at a freed page.
    FWorkPage = nullptr;
    FPool->Clear();
}

TMetaPage *TMetaBook::Pages(int aNo) const { return dynamic_cast<TMetaPage *>(Objs().GetParts(aNo)); }

TMetaPage *TMetaBook::PageById(std::int64_t aId) const
{
    // Ids of 0 or below never name a page.
    return aId > 0 ? dynamic_cast<TMetaPage *>(Objs().GetObjs(aId)) : nullptr;
}

int TMetaBook::GetPage() const { return FWorkPage ? Objs().IndexOf(FWorkPage) : -1; }

void TMetaBook::SetPage(int aValue)
{
    TMetaPage *page = Pages(aValue);
    if (!page)
        return;
    // The same page made current again is reopened without being closed first.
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

void TMetaBook::ZoomPaintPage(int aNo, TCanvas &aCanvas, double aZoom)
{
    if (TMetaPage *page = Pages(aNo))
        page->ZoomPaint(aCanvas, aZoom);
}

QImage TMetaBook::MakeThumbnail(int aNo, const QSize &aBox) const
{
    TMetaPage *page = Pages(aNo);
    // These checks keep the scale below finite and non-zero.
    if (!page || aBox.isEmpty() || WinWidth <= 0 || WinHeight <= 0 || !(page->Zoom() > 0.0))
        return {};
    // The page size as the page is laid out (a lesson page at its zoom).
    const QSizeF size = QSizeF(WinWidth, WinHeight) * page->Zoom();
    // The smaller ratio makes both sides fit. Example: an 800 x 600 page at zoom 1 in a 200 x 200
    // box gives min(0.25, 0.333) = 0.25, so a 200 x 150 image.
    const double scale = std::min(aBox.width() / size.width(), aBox.height() / size.height());
    // Clamping keeps at least one pixel per side and never lets rounding exceed the box.
    QImage image(std::clamp(qRound(size.width() * scale), 1, aBox.width()),
                 std::clamp(qRound(size.height() * scale), 1, aBox.height()), QImage::Format_RGB32);
    // At 96 dpi whatever the screen, so that a page always gives the same picture.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(image.rect());
    TCanvas canvas(painter);
    page->ZoomPaint(canvas, scale);
    return image;
}

void TMetaBook::CloseBook()
{
    if (FWorkPage)
        FWorkPage->Close();
    // Cleared before the pool is emptied so no pointer into a freed page remains.
    FWorkPage = nullptr;
    FPool->Clear();
    StoredPictures = {};
    Param.Text.clear();
    Param.setValue2(-1);
}

void TMetaBook::Renumber(int aFrom)
{
    // A negative aFrom counts from the first page.
    for (int i = std::max(aFrom, 0); i < PageCount(); ++i)
        if (TMetaPage *page = Pages(i))
            page->Param.setObjValue(i);
}

TMetaPage *TMetaBook::AdoptPage(std::unique_ptr<TMetaPage> aPage, int aAt)
{
    if (!aPage)
        return nullptr;
    aPage->SetBoundsRect(QRect(0, 0, WinWidth, WinHeight));
    // Any position outside 0..PageCount appends the page.
    if (aAt < 0 || aAt > PageCount())
        aAt = PageCount();
    auto *page = static_cast<TMetaPage *>(FPool->InsertAt(aAt, std::move(aPage)));
    // Only the pages from here on move, so reading a book stays linear.
    Renumber(aAt);
    return page;
}

void TMetaBook::ExchangePage(std::unique_ptr<TMetaPage> aPage)
{
    if (!aPage)
        return;
    // The page's own number chooses the slot it replaces; a number outside the book appends it.
    const int at = aPage->PageNo();
    aPage->SetBoundsRect(QRect(0, 0, WinWidth, WinHeight));
    TMetaPage *page = aPage.get();
    if (at >= 0 && at < PageCount()) {
        // When the work page is the one being replaced it is closed and forgotten first, so
        // FWorkPage never refers to the replaced page.
        if (FWorkPage == Pages(at)) {
            FWorkPage->Close();
            FWorkPage = nullptr;
        }
        FPool->SetParts(at, std::move(aPage));
    } else {
        FPool->InsertAt(PageCount(), std::move(aPage));
    }
    // Every page is renumbered, and the page is made current by the index it actually ended up at.
    Renumber();
    SetPage(Objs().IndexOf(page));
}

std::unique_ptr<TCommonObj> TMetaBook::RemoveObj(TCommonObj *aObj)
{
    // Cleared before the base removes the object, so the work page never refers to a detached
    // page.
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
    // With no work page there are no system objects to return.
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
    // One composite per page, in page order, for the iterator to walk.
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
    // The count is followed by one zero slot per page, which is patched below once each page's
    // position is known.
    const std::int32_t count = PageCount();
    aStream.writeInt32(count);
    const qint64 table = aStream.position();
    for (std::int32_t i = 0; i < count; ++i)
        aStream.writeInt32(0);
    TCommonObj::SaveToStream(aStream);
    aStream.writeInt32(count);
    for (std::int32_t i = 0; i < count; ++i) {
        // Slot i lies 4 * i bytes after the table start and gets lengthWord of the position where
        // page i begins.
        aStream.patchInt32(table + 4 * qint64(i), lengthWord(aStream.position()));
        Objs().GetParts(i)->SaveToStream(aStream);
    }
}

namespace {

QString pageText(const char16_t *aFormat, int aNo) { return QString::fromUtf16(aFormat).arg(aNo); }

// Whether a whole object record at aAt stores the class name aName (CP932).
// Only the name's bytes are looked at, so that a table naming many places
// costs little however long the records there are.
bool recordNamed(const QByteArray &aData, qint64 aAt, const QByteArray &aName)
{
    // Every word in the record head is a little-endian 32-bit integer.
    auto int32At = [&](qint64 aPos) { return qFromLittleEndian<qint32>(aData.constData() + aPos); };
    // The record head needs 12 bytes: length word, version and name length.
    if (aAt < 0 || aAt > aData.size() - 12)
        return false;
    const qint64 length = int32At(aAt);
    // The length must cover at least the version and name length, and the record must fit after
    // its own 4-byte length word.
    if (length < 8 || length > aData.size() - aAt - 4)
        return false;
    const qint64 n = int32At(aAt + 8); // after the length and the version
    // The name may be stored with or without a trailing zero byte. Example: a 4-byte name accepts
    // n = 4, or n = 5 when the last byte is 0.
    if (n != aName.size() && n != aName.size() + 1)
        return false;
    // The name must lie inside the record's own length.
    if (n > length - 8)
        return false;
    const QByteArrayView stored(aData.constData() + aAt + 12, n);
    return stored.first(aName.size()) == QByteArrayView(aName) && (n == aName.size() || stored.back() == 0);
}

} // namespace

std::unique_ptr<TMetaPage> TMetaBook::ReadPage(TMetaStream &aStream, int aNo, bool &aDamaged)
{
    aDamaged = false;
    const qint64 start = aStream.position();
    // -1 stands for a stream with fewer than 4 bytes left, so no record is tried.
    const std::int32_t length = aStream.remaining() >= 4 ? aStream.readInt32() : -1;
    std::unique_ptr<TMetaPage> page;
    if (length > 0 && length <= aStream.remaining()) {
        // Rewound so the maker context sees the record from its length word.
        aStream.seek(start);
        std::unique_ptr<TCommonObj> obj = Info().LoadFromStream(aStream);
        if (auto *asPage = dynamic_cast<TMetaPage *>(obj.get())) {
            // Ownership moves from the generic pointer to the page pointer without freeing the
            // object.
            obj.release();
            page.reset(asPage);
        }
    }
    if (!page) {
        // Not a page: nothing to place in the book, and its children, if
        // any, cannot be told from pages.
        if (length > 0 && length <= aStream.size() - start - 4)
            aStream.seek(start + 4 + length);
        Info().ReportDamage(start, pageText(u"ページ %1 を読めませんでした", aNo));
        aDamaged = true;
        return nullptr;
    }
    // LoadFromStream left the stream just after the length word, so it is rewound for the page to
    // read its whole record.
    aStream.seek(start);
    try {
        // A false return from the page's reader marks it damaged; the page is still returned and
        // kept.
        aDamaged = !page->LoadFromStream(aStream);
    } catch (const EStreamError &) {
        // Nested too deep or cut short: keep what was read of the page.
        aDamaged = true;
    }
    if (aDamaged)
        Info().ReportDamage(start, pageText(u"ページ %1 の記録が壊れています", aNo));
    return page;
}

bool TMetaBook::LoadFromStream(TMetaStream &aStream)
{
    CloseBook();
    if (aStream.remaining() < 4)
        return false;
    const qint64 section = aStream.position();
    const std::int32_t count = aStream.readInt32();
    // Each table entry takes 4 bytes, so a count larger than the remaining bytes allow is rejected
    // before the table is allocated.
    if (count < 0 || count > aStream.remaining() / 4) {
        Info().ReportDamage(section, QStringLiteral("ページの数が壊れています"));
        return false;
    }
    std::vector<std::int32_t> offsets(size_t(count), 0);
    for (std::int32_t &offset : offsets)
        offset = aStream.readInt32();
    const qint64 bookAt = aStream.position();
    // A damaged book record is reported but does not stop the pages from being read.
    bool ok = TCommonObj::LoadFromStream(aStream);
    if (!ok)
        Info().ReportDamage(bookAt, QStringLiteral("本の記録が壊れています"));
    // The repeated count must still be present, otherwise the section ends here.
    if (aStream.remaining() < 4) {
        Info().ReportDamage(aStream.position(), QStringLiteral("ページの区分が途中で終わっています"));
        return false;
    }
    const qint64 listedAt = aStream.position();
    const std::int32_t listed = aStream.readInt32();
    const qint64 firstPage = aStream.position();
    // The count is written twice; when the two differ, the pages of the
    // table are read and any beyond it as far as they follow each other.
    qint64 pages = count;
    if (listed != count) {
        Info().ReportDamage(listedAt, QStringLiteral("ページの数が壊れています"));
        ok = false;
        // Example: count 3 and listed 5 give 5 pages, the last two read where the previous ones
        // ended; a negative listed value clamps to 0, leaving the table's 3.
        pages = std::max<qint64>(count, std::clamp<qint64>(listed, 0, aStream.remaining() / 4));
    }
    // Only a page past the one before is followed, so no page is read twice.
    qint64 previous = firstPage - 1;
    // An offset is sound when it lies after the page read before, inside the section, and leaves
    // at least a length word before the stream's end.
    auto sound = [&](qint64 aAt) { return aAt > previous && aAt >= firstPage && aAt <= aStream.size() - 4; };
    const QByteArray pageName = cp932::encode(TMetaPage::kDisplayName);
    auto holdsPage = [&](qint64 aAt) { return sound(aAt) && recordNamed(aStream.data(), aAt, pageName); };
    for (qint64 i = 0; i < pages; ++i) {
        const bool inTable = i < count;
        const qint64 tableAt = inTable ? offsets[size_t(i)] : -1;
        const qint64 here = aStream.position();
        qint64 at = -1;
        // Preference order: the table offset holding a page record, then the spot after the
        // previous page holding one, then the table offset anyway, and past the table any sound
        // spot after the previous page.
        if (holdsPage(tableAt))
            at = tableAt;
        else if (holdsPage(here))
            at = here; // the table is wrong: the page follows the one before
        else if (sound(tableAt))
            at = tableAt; // whatever lies there is reported as it is read
        else if (!inTable && sound(here))
            at = here;
        if (at < 0) {
            Info().ReportDamage(inTable ? tableAt : here, pageText(u"ページ %1 を読めませんでした", int(i)));
            ok = false;
            // After the last table entry, no further position is known once a page cannot be
            // located, so the loop stops; inside the table it moves on to the next entry.
            if (i + 1 >= count)
                break; // nothing further is known of where pages lie
            continue;
        }
        if (inTable && at != tableAt) {
            Info().ReportDamage(tableAt, pageText(u"ページ %1 の位置が壊れています", int(i)));
            ok = false;
        }
        aStream.seek(at);
        // Recording the chosen position makes every later page lie beyond it, so no record is read
        // twice.
        previous = at;
        // Set only around ReadPage, so readers inside the page can see which page table entry they
        // belong to.
        FLoadingPage = int(i);
        bool damaged = false;
        std::unique_ptr<TMetaPage> page = ReadPage(aStream, int(i), damaged);
        FLoadingPage = -1;
        ok = ok && !damaged;
        // A damaged page is still added; only a missing page leaves its number out, so later pages
        // shift down.
        if (page)
            AdoptPage(std::move(page));
    }
    if (TMetaPage *first = Pages(0)) {
        FWorkPage = first;
        // The first page becomes the work page at layer 0 without being opened or raising OnPage.
        first->Param.Layer = 0;
    }
    return ok;
}

void TMetaBook::TakeContents(TMetaBook &aOther)
{
    Q_ASSERT(&Info() == &aOther.Info());
    if (&aOther == this)
        return;
    if (FWorkPage)
        FWorkPage->Close();
    // Chosen before the pools are swapped, since the pages move with them.
    TMetaPage *work = aOther.FWorkPage ? aOther.FWorkPage : aOther.Pages(0);
    FPool->Swap(*aOther.FPool);
    FWorkPage = work;
    aOther.FWorkPage = nullptr;

    std::swap(Param, aOther.Param);
    std::swap(Name, aOther.Name);
    // Identities are exchanged through SetId because the id is only reachable through its
    // accessors.
    const std::int64_t id = Id();
    SetId(aOther.Id());
    aOther.SetId(id);
    std::swap(WinWidth, aOther.WinWidth);
    std::swap(WinHeight, aOther.WinHeight);
    const QRect bounds = BoundsRect();
    SetBoundsRect(aOther.BoundsRect());
    aOther.SetBoundsRect(bounds);
    std::swap(DocName, aOther.DocName);
    std::swap(CreaterName, aOther.CreaterName);
    std::swap(FSaveOption, aOther.FSaveOption);
    std::swap(StoredPictures, aOther.StoredPictures);
    std::swap(posPage, aOther.posPage);
    std::swap(posStamp, aOther.posStamp);
    std::swap(posStill, aOther.posStill);
    std::swap(posFile, aOther.posFile);
    std::swap(posMainIdx, aOther.posMainIdx);
    // Both books are renumbered, so each page's number matches its position in its new book.
    Renumber();
    aOther.Renumber();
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
    // Splitting on "\n" and dropping a trailing "\r" accepts both "\r\n" and bare "\n" line
    // breaks.
    QStringList lines = aText.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Missing lines read as empty strings, so a short text gives empty names.
    DocName = lines.value(0);
    CreaterName = lines.value(1);
    bool okW = false, okH = false;
    const int w = lines.value(3).trimmed().toInt(&okW);
    const int h = lines.value(4).trimmed().toInt(&okH);
    // Both sizes must parse and lie in 1..kMaxPageSide; otherwise the default 800 x 600 is used,
    // for example when the width line reads "0".
    if (okW && okH && w >= 1 && w <= kMaxPageSide && h >= 1 && h <= kMaxPageSide) {
        WinWidth = w;
        WinHeight = h;
    } else {
        WinWidth = kDefaultWidth;
        WinHeight = kDefaultHeight;
    }
    // The book's bounds follow the page size just applied.
    FBoundsRect = QRect(0, 0, WinWidth, WinHeight);
}

void TMetaBook::ReadDescription(TMetaStream &aStream) { ApplyDescription(aStream.readString()); }

void TMetaBook::WriteDescription(TMetaStream &aStream) const { aStream.writeString(Description()); }

} // namespace mirtas
