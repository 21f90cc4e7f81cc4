#pragma once
// What the object model needs to know of the layers above it: the page
// surface that shows a book, the mouse handler in force, and anyone holding
// non-owning references to nodes. Later layers implement these; the model
// holds plain non-owning pointers that those layers clear when they go.
#include "model/ObjKinds.h"

#include <QRect>

namespace mirtas {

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

// Told when a node is destroyed, so that non-owning references to it are
// cleared at once.
class IObjWatcher {
public:
    virtual ~IObjWatcher() = default;
    virtual void ObjectGone(const TCommonObj *aObj) = 0;
};

} // namespace mirtas
