#pragma once
// The maker of a node: its authoring-side companion that keeps the node's
// picture, computes its bounds from its outline and names it.
#include "platform/RealPoint.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

namespace mirtas {

class TCanvas;
class TCommonObj;
class TMakeInfo2;

class TCustomMaker {
public:
    using TExtDraw = std::function<void(TCanvas &)>;

    explicit TCustomMaker(TCommonObj &aSelf);
    virtual ~TCustomMaker() = default;
    TCustomMaker(const TCustomMaker &) = delete;
    TCustomMaker &operator=(const TCustomMaker &) = delete;

    TCommonObj &Self() const { return *FSelf; }
    void SetSelf(TCommonObj &aSelf) { FSelf = &aSelf; }
    TMakeInfo2 &Info() const { return FInfo; }

    // When set, drawn instead of the node's own drawing.
    void SetExtDraw(TExtDraw aDraw) { FExtDraw = std::move(aDraw); }
    // The external routine when set, else the node's DrawObj.
    virtual void Draw(TCanvas &aCanvas);

    virtual void Open() {}
    virtual void Close() {}
    // The node's name; a new name and id from the context when aForce is set
    // or the node has no id yet.
    QString CreateName(bool aForce);
    // The page surface's canvas while it paints (may be none).
    virtual TCanvas *Canvas() const;
    // Repaint the node's area on the page surface.
    virtual void Invalidate(bool aEraseBack);
    // Draw the kept picture (base: draw the node directly).
    virtual void Paint(TCanvas &aCanvas);
    // Take handle points into the outline (IRepresent), then SetCenter,
    // Update and Invalidate.
    virtual void ReMake(const TGrabRect *aGrab);
    // An edit in the property box was stored: the object is rebuilt (a
    // class may first bring its own fields in line with what was edited).
    virtual void ReleaseProperty() { ReMake(nullptr); }
    // Bounds from the outline: its integer box.
    virtual void SetCenter();
    virtual void Refresh();
    // Redraw the kept picture.
    virtual void Update() {}

    // Order within the parent's pool.
    void MoveBack();
    void MoveFront();
    void MoveOrder(int aOrder);

    // Page coordinates beyond this are taken as this (about 16 km of page).
    static constexpr int kMaxCoordinate = 1 << 26;
    // The integer box of points (left/top inclusive, right/bottom exclusive).
    static QRect PointsBox(const TGrabRect &aPoints);

protected:
    virtual QRect InvalidRect() const;

    TExtDraw FExtDraw;

private:
    TCommonObj *FSelf;
    TMakeInfo2 &FInfo;
};

// Keeps the node's picture as a bitmap of its bounds (books and pages).
class TMakeBmpObj : public TCustomMaker {
public:
    using TCustomMaker::TCustomMaker;

    void Open() override;
    void Close() override { FGraphic = QImage(); }
    void Paint(TCanvas &aCanvas) override;
    void Update() override;
    // Draws aGraphic into the bitmap (or redraws when none is given).
    void UpdateDraw(const QImage *aGraphic);
    const QImage &Graphic() const { return FGraphic; }

private:
    QImage FGraphic;
};

} // namespace mirtas
