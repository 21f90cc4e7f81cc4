#pragma once
// The speech balloon ("吹き出し"): a text box whose body has rounded corners
// and a pointed tail. Its outline and handles are six points: the body
// corners 0-3 (clockwise from the top left, as created), the tail's root (4)
// and its tip (5). Like every text object it never turns or mirrors; its
// text is laid into the body's rectangle, centred from top to bottom.
//
// The stored record is the text box's: the drawable record, then the box
// record (records older than 2.0 hold the old text block, converted as the
// memo's is).
#include "model/MakeObj.h"
#include "text/TextObjects.h"

#include <QRectF>

namespace mirtas {

// The drawn outline of a balloon, in the body's own frame: corner 0 at the
// origin, the body W = |corner 0 - corner 1| wide and H = |corner 1 - corner 2|
// high.
struct TBalloonShape {
    double Radius = 0.0; // of the rounded corners
    int DtCount = 0;     // points of the body outline (4m + 5, none for a body without size)
    TGrabRect OutLine;   // the body: four quarter arcs of m + 1 points, then the first point again
    TGrabRect DrawLine;  // the body with the tail put in, closed the same way
};

// The corner radius of a body aWidth x aHeight whose text has a font
// aFontHeight pixels high: half the font height, at least 0.14 H, at most
// 0.41 H and 0.32 W.
double balloonRadius(double aWidth, double aHeight, double aFontHeight);
// Points per quarter arc of a corner of radius aRadius: 5, 18, 23 or 41.
int balloonArcPoints(double aRadius);

// The outline of the balloon with points aPoints (four corners, then root
// and tip, in page pixels) and a font aFontHeight pixels high.
//
// The tail: with d the unit direction from root to tip, two side lines run
// from the points r / 2 to either side of the root (root ± r/2 across d)
// to the tip. Each is cut with the body outline, searching from the tip
// back along the line (past its start if need be): the crossing nearest
// the tip is taken. Of the two parts of the outline between the cuts, the
// shorter one is replaced by cut, tip, cut. There is no tail when the root
// and the tip are one point, when the tip lies inside the body, or when a
// side line never meets the body.
TBalloonShape balloonShape(const TGrabRect &aPoints, double aFontHeight);

// The six points of a balloon whose body is aBody: the tail's root at the
// middle of the bottom side, its tip aTail pixels below it.
TGrabRect balloonFrameOf(const QRectF &aBody, double aTail);
// Whether a stored outline can be a balloon's: six finite points within reach.
bool saneBalloonFrame(const TGrabRect &aFrame);

class TBalloonMemo : public TCustomEditor {
public:
    // The smallest side a body may be given by dragging a corner.
    static constexpr double kMinBodySide = 23.0;
    static constexpr int kRoot = 4;
    static constexpr int kTip = 5;
    static constexpr int kPointCount = 6;
    // A new balloon's body and its tail's length.
    static constexpr double kNewWidth = 160.0;
    static constexpr double kNewHeight = 59.0;
    static constexpr double kNewTail = 13.0;
    // The tail given by creation by dragging.
    static constexpr double kCreatedTail = 8.0;

    explicit TBalloonMemo(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // The maker keeps the picture of the whole balloon, tail included.
    void CreateMode(TSysMode aMode) override;

    // The outline of the balloon as it stands, at the screen's zoom.
    TBalloonShape Shape() const;

    // ---- geometry ----
    // Takes the first six points; fewer change nothing.
    void GrabToPolygon(const TGrabRect &aGrab) override;
    // A corner follows the mouse: the two sides through it move parallel
    // so that they pass through it, the opposite corner stays, and the
    // tail's root and tip keep their place relative to the body (rounded
    // to whole pixels). The root and the tip move freely.
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    // A corner: both sides of the body at least kMinBodySide long and corner
    // 2 right of and below corner 0. The root and the tip: any place a page
    // can hold.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    // Creation ends as for every drawable (a right-button press, or a body
    // that passes CheckForm); the tail then hangs kCreatedTail pixels below
    // the middle of the bottom side.
    using TCustomEditor::IsCreateEnd;
    bool IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &pRect, const TRealPoint &pNew) override;
    int MinGrabs() const override { return kPointCount; }
    // Inside the quadrilateral of the body corners: the tail is not a place
    // to take the balloon by.
    bool PtInObj(const TRealPoint &pPoint) const override;
    // The outline with the tail, so that a dragged root or tip shows.
    void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints) override;

    // ---- storage ----
    // An outline that cannot be a balloon's gives way to a new balloon's
    // outline; the handle set always has six handles.
    void LoadData(TMetaStream &aStream) override;

protected:
    // A text box or another balloon.
    bool LikeSource(const TCustomEditor &aSource) const override;
    // The outline filled (when painted) and drawn, then the text clipped to
    // the body's rectangle.
    void DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) override;

private:
    // The pixel height of the box's default font at zoom 1.
    double FontHeight() const;
    void KeepSixHandles();
};

// The balloon's maker: its bounds are the body's, but a change repaints
// the tail's old and new place as well.
class TBalloonMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;

    // Bounds: the body corners' box grown by half the line width and one
    // pixel. The link and rotation centres are the middle of the body.
    void SetCenter() override;
    // The area as it was (tail included) is repainted too.
    void ReMake(const TGrabRect *aGrab) override;

protected:
    // All six points' box grown by half the line width and one pixel.
    QRect InvalidRect() const override;
};

} // namespace mirtas
