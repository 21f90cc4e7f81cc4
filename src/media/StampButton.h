#pragma once
// Buttons made from a stamp: a composite whose first child is its picture
// (an action stamp) and which keeps a hidden action of its own. Everything
// visible is the picture's: it draws, is hit, moves, turns and is resized;
// the button follows its outline and bounds. In a lesson a click on the
// picture runs the hidden action. The hidden action is never stored: the
// button class makes it, also when the button is read back.
#include "actions/ForAction.h"
#include "actions/Links.h"
#include "media/Stamp.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DrawExe.h"
#include "model/ObjInfo.h"

#include <memory>

namespace mirtas {

class TStampCompo;

// The link of a button's picture to the button's hidden action. Only the
// button sets it: no link gesture starts or ends on it, and it draws no
// arrows.
class TStampLink : public TSingleLink {
public:
    using TSingleLink::TSingleLink;
    bool CanLink(TCommonObj *) const override { return false; }
    bool DoLink(TCommonObj *) override { return false; }
    void DragLinkLine(double, double) override {}
    QRect DrawLinkLine(TCanvas &, const QRect &) override { return {}; }
};

// The picture of a button ("アクションスタンプ"). Its target is the hidden
// action of its button; its visibility is the button's.
class TActionStamp : public TCustomStamp {
public:
    explicit TActionStamp(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // The button whose picture this is; none outside a button.
    TStampCompo *Compo() const;

    // The stamps' maker; in a lesson the executor TStampExe.
    void CreateMode(TSysMode aMode) override;
    // Showing or hiding the picture shows or hides its button.
    void SetVisible(bool aValue) override;
    // The target is given by the button, never found from a stored id; the
    // stored id follows the target and the picture stays clickable.
    void UpdateLink(TCustomCompo *) override {}
    void SetLinkedId(std::int64_t aId) override;
};

// The lesson executor of a button's picture: an action reaching it applies
// its effects (a button can be shown, hidden, moved); a click runs the
// hidden action.
class TStampExe : public TDrawExe {
public:
    explicit TStampExe(TActionStamp &aSelf) : TDrawExe(aSelf) {}

protected:
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;
};

// The lesson executor of the button itself: the walk goes to its picture's
// executor, and the button then takes the picture's outline again.
class TStampCompoEx : public TExe {
public:
    explicit TStampCompoEx(TStampCompo &aSelf);

protected:
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;
};

class TStampCompo : public TRepreCompo {
public:
    // "ボタン", layer 10, priority 50, atShow + atAction, 8 handles, black line.
    static TObjParam DefaultParam();

    TStampCompo(TMakeInfo2 &aInfo, const TObjParam &aParam);
    // The executor, the picture, then the hidden action.
    ~TStampCompo() override;

    // The picture: the first child, when it is an action stamp.
    TActionStamp *Stamp() const;
    TCompoAction *Action() const { return FAction.get(); }

    // The maker TCompoMaker; in a lesson the executor TStampCompoEx.
    void CreateMode(TSysMode aMode) override;
    // The button's record and its children; the first child becomes the
    // picture (a new one when the record has none) and points at the hidden
    // action the button already keeps.
    bool LoadFromStream(TMetaStream &aStream) override;

    // ---- delegated to the picture ----
    TRealPoint BCenter() const override;
    // Only while the picture is shown.
    void Paint(TCanvas &aCanvas) override;
    void DrawObj(TCanvas &aCanvas) override;
    void ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py) override;
    // The button's own filter, then the button when its picture is hit.
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    void Move(const TRealPoint &aOffset) override;
    void Scaling(double aRate, const TRealPoint &aOrg) override;
    void ReMake() override;
    void GrabToPolygon(const TGrabRect &aGrab) override;
    // The button and every child.
    void SetVisible(bool aValue) override;
    // The outline of the button and of every child that has one.
    void ZoomPolygon(double aRate);
    // The reshaping rules of the picture.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset);
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth);
    void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints);

    // Dragged only with atDrag in its own kinds.
    bool CanDrag(const TCommonObj *) const override { return inSet(Param.ActType, atDrag); }
    // The picture's link to the hidden action.
    TLink *GetLink() const override;
    // The button takes part in link gestures as a whole.
    TCommonObj *LinkObjFrom(TCommonObj *, int, int) override { return this; }

    // The button takes its picture's outline, bounds and rotation centre.
    void FollowStamp();

protected:
    // Builds the picture of aPicture (a stamp of the library), names it
    // after the button, makes it the only child, and points it at aAction,
    // which the button keeps. Subclasses call it from their constructor.
    void CreateStamp(const QString &aPicture, std::unique_ptr<TCompoAction> aAction);

private:
    friend class TActionStamp;
    // A picture for this button, framed like the button when it has a frame.
    std::unique_ptr<TActionStamp> MakeStamp(const TGrabRect *aFrame);

    QString FPictureName;
    std::unique_ptr<TCompoAction> FAction;
};

// The button's maker: the picture's maker does the work, and the button
// follows its picture's outline and bounds.
class TCompoMaker : public TCustomMaker {
public:
    explicit TCompoMaker(TStampCompo &aSelf) : TCustomMaker(aSelf) {}

    TCanvas *Canvas() const override;
    void Open() override;
    void Close() override;
    void Paint(TCanvas &aCanvas) override;
    void SetCenter() override;
    void Update() override;
    // The picture is rebuilt from aGrab; the button takes its outline.
    void ReMake(const TGrabRect *aGrab) override;
    // Repaint, recentre, redraw, repaint.
    void Refresh() override;
    // The button's transparency goes to the picture, which is rebuilt.
    void ReleaseProperty() override;

private:
    TStampCompo &Button() const { return static_cast<TStampCompo &>(Self()); }
    TCustomMaker *StampMaker() const;
};

} // namespace mirtas
