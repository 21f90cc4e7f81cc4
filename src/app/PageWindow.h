#pragma once
// The main window that shows the page surface in a scroll area with the
// window colour around it, and a status line.
#include <QMainWindow>

class QScrollArea;

namespace mirtas {

class TBaseForm;

class TPageWindow : public QMainWindow {
    Q_OBJECT
public:
    TPageWindow(TBaseForm *surface, const QColor &windowColor, QWidget *parent = nullptr);
    TBaseForm *surface() const { return FSurface; }

private:
    TBaseForm *FSurface;
    QScrollArea *FScroll;
};

} // namespace mirtas
