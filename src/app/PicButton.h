#pragma once
// The tool buttons of the windows: a picture button with the four states of
// the stored design (up, disabled, down, exclusive), a kind that stays down
// once clicked, a tag (the mediator's group), and the command it fires.
#include <QAbstractButton>
#include <QIcon>

class QAction;

namespace mirtas {

class TGxPicButton : public QAbstractButton {
    Q_OBJECT
public:
    enum TState { bsUp, bsDisabled, bsDown, bsExclusive };

    explicit TGxPicButton(QWidget *parent = nullptr);

    // While a button fires its command, the command carries this property
    // holding the button (a QObject *), so that the command set can tell a
    // click on a tool button from a menu entry or a key.
    static constexpr const char *kFiringButton = "mirtasFiringButton";
    // The caption under the picture: the command's text without the "&"
    // hot-key marks and the trailing " &".
    static QString CaptionOf(const QString &aText);

    // The command fired on a click (not owned); its caption and hint become
    // the button's tooltip.
    void setCommand(QAction *aAction);
    QAction *command() const { return FCommand; }
    // A button that stays down once clicked, until clicked again or released.
    void setStaysDown(bool aValue) { FStaysDown = aValue; }
    bool staysDown() const { return FStaysDown; }
    void setTag(int aTag) { FTag = aTag; }
    int tag() const { return FTag; }
    // The mediator reports on release instead of on press (the delete button).
    void setReportOnRelease(bool aValue) { FReportOnRelease = aValue; }
    bool reportOnRelease() const { return FReportOnRelease; }

    // The click in progress does nothing more: the button looks as before
    // the press and its release fires nothing (a window that dealt with the
    // press itself).
    void cancelClick();
    // Out of use whatever its command and the mediator say, until unlocked.
    void setLocked(bool aValue);
    bool locked() const { return FLocked; }

    TState state() const { return FState; }
    void setState(TState aState);
    bool isDown() const { return FState == bsDown || FState == bsExclusive; }
    // The picture, drawn over the button's face; the caption under it.
    void setPicture(const QIcon &aIcon) { FPicture = aIcon; update(); }
    // Without the caption the picture takes the whole face.
    void setCaptionShown(bool aValue) { FCaptionShown = aValue; update(); }

    QSize sizeHint() const override { return {60, 52}; }

Q_SIGNALS:
    // The mouse went down (before the command runs; not for a button that
    // reports on release) / came up (every button, before the command runs).
    void pressedForMediator(TGxPicButton *aButton);
    void releasedForMediator(TGxPicButton *aButton);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void SyncWithCommand();
    void Fire();

    QAction *FCommand = nullptr;
    QMetaObject::Connection FCommandLink;
    bool FPressed = false;     // the left button went down on us
    TState FStateAtPress = bsUp;
    bool FStaysDown = false;
    bool FReportOnRelease = false;
    int FTag = 0;
    TState FState = bsUp;
    QIcon FPicture;
    bool FCaptionShown = true;
    bool FLocked = false;
};

} // namespace mirtas
