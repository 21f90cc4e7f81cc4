#pragma once
// The simple text painter for small fixed captions of tools (the
// protractor's numbers and the like): a few lines in one font, centred in a
// turned rectangle given by its four corners and turned with it.
#include "model/MetaFont.h"
#include "platform/GeomTypes.h"
#include "text/TextTypes.h"

#include <QPointF>
#include <QStringList>
#include <vector>

class QPainter;

namespace mirtas {

class TLmSimpleText {
public:
    TLmSimpleText();

    // Lines are separated by "\n".
    void SetText(const QString &aText);
    const QStringList &Lines() const { return FLines; }

    void SetFontName(const QString &aFace) { FFont.SetName(aFace); }
    void SetFontStyle(std::uint8_t aStyle) { FFont.SetStyle(aStyle); }
    void SetFontColor(TColor aColor) { FFont.TxtColor = FFont.NumColor = aColor; }
    // The character height in pixels at zoom 1.
    void SetFontHeight(int aPixels) { FFont.SetHeight(aPixels); }
    const TMetaFont &Font() const { return FFont; }

    // Extra space between lines, in pixels at zoom 1.
    double LineGap = 0.0;
    double Zoom = 1.0;
    // Turns the text half round when it would otherwise read upside down.
    bool AutoTurn = true;
    // Vertical placement in the rectangle: tlTop, tlBottom, else centred.
    TTextLayout TextAlign = tlCenter;

    // One line as drawn: its baseline start and the turn (radians,
    // clockwise on the screen) of its baseline.
    struct TPlacedLine {
        QString Text;
        QPointF Origin;
        double Angle = 0.0;
    };
    // Where the lines go in the rectangle aCorners (top left, top right,
    // bottom right, bottom left as the text reads).
    std::vector<TPlacedLine> Place(const TArray4Point &aCorners) const;
    void Draw(QPainter &aPainter, const TArray4Point &aCorners) const;

private:
    TMetaFont ZoomedFont() const;

    QStringList FLines;
    TMetaFont FFont;
};

} // namespace mirtas
