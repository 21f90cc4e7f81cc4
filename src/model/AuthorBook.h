#pragma once
// The three books of the program: the authoring book (pages are made and
// removed here), the lesson book (pages come from the handed-over stream or
// a file) and the save book (pages saved during a lesson).
#include "model/MetaBook.h"

namespace mirtas {

class TAuthorBook : public TMetaBook {
public:
    static inline const QString kDisplayName = QStringLiteral("ミルタスブック");

    using TMetaBook::TMetaBook;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // A new book: the common page and page 1, opened at page 1. The document
    // name is the file's base name when one is given.
    void NewPageCreate(const QString &pFileName = QString());
    // A new page after the current one, made current and opened.
    TMetaPage *AddPage();
    // Removes page pg (never page 0). Pages that showed it beneath them lose
    // their common page and paint their own background; a book left with one
    // page or none gets a fresh page 1.
    void RemovePage(int pg);

    struct TDeleteCheck {
        bool allowed = true;
        int pageNo = -1;               // the page holding the refusing action
        TCommonObj *action = nullptr;  // the page-control action that needs the page
    };
    // Refuses when a page-control action ("ページ制御") turns to the last
    // page or beyond the pages that would remain after deleting apid.
    TDeleteCheck IsCanPageDelete(int apid) const;
};

class TExecBook : public TMetaBook {
public:
    using TMetaBook::TMetaBook;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // The page-clear button: page a (the current one) is read again from the
    // book as handed over to the lesson (a whole book-file image) and laid
    // out at the window's zoom like the page it replaces. When that book
    // holds no page a, the page is only opened again. Returns whether the
    // page was read again.
    bool ResetPage(TMetaStream &aStream);
};

class TSaveBook : public TMetaBook {
public:
    static constexpr std::int32_t kDefaultLimit = 32;
    // The save option its files are written with.
    static inline const QString kSaveOption = QStringLiteral("頁保存");
    // The book-file writer: writes aBook to aFile with a save option.
    using TBookWriter = std::function<bool(TMetaBook &aBook, const QString &aFile, const QString &aOption)>;

    explicit TSaveBook(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // The most pages it holds besides the copy of the common page (Param.ObjValue).
    std::int32_t Limit() const { return Param.objValue(); }
    int SavedCount() const { return PageCount() > 0 ? PageCount() - 1 : 0; }

    // Saves a copy of the lesson book's current page (with a copy of its
    // common page on the first save). Refused (false) when full.
    bool SavePage(const TMetaBook &aBook);
    // The file the saved pages go to: beside the lesson's book file, named
    // after that file + "[保存" + a fresh id + "]" + its extension. Only the
    // book file's own name is used, never text stored inside the book.
    QString SaveFileName(const QString &aBookFile);
    // Writes the saved pages to SaveFileName (aBookFile) with kSaveOption
    // through aWrite: the page shown is closed first and the stored link ids
    // are refreshed. Returns the file written; empty when no page is saved
    // or the writer failed.
    QString SaveToFile(const QString &aBookFile, const TBookWriter &aWrite);
    // Frees the saved pages; ClearFlag := false.
    void Clear() override;
    void CloseBook() override;

    // The saved pages are shown instead of the lesson's own when a lesson starts.
    bool ClearFlag = false;
};

} // namespace mirtas
