#pragma once
// The colour picker: a small tool window with a colour hexagon (the hues
// around a white centre), a grey ramp and, under them, a strip running from
// light to dark through the current colour. Clicking any of the three takes
// the colour of the pixel clicked; the strip is then drawn again from that
// colour, unless the click was on the strip itself.
//
// The picker knows nothing of the handler: the program gives it the colour
// sample and takes the colour chosen through OnColor.
#include "platform/Color.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>

namespace mirtas {

class TColorPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPictureWidth = 213, kPictureHeight = 321;
    // The lines of the strip and its first column (line i at x = i + kStripX).
    static constexpr int kStripLines = 200, kStripX = 5;

    explicit TColorPicker(QWidget *parent = nullptr);
    ~TColorPicker() override;

    // The colour the strip is drawn from; the strip is drawn again. Call it
    // before showing the picker and whenever the sample changes elsewhere.
    void SetSampleColor(TColor aColor);
    TColor SampleColor() const { return FSample; }
    // Draws the strip from the sample colour: its luma falls from light to
    // dark in 200 lines, its colour differences kept; the line of the
    // sample's own luma is marked.
    void GradPalette();

    // Moves the frame's top-left to the home strip's top-left now, and once
    // more when the picker is next activated (a window manager may have
    // placed it meanwhile).
    void GoHomePosition(const QRect &aHome);

    // True on the hexagon, the grey ramp and the strip.
    bool IsColorArea(QPoint aPoint) const;
    // True within the strip's band (the strip and the marker above it).
    bool InStripBand(QPoint aPoint) const;
    // The picture as drawn; the colour under a point.
    const QImage &Picture() const { return FPicture; }
    TColor ColorAt(QPoint aPoint) const;

    // A colour was clicked (the colour sample takes it).
    std::function<void(TColor)> OnColor;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

private:
    void DrawAreas();

    QImage FPicture;
    TColor FSample = clRed;
    QPoint FHome;
    bool FHomePending = false;
};

} // namespace mirtas
