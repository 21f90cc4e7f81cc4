#pragma once
// The millimetre scale of the screen (PixelsPerMM). It is fixed once, from the
// primary screen, by the application, and read from the context everywhere a
// length in millimetres becomes pixels. Tests keep the 96 dpi default.
class QScreen;

namespace mirtas {

struct TScreenScale {
    static constexpr double kDefaultDpi = 96.0;

    double pixelsPerInch = kDefaultDpi;

    double pixelsPerMM() const { return pixelsPerInch / 25.4; }

    // A missing screen or an implausible dpi (not within 24..1200) gives 96 dpi.
    static TScreenScale fromDpi(double dpi);
    static TScreenScale fromScreen(const QScreen *screen);
};

} // namespace mirtas
