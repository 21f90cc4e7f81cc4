#pragma once
// What the object model needs to know of the layers above it: the page
// surface that shows a book, the mouse handler in force, and anyone holding
// non-owning references to nodes. Later layers implement these; the model
// holds plain non-owning pointers that those layers clear when they go.
#include "model/ObjKinds.h"

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

namespace mirtas {

class TCanvas;
class TCommonObj;

// The page surface (the view that shows the current book).
class IPageSurface {
public:
    virtual ~IPageSurface() = default;
    // Repaint a rectangle of the page (page pixels at the current zoom).
    virtual void InvalidateRect(const QRect &aRect, bool aEraseBack) = 0;
};

// The mouse handler in force, as the settings object and the pages see it.
class IGrabHandle {
public:
    virtual ~IGrabHandle() = default;
    virtual TGrabState GrabState() const = 0;
    virtual void SetGrabState(TGrabState aState) = 0;
    virtual TObjMode ObjMode() const = 0;
    virtual void SetObjMode(TObjMode aMode) = 0;
    virtual TCommonObj *ActiveObj() const = 0;
    // Drop the active object (and its handles).
    virtual void DropActive() = 0;
    // Close the page: snapping off for it, handle set cleared.
    virtual void ClosePage() = 0;
    // The user object that uses aObj, or none.
    virtual TCommonObj *ParentUseObj(TCommonObj *aObj) const = 0;
};

// An action object as the objects it reaches see it: the effect record it
// applies to them (the action objects arrive with the actions library).
class IActionParam {
public:
    virtual ~IActionParam() = default;
    virtual TActParam ActValue() const = 0;
};

// Nodes that draw and hit-test their own handles (traces and the like).
class IOwnGrab {
public:
    virtual ~IOwnGrab() = default;
    // Whether handle aIndex is hit at aPoint.
    virtual bool PtInOwnGrab(int aIndex, const QPoint &aPoint) const = 0;
    virtual void DrawOwnGrab(TCanvas &aCanvas, int aIndex) const = 0;
    // The handle's rectangle relative to its position.
    virtual QRect OwnGrabRect(int aIndex) const = 0;
};

// The operator codes of the authoring history.
enum TUndoOperator : int {
    uoCreate = 1, uoDelete = 2, uoKeyMove = 3, uoMouseMove = 5, uoLink = 8,
    uoEdit = 20, uoPriority = 21, uoClock = 25
};

// The one place every authoring change is recorded before it is made. The
// history fills it; without one nothing is recorded.
class IAuthorRecord {
public:
    virtual ~IAuthorRecord() = default;
    // One object, before the change aOperator makes to it.
    virtual void Add(int aOperator, TCommonObj *aClient, bool aPriority = false) = 0;
    // A link from the action aClient to aTarget, before it is made or undone.
    virtual void AddLink(TCommonObj *aClient, TCommonObj *aTarget) = 0;
    // Every object of a selection as one step.
    virtual void AddMulti(int aOperator, const std::vector<TCommonObj *> &aObjs, bool aPriority = false) = 0;
    // An edit that did not happen after all: drop the top record when it is
    // aOperator on aObj.
    virtual void RemoveTop(int aOperator, TCommonObj *aObj) = 0;
    // Leave recording into an animation.
    virtual void LeaveAnimation() = 0;
    // The animator whose keys the teacher edits now (none: none); changes
    // of its key copies are recorded as the animation's.
    virtual void SetAnim(TCommonObj *aAnimator) { (void)aAnimator; }
    // A change to the animator being edited or to one of its keys
    // (created, about to be deleted, moved), before it is made.
    virtual void AddAnim(int aOperator, TCommonObj *aTarget) { (void)aOperator; (void)aTarget; }
    // Records made until the matching EndStep form one step, undone
    // together; steps opened inside a step join it. EndStep(false) of the
    // outermost withdraws every record of the step (nothing changed after
    // all). Use TUndoStep (RecordScope.h) rather than calling these.
    virtual void BeginStep() {}
    virtual void EndStep(bool aKeep) { (void)aKeep; }
};

// Where lesson objects record what they change during a lesson (the lesson
// history fills it; without one nothing is recorded). aContinue false starts
// a new step, true adds to the current one.
class ILessonRecord {
public:
    virtual ~ILessonRecord() = default;
    // A picture object aObj made on the page by aParent (a trace's path shape).
    virtual void AddImage(TCommonObj *aObj, TCommonObj *aParent, bool aContinue) = 0;
    // aObj's state, before aOperator changes it.
    virtual void Edit(int aOperator, TCommonObj *aObj, bool aContinue) = 0;
    // Records then join the newest step whose operator is not aOperator.
    virtual void LastUndoNo(int aOperator) = 0;
};

// Editing a text object in a window over the page; the windows provide it
// and the text objects reach it through the maker context.
class ITextEditHost {
public:
    virtual ~ITextEditHost() = default;
    // Opens the edit window over aObj, or over aPlace (a place in the
    // authoring window, the memo panels, in screen coordinates) when given.
    // aScroll adds a vertical scroll bar; over a place the bar is always
    // there and aScroll puts it inside the place's width. False when no
    // window could be opened (one is open already).
    virtual bool StartEdit(TCommonObj &aObj, bool aScroll, const QRect *aPlace) = 0;
    // Ends editing aObj (nothing when it is not being edited).
    virtual void EndEdit(TCommonObj &aObj) = 0;
    virtual bool Editing(const TCommonObj &aObj) const = 0;
    // aObj is going: its window closes without touching it.
    virtual void Forget(const TCommonObj &aObj) = 0;
};

// The program's media services (picture stores, the picture library, the
// sound player), implemented in the media library and reached by its
// objects through the maker context.
class IMediaServices {
public:
    virtual ~IMediaServices() = default;
};

// The lesson's page controller (implemented in the actions library, reached
// through the maker context while a lesson runs). Requests never run inside
// the handler that makes them: they wait for the program's next idle moment
// and run one after the other.
class IPageControl {
public:
    virtual ~IPageControl() = default;
    // Turns to a page: aValue is a page number, or with aRelative an offset
    // from the current page (0: the current page is reset).
    virtual void GoTo(std::int64_t aValue, bool aRelative) = 0;
    // Resets the current page to its state as the lesson began.
    virtual void ClearPage() = 0;
    // Starts each of aTargets (those not waiting already) with a walk of its
    // own once the page change in hand is done.
    virtual void StartOnPage(const std::vector<TCommonObj *> &aTargets) = 0;
};

// Keeps nothing: where changes go until a history is given.
class TNoRecord final : public IAuthorRecord {
public:
    void Add(int, TCommonObj *, bool) override {}
    void AddLink(TCommonObj *, TCommonObj *) override {}
    void AddMulti(int, const std::vector<TCommonObj *> &, bool) override {}
    void RemoveTop(int, TCommonObj *) override {}
    void LeaveAnimation() override {}
};

// Told when a node is destroyed, so that non-owning references to it are
// cleared at once.
class IObjWatcher {
public:
    virtual ~IObjWatcher() = default;
    virtual void ObjectGone(const TCommonObj *aObj) = 0;
};

} // namespace mirtas
