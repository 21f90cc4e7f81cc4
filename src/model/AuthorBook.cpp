/*
 * Holds the three kinds of book. The authoring book adds and removes pages while keeping page 0 as
 * the common page the others point to. The lesson book re-reads a single page from the book file's
 * page table and swaps it in. The save book collects copies of lesson pages, together with the
 * common page and pictures, and writes them under a name derived from the book file.
 */
#include "model/AuthorBook.h"

#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/OpenBook.h"
#include "model/PageTarget.h"
#include "model/PaletteCategories.h"
#include "platform/Cp932.h"
#include "stream/MetaStream.h"

#include <QFileInfo>

namespace mirtas {

// ---- authoring book ----

const TObjInfo &TAuthorBook::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(-1, categories::Window.toString(), kDisplayName,
                                             setOf(otAuthor, otSurface, otPicture, otBook), 0, &MakeAs<TAuthorBook>);
    return info;
}

void TAuthorBook::NewPageCreate(const QString &pFileName)
{
    // Closes the current book, then makes page 0 as the common page and page 1 as the first real
    // page, and finally shows page 1.
    CloseBook();
    // completeBaseName drops only the last suffix: "lesson.v2.mbk" gives "lesson.v2".
    if (!pFileName.isEmpty())
        DocName = QFileInfo(pFileName).completeBaseName();
    AdoptPage(NewPage());
    AdoptPage(NewPage());
    TOpenAuthorBook(*this).Open();
    SetPage(1);
}

TMetaPage *TAuthorBook::AddPage()
{
    const int current = GetPage();
    if (current > 0)
        FWorkPage->Close();
    // The new page goes right after the current one; with no current page (-1) it is appended.
    // Example: current page 2 puts the new page at index 3.
    const int at = current >= 0 ? current + 1 : PageCount();
    TMetaPage *page = AdoptPage(NewPage(), at);
    // Each added page that is not the common page points at page 0.
    if (TMetaPage *common = Pages(0); common && common != page)
        page->SetPage0(common);
    MakeCurrent(page);
    return page;
}

void TAuthorBook::RemovePage(int pg)
{
    // The common page (index 0) and indexes out of range are refused.
    if (pg <= 0 || pg >= PageCount())
        return;
    TMetaPage *page = Pages(pg);
    if (FWorkPage == page) {
        FWorkPage->Close();
        FWorkPage = nullptr;
    }
    for (int i = 0; i < PageCount(); ++i) {
        TMetaPage *other = Pages(i);
        // Pages that used the removed page as their common page lose it and get Coating set.
        if (other != page && other->Page0() == page) {
            other->SetPage0(nullptr);
            other->Param.Coating = true;
        }
    }
    RemoveObj(page);
    // Keeps at least one page besides the common page, pointing the fresh one at page 0.
    if (PageCount() <= 1) {
        TMetaPage *fresh = AdoptPage(NewPage());
        if (TMetaPage *common = Pages(0); common && common != fresh)
            fresh->SetPage0(common);
    }
    // Stays at the same index if it still exists, else moves to the last page. Example: removing
    // page 3 of pages 0..3 leaves 3 pages, so page 2 is shown.
    SetPage(pg < PageCount() ? pg : PageCount() - 1);
    // Every page re-resolves its links after the indexes shift.
    for (int i = 0; i < PageCount(); ++i)
        Pages(i)->UpdateLink(Pages(i));
}

TAuthorBook::TDeleteCheck TAuthorBook::IsCanPageDelete(int) const
{
    // After the deletion the last page would be PageCount() - 2.
    const int lastRemaining = PageCount() - 2;
    auto it = CreateIterator(names::PageControl.toString());
    while (it->HasNext()) {
        const auto *target = dynamic_cast<const IPageTarget *>(it->GetObject());
        // A page control with no target (negative) never blocks a deletion.
        if (!target || target->TargetPage() < 0)
            continue;
        // The check uses only the page count, not which page is removed; the first offending
        // control is reported with its page.
        if (target->TargetPage() > lastRemaining)
            return {false, it->GetPage(), it->GetObject()};
    }
    return {};
}

// ---- lesson book ----

const TObjInfo &TExecBook::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(-1, categories::Window.toString(), TAuthorBook::kDisplayName,
                                             setOf(otExec, otSurface), 0, &MakeAs<TExecBook>);
    return info;
}

