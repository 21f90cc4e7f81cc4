#pragma once
// The page surface: the widget the current page is painted on. It has no
// frame of its own; the windows dock it into their scroll or picture panel.
#include <QColor>
#include <QSize>
#include <QWidget>
#include <functional>

class QPainter;

namespace mirtas {

class TBaseForm : public QWidget {
    Q_OBJECT
public:
    using PaintFn = std::function<void(QPainter &)>;
    explicit TBaseForm(QWidget *parent = nullptr);

    // Page size at the current zoom, in pixels.
    void setPageSize(QSize size);
    QSize pageSize() const { return FPageSize; }
    // What draws the page; until a book is open the page is plain white.
    void setPainter(PaintFn fn) { FPaint = std::move(fn); update(); }
    // While loading, the surface does not paint.
    void setLoading(bool loading);
    bool isLoading() const { return FLoading; }

    QSize sizeHint() const override { return FPageSize; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QSize FPageSize{800, 600};
    PaintFn FPaint;
    bool FLoading = false;
    bool FPainting = false;
};

} // namespace mirtas
