#pragma once
// Books: composites whose children are pages, page 0 being the common page.
// The book reads and writes its page section: the page count, the page
// offset table, the book's own record, the count again and the pages.
#include "model/CustomCompo.h"
#include "model/KvIterator.h"
#include "model/MetaPage.h"
#include "model/ObjInfo.h"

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

    // Closes the current page and frees all pages; Param.Value2 := -1.
    virtual void CloseBook();
    // Empties the stamp and still-picture stores (they join with the media
    // library).
    virtual void Clear() {}

    // Puts a page at its number's position (replacing the page there) and
    // makes it current.
    void ExchangePage(std::unique_ptr<TMetaPage> aPage);
    // Adds a page at a position (the end when out of range): its bounds
    // become the page size and the pages are renumbered.
    TMetaPage *AdoptPage(std::unique_ptr<TMetaPage> aPage, int aAt = -1);
    std::unique_ptr<TCommonObj> RemoveObj(TCommonObj *aObj) override;
    // Param.ObjValue := position, for every page.
    void Renumber();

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

    // The page section. Reading confines a damaged page: after one, reading
    // goes on at the next page's offset when the table gives a sound one.
    // Then the first page becomes the work page, with layer 0.
    bool LoadFromStream(TMetaStream &aStream) override;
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

protected:
    // The page class of this book's mode, for new pages.
    virtual std::unique_ptr<TMetaPage> NewPage();
    // The page becomes current and is opened with its number; OnPage is raised.
    void MakeCurrent(TMetaPage *aPage);
    friend class TOpenBook;
    TMetaPage *FWorkPage = nullptr;

private:
    std::unique_ptr<TMetaPage> ReadPage(TMetaStream &aStream, bool &aResync);
};

} // namespace mirtas
