#pragma once
// The splash window: our "OPENING" picture at its natural size, centred on
// the screen, on top, without a border. It closes itself after 2300 ms or
// when clicked.
#include <QWidget>
#include <QPixmap>
#include <QTimer>

namespace mirtas {

class TOpening : public QWidget {
    Q_OBJECT
public:
    static constexpr int ShowMs = 2300;
    explicit TOpening(QWidget *parent = nullptr);

Q_SIGNALS:
    void finished();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void closeEvent(QCloseEvent *) override;

private:
    QPixmap FPicture;
    QTimer FTimer;
    bool FDone = false;
};

} // namespace mirtas
