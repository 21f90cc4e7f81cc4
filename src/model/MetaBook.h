#pragma once
// Books: composites whose children are pages, page 0 being the common page.
// The book reads and writes its page section: the page count, the page
// offset table, the book's own record, the count again and the pages.
#include "model/CustomCompo.h"
#include "model/KvIterator.h"
#include "model/MetaPage.h"
#include "model/ObjInfo.h"
#include "model/StoredPictures.h"

#include <QImage>
#include <functional>

namespace mirtas {

class TKvCompo : public TCustomCompo {
public:
    using TCustomCompo::TCustomCompo;

    // Section offsets of the file last read (filled by the book-file reader).
    std::uint32_t posPage = 0;
    std::uint32_t posStamp = 0;
    std::uint32_t posStill = 0;
    std::uint32_t posFile = 0;
    std::uint32_t posMainIdx = 0;
    QString FSaveOption;   // the option of the last save
    QString CreaterName;
    QString DocName;
};

class TKvBook : public TKvCompo {
public:
    static constexpr std::int32_t kDefaultWidth = 800;
    static constexpr std::int32_t kDefaultHeight = 600;
    static constexpr std::int32_t kMaxPageSide = 5000;

    using TKvCompo::TKvCompo;

    std::int32_t WinWidth = kDefaultWidth;   // page size at zoom 1
    std::int32_t WinHeight = kDefaultHeight;
};

class TMetaBook : public TKvBook {
public:
    explicit TMetaBook(TMakeInfo2 &aInfo);
    ~TMetaBook() override;

    int PageCount() const { return Count(); }
    TMetaPage *Pages(int aNo) const;
    TMetaPage *PageById(std::int64_t aId) const;
    TMetaPage *WorkPage() const { return FWorkPage; }

    // The current page number, -1 when none.
    int GetPage() const;
    // Out of range: nothing. Otherwise the previous page is closed when it is
    // another one, the page becomes current, is opened with its number, and
    // OnPage is raised.
    void SetPage(int aValue);
    std::function<void()> OnPage;

    // Paints the current page / a given page.
    void Paint(TCanvas &aCanvas) override;
    void MemoPaint(int aNo, TCanvas &aCanvas);
    // A given page at a zoom from the objects' own drawing (TMetaPage::ZoomPaint).
    void ZoomPaintPage(int aNo, TCanvas &aCanvas, double aZoom);
    // The picture of page aNo (over its common page) for page lists and the
    // saved pages: drawn from the objects' own drawing, scaled to fit aBox
    // with the page's proportions, at 96 dpi. A null image for a page that
    // does not exist or an empty box.
    QImage MakeThumbnail(int aNo, const QSize &aBox) const;

    // Closes the current page and frees all pages and the stored pictures;
    // Param.Value2 := -1.
    virtual void CloseBook();

    // The zoom that fits the page to a panel of aPanel pixels (a lesson
    // window's page panel, which keeps the page's proportions): 1 when the
    // panel is the page size give or take a pixel, else the larger of panel
    // height ÷ WinHeight and panel width ÷ WinWidth; a zoom within 0.0005
    // of 1 is 1. An empty panel gives the current page's zoom.
    double FitZoom(const QSize &aPanel) const;
    // Fits the book to the panel: the common page and the current page are
    // laid out at FitZoom (ZoomShow), which becomes the current page's and
    // the settings object's zoom; pages of a lesson opened later follow
    // (TExecPage::Open). Returns the zoom.
    double Resize(const QSize &aPanel);
    // Empties the stamp and still-picture lists the book holds.
    virtual void Clear() { StoredPictures = {}; }

    // Puts a page at its number's position (replacing the page there) and
    // makes it current.
    void ExchangePage(std::unique_ptr<TMetaPage> aPage);
    // Swaps in a book that was read: this book takes aOther's pages, its
    // parameters, identity, page size, description, save option, stored
    // pictures and section offsets, and aOther takes this book's (its current page closed first).
    // The work page follows its page: this book's becomes the page that was
    // aOther's work page (the first page when it had none). Both books must
    // belong to the same maker context.
    void TakeContents(TMetaBook &aOther);
    // Adds a page at a position (the end when out of range): its bounds
    // become the page size and the pages are renumbered.
    TMetaPage *AdoptPage(std::unique_ptr<TMetaPage> aPage, int aAt = -1);
    std::unique_ptr<TCommonObj> RemoveObj(TCommonObj *aObj) override;
    // Param.ObjValue := position, for every page from aFrom on.
    void Renumber(int aFrom = 0);

    QString GetPageName(int aNo) const;
    // A system object of the current page / of the common page.
    TCommonObj *GetSysObj(int aNo) const;
    TCommonObj *GetSysObj0(int aNo) const;
    void SetSysObjRect(int aId, const QRect &aRect);
    // The print-settings object on the common page.
    TCommonObj *AddPrintObj();

    // Objects of every page: by class display name, by kind flag, by action kind.
    std::unique_ptr<TKvIterator> CreateIterator(const QString &aName) const;
    std::unique_ptr<TKvIterator> CreateIterator(TObjType aType) const;
    std::unique_ptr<TKvIterator> CreateIterator(TActKind aAct) const;
    std::unique_ptr<TKvIterator> CreateIterator(TKvIterator::TFilter aFilter) const;

    // The page section. Each page is read from its offset in the page table
    // when that offset lies in the section past the page before, so that
    // whatever a damaged page or an unknown composite leaves behind never
    // runs into the next page; a page whose offset is unsound is read where
    // the page before ended. Every page dropped or damaged is reported to
    // the maker context (ReportDamage). Then the first page becomes the work
    // page, with layer 0. Returns false when the book's record or a page
    // (its place, its record) was damaged; damaged objects inside pages are
    // reported but do not count.
    bool LoadFromStream(TMetaStream &aStream) override;
    // The page being read: its number in the file's page table; -1 while no
    // page is being read.
    int LoadingPage() const { return FLoadingPage; }
    void SaveToStream(TMetaStream &aStream) const override;
    bool StoredAsRecord() const override { return false; }

    // The description: document name, creator, an empty line, page width and
    // height, and the reserved line, separated by "\r\n".
    QString Description() const;
    // Takes document name, creator and page size from a description; a size
    // outside 1..5000 gives 800 x 600.
    void ApplyDescription(const QString &aText);
    void ReadDescription(TMetaStream &aStream);
    void WriteDescription(TMetaStream &aStream) const;

    std::int32_t PrintPerPage = 1;
    QString FilePath;   // folder of the book file
    // The stamp and still-picture lists the book's file brought: they belong
    // to this book (a new or closed book has none) and go back with it.
    TBookPictures StoredPictures;

protected:
    // The page class of this book's mode, for new pages.
    virtual std::unique_ptr<TMetaPage> NewPage();
    // The page becomes current and is opened with its number; OnPage is raised.
    void MakeCurrent(TMetaPage *aPage);
    friend class TOpenBook;
    TMetaPage *FWorkPage = nullptr;

private:
    // Reads the page record at the stream's position with its children;
    // none when no page is there. aDamaged tells whether anything was wrong.
    std::unique_ptr<TMetaPage> ReadPage(TMetaStream &aStream, int aNo, bool &aDamaged);
    int FLoadingPage = -1;
};

} // namespace mirtas
