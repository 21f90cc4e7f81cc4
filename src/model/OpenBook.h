#pragma once
// Opening a book after it has been read: common pages attached, links
// resolved, page 0 opened.
#include <QRect>
#include <QString>

namespace mirtas {

class TMetaBook;
class TSaveBook;

class TOpenBook {
public:
    explicit TOpenBook(TMetaBook &aBook) : FBook(aBook) {}
    virtual ~TOpenBook() = default;

    // Every page but page 0 shows page 0 beneath it: a stored common-page id
    // is taken only when it names page 0 (any other page has a common page
    // of its own, and chains are not followed). Each page then resolves the
    // links of its objects; page 0 is opened with number 0 and rebuilt.
    virtual void Open();
    // The book's SetPage, remembered in the book's Param.Value2.
    void SetPage(int aPage);
    // The page pictures of the page list (drawn by the window that lists them).
    virtual void DrawThumbnail() {}

protected:
    TMetaBook &FBook;
    QRect FOriginRect;
};

class TOpenAuthorBook : public TOpenBook {
public:
    using TOpenBook::TOpenBook;
};

// Given the save book when its saved pages are to be shown in the lesson.
class TOpenExecBook : public TOpenBook {
public:
    TOpenExecBook(TMetaBook &aBook, TSaveBook *aClearBook) : TOpenBook(aBook), FClearBook(aClearBook) {}
    TSaveBook *ClearBook() const { return FClearBook; }

private:
    TSaveBook *FClearBook;
};

class TOpenSaveBook : public TOpenBook {
public:
    TOpenSaveBook(TMetaBook &aBook, const QString &aFileName) : TOpenBook(aBook), FFileName(aFileName) {}
    const QString &FileName() const { return FFileName; }

private:
    QString FFileName;
};

} // namespace mirtas
