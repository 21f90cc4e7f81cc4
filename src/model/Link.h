#pragma once
// The link of a node to the nodes it drives (the concrete links arrive with
// the action objects), and the walk over a node's links.
#include <QRect>

namespace mirtas {

class TCanvas;
class TCommonObj;

class TLink {
public:
    virtual ~TLink() = default;

    virtual TCommonObj *GetLink(int aId) const = 0;
    virtual void SetLink(int aId, TCommonObj *aValue) = 0;
    virtual bool IsLinked() const = 0;
    virtual bool CanLink(TCommonObj *aObj) const = 0;
    virtual bool DoLink(TCommonObj *aObj) = 0;
    virtual void DragLinkLine(double aX, double aY) = 0;
    virtual void AddLink(TCommonObj *aObj) = 0;
    virtual void RemoveLink(TCommonObj *aObj) = 0;
    // Draws the link lines; returns the rectangle drawn.
    virtual QRect DrawLinkLine(TCanvas &aCanvas, const QRect &aClipRect) = 0;
    virtual int LinkCount() const = 0;
    // Whether the holder keeps several targets (in link order).
    virtual bool IsMultiLink() const { return false; }

    bool LinkDrawing = false; // a link line is being dragged
};

// Walks the nodes a node is linked to.
class TLinkedObjIterator {
public:
    TLinkedObjIterator(TCommonObj &aObj, const QRect &aClipRect);
    bool HasNext();
    // The current linked node.
    TCommonObj *GetLink() const { return FinedObj; }
    int Index() const { return FId; }
    QRect ClipRect() const { return FClipRect; }

private:
    TCommonObj &FObj;
    TCommonObj *FinedObj = nullptr;
    int FId = -1;
    QRect FClipRect;
};

} // namespace mirtas
