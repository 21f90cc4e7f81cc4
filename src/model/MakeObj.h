#pragma once
// Makers that keep a node's picture as a recorded drawing (the metafile of
// the stored scheme): replayed on paint, redrawn on Update.
#include "model/CustomMaker.h"

#include <QPicture>
#include <memory>

namespace mirtas {

class TMakeObj : public TCustomMaker {
public:
    using TCustomMaker::TCustomMaker;

    void Close() override { FGraphic.reset(); }
    void Paint(TCanvas &aCanvas) override;
    // Box of the outline, grown by half the line width on every side and by
    // one more pixel on the right and bottom.
    void SetCenter() override;
    void Update() override;
    bool HasPicture() const { return FGraphic != nullptr; }

protected:
    QRect InvalidRect() const override;
    // Whether Update clears the picture instead of drawing the node.
    virtual bool ClearsPicture() const;

    // Made on the first Update: a recorded picture is not small, and many
    // nodes are read and thrown away without ever being drawn.
    std::unique_ptr<QPicture> FGraphic;
};

// The maker of drawable nodes: the link centre follows the outline's centroid,
// and only a painted transparent node goes without a picture.
class TDrawMake : public TMakeObj {
public:
    using TMakeObj::TMakeObj;

    void SetCenter() override;
    void Refresh() override;

    // The area centroid of a closed outline; when its signed area is within
    // 0.1 of zero, the midpoint of the closing edge (PolygonCentroid).
    static TRealPoint Centroid(const TGrabRect &aPoints);

protected:
    bool ClearsPicture() const override;
};

class TPolyObjMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
};

} // namespace mirtas
