#pragma once
// The lesson handler: the class handles the page directly. Objects are
// picked up, dragged, turned and resized as their lesson permissions
// (Param.ActType) allow, painted with the sample colour, dragged several at
// once, and clicks run what can be run. The object itself moves, drawn
// through the sprite compositor when one is given, and every change is
// recorded in the lesson history.
#include "interact/MouseEventHandler.h"
#include "lesson/PenSpec.h"

#include <QRect>
#include <QSize>

namespace mirtas {

class TExDrag;
class TExUndo;
class TSpriteList;

// The mark of the centre an object turns about: a red dot in a red ring of
// 21 pixels.
class TExCenter {
public:
    static constexpr int kRadius = 10;
    // Shown at aPos (rounded); the old and new areas are repainted.
    void SetPos(IPageView &aView, const TRealPoint &aPos);
    void SetVisible(IPageView &aView, bool aVisible);
    bool Visible() const { return FVisible; }
    QPoint Pos() const { return FPos; }
    QRect Area() const { return QRect(FPos - QPoint(kRadius, kRadius), QSize(2 * kRadius + 1, 2 * kRadius + 1)); }
    void Paint(TCanvas &aCanvas) const;

private:
    QPoint FPos;
    bool FVisible = false;
};

class TExecHandler : public TMouseEventHandler {
public:
    TExecHandler(IPageView &aView, TMakeInfo2 &aInfo);
    ~TExecHandler() override;

    void Construct(TMouseEventHandler *aHandler) override;
    void CreateEvent(IToolAction *aAction, TObjMode aObjMode) override;
    using TMouseEventHandler::CreateEvent;
    void CreateNormalEvent() override;
    void PaintGrab(TCanvas &aCanvas) override;
    void ClearActive() override;
    // The object taken; the one taken before becomes the last one used.
    void SetActiveObj(TCommonObj *aValue) override;

    TExDrag &ExDrag() const;
    // The first composite of the page that holds aObj; none.
    TCommonObj *ParentUseObj(TCommonObj *aObj) const override;
    // The group action ("グループ") that links to aObj on the page; none.
    TCommonObj *GroupOf(const TCommonObj &aObj) const;
    // A page was opened for the lesson: snapping starts from its objects.
    void PageOpened();
    // The lesson history (none: nothing recorded) and the sprite compositor
    // of the page widget (none: the object repaints itself in place).
    TExUndo *LessonUndo = nullptr;
    // The pen the pen palette chose last (not owned); none before any.
    TPenSpec *CurrentPen = nullptr;
    TSpriteList *Sprites = nullptr;
    QSize PageSize{1016, 740};
    // The mirror commands of the lesson window: the picked-up object turned
    // over left to right, or upside down; false when there is none.
    bool Mirror(bool aUpside);
    TExCenter &Center() { return FCenter; }
    // The last object the class used (actions without a target act on it).
    TCommonObj *LastActive() const { return FLastActive; }

    // Whether aObj is moved by an action and so cannot be turned by hand.
    static bool Driven(const TCommonObj &aObj);

protected:
    TEventClass ChooseEvent(TShiftState aShift, int X, int Y) override;
    void ObjectGone(const TCommonObj *aObj) override;

private:
    TCommonObj *FLastActive = nullptr;
    TExCenter FCenter;
};

} // namespace mirtas
