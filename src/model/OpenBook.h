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

    // Every page but page 0 shows the common page its stored id names, and
    // keeps that id as it was stored. Page 0 is taken instead when the id
    // names no other page of the book, or names a page that itself shows a
    // page other than page 0 (chains are not followed). Each page then
    // resolves the links of its objects; page 0 is opened with number 0 and
    // rebuilt.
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
