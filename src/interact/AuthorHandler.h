#pragma once
// The mouse handler of the authoring window's page: placing, selecting,
// moving, reshaping and turning objects, linking, painting, the dropper and
// the property box, and the commands that act on the selection.
#include "interact/MouseEventHandler.h"

#include <QPoint>

namespace mirtas {

class TPropertyEvent;

class TAuthorHandler : public TMouseEventHandler {
public:
    // Arrow key codes.
    enum : int { vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40 };

    TAuthorHandler(IPageView &aView, TMakeInfo2 &aInfo);
    ~TAuthorHandler() override;

    void Construct(TMouseEventHandler *aHandler) override;

    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;

    void CreateEvent(TEventClass aEvent, TCommonObj *aObj) override;
    void CreateEvent(IToolAction *aAction, TObjMode aObjMode) override;
    using TMouseEventHandler::CreateEvent;
    void CreateNormalEvent() override;
    void CreateNullEvent() override;
    void PaintGrab(TCanvas &aCanvas) override;
    void ClearActive() override;

    // The page shown may have changed (a page command, a new book, undo):
    // snapping works on it afresh. When it is still the page shown at the
    // last call, the selection is kept (its handles follow the objects as
    // they are now); any other page starts with nothing selected.
    void PageChanged();
    // The page shown is closed: nothing stays selected on it, and the next
    // PageChanged counts as another page.
    void ClosePage() override;

    // ---- commands acting on the selection ----
    // Arrow keys (37–40): 1 pixel, 10 with Shift. False when not an arrow.
    bool KeyArrow(int aKey, TShiftState aShift);
    // Cycles a multiple selection through all / shown objects / actions.
    void KeyTab();
    void SelectAll();
    void ClearSelection();
    // Refused (false) while typing or moving and in tool modes other than
    // omNon and omActive.
    bool DeleteSelection();
    // The rotate tool button went down or up; refused during a multiple selection.
    bool SetRotate(bool aDown);
    // Mirror left-right, or turn upside down; refused during a multiple selection.
    bool Mirror(bool aUpside);
    // Toggles the lock of aObj (the active object when none), or of every
    // object of a multiple selection.
    void ToggleLock(TCommonObj *aObj = nullptr);
    // Link mode on or off (the link command's check).
    void SetLink(IToolAction *aAction, bool aOn);
    // Painting and the dropper (exclusive); refused during a multiple selection.
    bool SetCoating(IToolAction *aAction, bool aOn);
    bool SetSpoit(IToolAction *aAction, bool aOn);
    void SetAdsorbMode(bool aOn);

    // Whether the current state is a multiple selection.
    bool MultiSelecting() const;
    // The selected objects (the active object, or the multiple selection).
    TObjList Selection() const;
    TPropertyEvent *PropertyEvent() const { return FPropertyEvent.get(); }
    // The property box closed by itself: its state goes.
    void OnPropertyDestroy() { FreePropertyEvent(); }
    // Where the last release happened (the clipboard pastes there).
    QPoint LastClick() const { return FLastClick; }
    // The page widget shows the context menu at the point.
    std::function<void(int, int)> OnPopupMenu;

protected:
    TEventClass ChooseEvent(TShiftState aShift, int X, int Y) override;
    TCustomEvent *Overlay() const override;
    void ObjectGone(const TCommonObj *aObj) override;

private:
    void FreePropertyEvent();
    // Alt-click: the property box on the object at the point; whether the
    // press was taken.
    bool AltClick(TShiftState aShift, int X, int Y);
    void MoveSelection(const TRealPoint &aOffset);

    // Keeps the selection where it still is after a refresh of the same page.
    void RefreshSelection();

    std::unique_ptr<TPropertyEvent> FPropertyEvent;
    // The page shown at the last PageChanged (forgotten when it is freed).
    const TCustomCompo *FShownPage = nullptr;
    QPoint FLastClick;
    bool FPopupPress = false;
};

} // namespace mirtas