bool TExecBook::ResetPage(TMetaStream &aStream)
{
    const int a = GetPage();
    if (a < 0)
        return false;
    // The lesson undo stack records the page here before it is replaced.
    TMetaPage *current = FWorkPage;
    // The page is closed before reading; failures before the exchange reopen it at the same index.
    current->Close();
    try {
        // Book file: header text, the seven section offsets ([2] = pages),
        // then the page count and the page offset table.
        aStream.seek(0);
        aStream.readStringLimited(100000);
        aStream.skip(8);
        const std::int32_t section = aStream.readInt32();
        aStream.seek(section);
        const std::int32_t count = aStream.readInt32();
        // The count must exceed the page index, and the offset table must fit in the remaining
        // bytes at 4 bytes each. Example: count 10 needs at least 40 bytes left.
        if (count <= a || count > aStream.remaining() / 4) {
            current->Open(a);
            return false;
        }
        // Skips the offsets of pages 0 to a-1, leaving the offset of page a next.
        aStream.skip(4 * qint64(a));
        const std::int32_t at = aStream.readInt32();
        aStream.seek(at);
        std::unique_ptr<TCommonObj> obj = Info().LoadFromStream(aStream);
        auto *page = dynamic_cast<TMetaPage *>(obj.get());
        if (!page)
            throw EStreamError("Not a page record");
        obj.release();
        std::unique_ptr<TMetaPage> fresh(page);
        // The record is read twice: first to make a node of the recorded class, then again from
        // the same offset into that node.
        aStream.seek(at);
        fresh->LoadFromStream(aStream);
        fresh->Param.setObjValue(a);
        // Cleared before the exchange so the replaced page is not treated as the work page.
        FWorkPage = nullptr;
        ExchangePage(std::move(fresh));
        // ExchangePage made it current, which laid it out at the window's
        // zoom; resolve as the opener does.
        TMetaPage *now = Pages(a);
        if (TMetaPage *common = Pages(0); common && common != now && now->Page0() != common)
            now->SetPage0(common);
        now->ReMake();
        now->UpdateLink(now);
        return true;
    } catch (const EStreamError &) {
        // The old page is reopened only while it is still the work page, that is, when the failure
        // came before the exchange.
        if (FWorkPage == current)
            current->Open(a);
        return false;
    }
}

// ---- save book ----

TSaveBook::TSaveBook(TMakeInfo2 &aInfo) : TMetaBook(aInfo) { Param.setObjValue(kDefaultLimit); }

const TObjInfo &TSaveBook::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(-1, categories::Window.toString(), TAuthorBook::kDisplayName,
                                             setOf(otSurface, otBook), 0, nullptr);
    return info;
}

bool TSaveBook::SavePage(const TMetaBook &aBook)
{
    const TMetaPage *current = aBook.WorkPage();
    const TMetaPage *common = aBook.Pages(0);
    // Refuses when the lesson book has no current page or no common page, or when the limit is
    // reached.
    if (!current || !common || SavedCount() >= Limit())
        return false;
    // The saved pages take the lesson book's pictures along.
    StoredPictures.AddMissing(aBook.StoredPictures);
    // The first save copies the window size and puts a copy of the common page at index 0.
    if (PageCount() == 0) {
        WinWidth = aBook.WinWidth;
        WinHeight = aBook.WinHeight;
        FBoundsRect = QRect(0, 0, WinWidth, WinHeight);
        std::unique_ptr<TCommonObj> copy = common->CopySelf();
        auto *page = dynamic_cast<TMetaPage *>(copy.get());
        if (!page)
            return false;
        copy.release();
        AdoptPage(std::unique_ptr<TMetaPage>(page), 0);
    }
    std::unique_ptr<TCommonObj> copy = current->CopySelf();
    auto *page = dynamic_cast<TMetaPage *>(copy.get());
    if (!page)
        return false;
    copy.release();
    // The same page may be saved twice: each saved page gets its own id.
    page->TCommonObj::ReName(0);
    // The copy points at the save book's own common page, not the lesson book's.
    page->SetPage0(Pages(0));
    page->SetZoom(current->Zoom());
    AdoptPage(std::unique_ptr<TMetaPage>(page));
    // The page's picture for the saved-pages list is made by the lesson window.
    return true;
}

QString TSaveBook::SaveFileName(const QString &aBookFile)
{
    const QFileInfo file(aBookFile);
    // Example: "/d/book.mbk" becomes "/d/book[保存<id>].mbk"; a file without a suffix gets none.
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    return file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("[保存")
        + Info().CreateId() + QLatin1Char(']') + suffix;
}

QString TSaveBook::SaveToFile(const QString &aBookFile, const TBookWriter &aWrite)
{
    // Nothing saved, or no writer, gives an empty name and writes nothing.
    if (SavedCount() == 0 || !aWrite)
        return {};
    if (FWorkPage) {
        FWorkPage->Close();
        FWorkPage = nullptr;
    }
    // Link ids are brought up to date before the writer runs.
    UpdateLinkId();
    const QString file = SaveFileName(aBookFile);
    // The chosen file name is returned only when the writer reports success.
    return aWrite(*this, file, kSaveOption) ? file : QString();
}

void TSaveBook::Clear()
{
    TMetaBook::CloseBook();
    // Unlike CloseBook, Clear also resets ClearFlag.
    ClearFlag = false;
}

void TSaveBook::CloseBook() { TMetaBook::CloseBook(); }

} // namespace mirtas
