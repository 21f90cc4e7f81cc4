#pragma once
// Pages: composites of page objects with hidden system objects, shown over
// the common page (page 0) they refer to. A page's number is its position in
// its book, kept in Param.ObjValue; the id of its common page is kept in
// Param.Text as decimal text.
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/ObjInfo.h"
#include "model/SysObjes.h"

namespace mirtas {

class TKvPage : public TCustomCompo {
public:
    using TCustomCompo::TCustomCompo;
};

// The maker of books and pages: their bounds are the book's page size, not
// the box of an outline.
class TPageMake : public TMakeBmpObj {
public:
    using TMakeBmpObj::TMakeBmpObj;
    void SetCenter() override {}
};

class TMetaPage : public TKvPage {
public:
    static inline const QString kDisplayName = QStringLiteral("ミルタス頁");

    explicit TMetaPage(TMakeInfo2 &aInfo);
    ~TMetaPage() override;

    int PageNo() const { return Param.objValue(); }

    // The common page: looked up by id among the pages of the same book, so
    // that it never outlives the page it names. None for page 0, for a page
    // that is its own common page and for an id that names no page.
    TMetaPage *Page0() const;
    void SetPage0(const TMetaPage *aPage);
    std::int64_t Page0Id() const { return F0PageId; }

    TSysObjes &SysObjs() const { return *FSysObjs; }
    // The thumbnail object ("サムネール") when that class is registered.
    TCommonObj *Thumbnail() const { return FThumbnail.get(); }
    // The object at a position of the page.
    TCommonObj *GetItems(int aId) const { return Objs().GetParts(aId); }

    double Zoom() const { return FZoom; }
    // The settings object's zoom and this page's become aZoom; the common
    // page takes the same zoom.
    void SetZoom(double aZoom);
    // Lays the page out at aZoom (a lesson page is shown at the size of its
    // window): every object is scaled about the page's origin by aZoom ÷
    // the page's zoom and rebuilt, the page's bounds become the book's page
    // size × aZoom and the page's zoom aZoom. A zoom that is not a positive
    // number, or one the page already has, changes nothing.
    void ZoomShow(double aZoom);

    void Open(int aPNo) override;
    // The settings object closes the page first; the system objects are
    // hidden, every object closed and the page picture dropped.
    void Close() override;
    // Over the common page (unless this page paints its own background),
    // then the page's objects.
    void Paint(TCanvas &aCanvas) override;
    // The page's own background and objects, without a common page beneath.
    void PaintOwn(TCanvas &aCanvas);
    // The page at a zoom, over its common page as Paint does, drawn from
    // the objects' own fields (ZoomDraw of each visible object in pool
    // order) and never from kept pictures, so that the same page always
    // gives the same pixels. An object that fails to draw is left out.
    void ZoomPaint(TCanvas &aCanvas, double aZoom);

    // The page record, its child list, then its system objects when the next
    // record is theirs.
    bool LoadFromStream(TMetaStream &aStream) override;
    void SaveToStream(TMetaStream &aStream) const override;

private:
    void PaintBackground(TCanvas &aCanvas) const;
    void ZoomPaintOwn(TCanvas &aCanvas, double aZoom, bool aBackground);

    std::unique_ptr<TCommonObj> FThumbnail;
    std::int64_t F0PageId = 0;
    std::unique_ptr<TSysObjes> FSysObjs;
    double FZoom = 1.0;
};

class TAuthorPage : public TMetaPage {
public:
    // Objects below this priority are actions and buttons: with the
    // front-drawing switch on they are drawn again over everything and are
    // found first.
    static constexpr std::int32_t kFrontPriority = 40;

    using TMetaPage::TMetaPage;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    void Paint(TCanvas &aCanvas) override;
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;

private:
    bool FrontDrawing() const;
};

class TExecPage : public TMetaPage {
public:
    using TMetaPage::TMetaPage;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    // The page (and its common page) is first laid out at the settings
    // object's zoom, so that a page turned to looks like the page before.
    void Open(int aPNo) override;
    // The frontmost object hit. Where there is none, the page-turning
    // action that makes the free page area its button: an action object
    // whose own kinds hold awPage and that no object of the page links to
    // (the frontmost such). None otherwise.
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    // Repaints a rectangle of the page (over its common page) onto aCanvas;
    // nothing is drawn outside aRect.
    void Update(TCanvas &aCanvas, const QRect &aRect);
    // The objects dragged together with aSelf: every group action
    // ("グループ") of the page whose own kinds hold atDrag and whose members
    // include aSelf gives its members that can be reshaped and are shown.
    // Each is appended to aMembers unless already there; returns how many
    // were appended.
    int GetColleague(const TCommonObj &aSelf, TObjList &aMembers) const;

    // Opened once in this lesson.
    bool FOpen済 = false;
};

} // namespace mirtas
