#pragma once
// The page action ("ページ制御") turns to a page or by a number of pages;
// the page-open event ("ONページ") starts its targets whenever its page is
// shown. Both hand their request to the lesson's page controller
// (IPageControl, through the maker context).
#include "actions/ActionObj.h"
#include "actions/Links.h"
#include "model/Exe.h"
#include "model/ObjInfo.h"
#include "model/PageTarget.h"

namespace mirtas {

class TMetaBook;

// A page action never has a target: other objects link to it.
class TFor_PageLink : public TActLink {
public:
    using TActLink::TActLink;
    bool CanLink(TCommonObj *) const override { return false; }
    bool DoLink(TCommonObj *) override { return true; }
    void DragLinkLine(double, double) override {}
    QRect DrawLinkLine(TCanvas &, const QRect &) override { return {}; }
};

// The lesson executor of the page action and of the page buttons' hidden
// actions: it asks the page controller for a page and ends the walk.
class TPageEx : public TExe {
public:
    using TExe::TExe;

protected:
    // The action's ActParam: Value pages, relative when Text is empty.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;
    // The controller's GoTo; nothing without a controller.
    void GoTo(std::int64_t aValue, bool aRelative) const;
    void ClearPage() const;
};

class TFor_Page : public TSingleLinkAction, public IPageTarget {
public:
    static constexpr int kMaxEntry = 99999;

    // Layer 10, priority 30, awPage, line width 1, no handles, black line,
    // no face colour, object text "Page".
    static TObjParam DefaultParam();

    // Value 1, relative: the next page.
    explicit TFor_Page(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // Relative (ActParam.Text empty) or absolute (Text: the page's name).
    bool Relative() const { return ActParam.Text.isEmpty(); }
    // The absolute page; -1 for a relative move.
    int TargetPage() const override { return Relative() ? -1 : ActParam.Value; }

    // The teacher's entries: a number of pages, relative or absolute. An
    // absolute page must be a page of aBook (0 < page < item count); then
    // the target's name goes to Text. Otherwise the message to show, and
    // nothing changes.
    QString SetTarget(const TMetaBook *aBook, std::int64_t aValue, bool aRelative);
    // The name kept for an absolute page: the page's name, or its number
    // when it has none (an empty Text would read as relative).
    static QString PageLabel(const TMetaBook &aBook, int aPage);
    // The book this action lies in; none outside a book.
    const TMetaBook *Book() const;

    // The maker; in a lesson also the executor TPageEx.
    void CreateMode(TSysMode aMode) override;
    // In-port only, the box, and "ﾍﾟｰｼﾞ" in blue.
    void DrawObj(TCanvas &aCanvas) override;
    // Never a target: nothing is resolved, and the id stored is 0.
    void UpdateLink(TCustomCompo *) override {}
    // The page "移 動": the page ("頁"), relative ("相対"), the page's name.
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;

    static QString NoSuchPageMessage() { return QStringLiteral("無いページが指定されました。"); }
};

// What a page-open event may start: not itself or another page event, no
// class that can be shown, no page action and no copy action.
class TOnPageLink : public TMultiLink {
public:
    using TMultiLink::TMultiLink;
    bool CanLink(TCommonObj *aObj) const override;
};

// The page-open event's executor: its targets wait in the controller and
// start once the page change is done.
class TOnPageE : public TExe {
public:
    using TExe::TExe;

protected:
    // No target: false. Otherwise the targets go to the controller.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;
};

class TOnPageEx : public TOnPageE {
public:
    using TOnPageE::TOnPageE;
};

class TOnPage : public TMultiLinkAction {
public:
    // Layer 11, priority 30, no kinds, line width 1.
    static TObjParam DefaultParam();

    explicit TOnPage(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // The maker; in a lesson also the executor TOnPageEx.
    void CreateMode(TSysMode aMode) override;
    // In a lesson: the event runs each time its page opens.
    void Open(int aPNo) override;
    // Out-port only, the box, and "ON頁" centred.
    void DrawObj(TCanvas &aCanvas) override;
    // A link starts here (no object given) and never ends here.
    TCommonObj *LinkObjFrom(TCommonObj *aObj, int, int) override { return aObj ? nullptr : this; }
    // The targets' ids; an event stored on layer 10 comes back on 11.
    void LoadOption(TMetaStream &aStream) override;
};

} // namespace mirtas
