#pragma once
// The canvas the model draws on: a QPainter with the pen and brush set in
// stored colours (TColor), and the device facts the drawing rules need.
// It draws into a QImage on screen, into a QPrinter when printing, and into
// a QPicture when an object's picture is cached.
#include "platform/Color.h"

#include <QPainter>

namespace mirtas {

class TCanvas {
public:
    // dpiX: the device's horizontal pixels per inch; screen: a display
    // rather than a printer (line styles scale differently).
    TCanvas(QPainter &painter, double dpiX = 96.0, bool screen = true)
        : FPainter(painter), FDpiX(dpiX), FScreen(screen) {}

    QPainter &painter() { return FPainter; }
    double dpiX() const { return FDpiX; }
    bool isScreen() const { return FScreen; }

    // A solid pen; clNone clears it. Widths below 1 draw one pixel wide.
    void setPen(TColor color, int width);
    void clearPen() { FPainter.setPen(Qt::NoPen); FPenWidth = 0; FPenColor = clNone; }
    // A solid brush; clNone clears it.
    void setBrush(TColor color);
    void clearBrush() { FPainter.setBrush(Qt::NoBrush); }

    int penWidth() const { return FPenWidth; }
    TColor penColor() const { return FPenColor; }

private:
    QPainter &FPainter;
    double FDpiX;
    bool FScreen;
    int FPenWidth = 0;
    TColor FPenColor = clNone;
};

} // namespace mirtas
