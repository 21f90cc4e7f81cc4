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

// The linked object of a holder's owner: the last target of a multi-link
// holder, the only one of a single one; none without a holder.
inline TCommonObj *LastLinkOf(const TLink *aLink)
{
    if (!aLink)
        return nullptr;
    return aLink->IsMultiLink() ? aLink->GetLink(aLink->LinkCount() - 1) : aLink->GetLink(0);
}
// Writing the linked object: a multi-link holder adds it, a single one takes it.
inline void PutLinkTo(TLink *aLink, TCommonObj *aValue)
{
    if (!aLink)
        return;
    if (aLink->IsMultiLink())
        aLink->AddLink(aValue);
    else
        aLink->SetLink(0, aValue);
}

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
