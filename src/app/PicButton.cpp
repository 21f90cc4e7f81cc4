/*
 * Implements a picture tool button that mirrors a QAction. SyncWithCommand copies the action's
 * caption, tips and enabled state on every change. A left press sets the down look, or toggles it
 * for a stays-down button, and may notify the mediator. A release inside the button notifies the
 * mediator and then triggers the action, tagged with the firing button. The paint routine draws
 * the picture centred above a small caption and shifts both by one pixel while down.
 */
#include "app/PicButton.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <qdrawutil.h>

namespace mirtas {

namespace {
constexpr int kPictureSize = 28;
constexpr int kCaptionHeight = 14;
} // namespace

TGxPicButton::TGxPicButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // The button never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setIconSize({kPictureSize, kPictureSize});
}

QString TGxPicButton::CaptionOf(const QString &aText)
{
    // Example: "保存(&S)" loses its "&" to become "保存(S)", and the regex then removes "(S)", leaving
    // "保存". "A && B" becomes "A & B".
    QString s = aText.trimmed();
    if (s.endsWith(QLatin1Char('&')))
        s.chop(1);
    // "&&" stands for a shown "&"; a single "&" marks the hot key.
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&'))
                out += s[++i];
            continue;
        }
        out += s[i];
    }
    // A hot key written as "(X)" after the mark went is dropped with it.
    static const QRegularExpression hotKey(QStringLiteral("\\([A-Z]\\)"));
    return out.remove(hotKey).trimmed();
}

void TGxPicButton::setCommand(QAction *aAction)
{
    // Cuts the previous command's link so its changes no longer reach this button.
    if (FCommandLink)
        disconnect(FCommandLink);
    FCommand = aAction;
    // A null command leaves the current text and state as they are.
    if (!FCommand)
        return;
    FCommandLink = connect(FCommand, &QAction::changed, this, &TGxPicButton::SyncWithCommand);
    SyncWithCommand();
}

// The button follows its command's enabled state and shows its texts.
void TGxPicButton::SyncWithCommand()
{
    if (!FCommand)
        return;
    setText(CaptionOf(FCommand->text()));
    setToolTip(FCommand->toolTip());
    setStatusTip(FCommand->statusTip());
    // Re-enabling returns the button to up only from disabled, so a down or exclusive button keeps
    // its look.
    if (!FCommand->isEnabled())
        setState(bsDisabled);
    else if (FState == bsDisabled)
        setState(bsUp);
}

void TGxPicButton::setState(TState aState)
{
    if (FState == aState)
        return;
    FState = aState;
    // The button is enabled only when it is neither disabled nor locked. setLocked applies the
    // same rule, so the order of the two calls does not matter.
    setEnabled(aState != bsDisabled && !FLocked);
    update();
}

void TGxPicButton::setLocked(bool aValue)
{
    FLocked = aValue;
    setEnabled(FState != bsDisabled && !FLocked);
    update();
}

void TGxPicButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || FState == bsDisabled) {
        e->ignore();
        return;
    }
    e->accept();
    FPressed = true;
    // Kept so that cancelClick or a release outside the button can restore the look it had at
    // press.
    FStateAtPress = FState;
    if (FStaysDown)
        setState(isDown() ? bsUp : bsDown);
    else
        setState(bsDown); // the pressed look while the mouse is held
    if (!FReportOnRelease)
        Q_EMIT pressedForMediator(this);
}

void TGxPicButton::cancelClick()
{
    if (!FPressed)
        return;
    FPressed = false;
    setState(FStateAtPress);
}

void TGxPicButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !FPressed) {
        e->ignore();
        return;
    }
    e->accept();
    FPressed = false;
    // A mediator slot or the command may delete this button. The QPointer tells when that has
    // happened, so nothing further touches the button.
    QPointer<TGxPicButton> self(this);
    if (!rect().contains(e->position().toPoint())) {
        // Let go outside: no click; the button looks as it did before.
        if (FState != bsDisabled)
            setState(FStaysDown ? FStateAtPress : bsUp);
        return;
    }
    Q_EMIT releasedForMediator(this);
    if (!self)
        return;
    Fire();
    if (!self)
        return;
    // A plain button returns to up after firing, unless the command made it disabled.
    if (!FStaysDown && isDown())
        setState(bsUp);
}

// Runs the command, marked as fired from this button while it runs.
void TGxPicButton::Fire()
{
    // Triggering may destroy the command, so the property is cleared only if the command still
    // exists.
    QPointer<QAction> command(FCommand);
    if (!command)
        return;
    command->setProperty(kFiringButton, QVariant::fromValue<QObject *>(this));
    command->trigger();
    if (command)
        command->setProperty(kFiringButton, QVariant());
}

void TGxPicButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.color(QPalette::Window));
    const bool down = isDown();
    if (down)
        qDrawShadePanel(&p, r, pal, true, 1);
    const int shift = down ? 1 : 0;

    const int captionHeight = FCaptionShown ? kCaptionHeight : 0;
    // With the 60x52 size hint, the area is 52-14-4 = 34 high with the caption and 48 without it;
    // the 28-pixel picture fits both.
    const QRect pictureArea(r.left(), r.top() + 3 + shift, r.width(), r.height() - captionHeight - 4);
    if (!FPicture.isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        // The picture is shrunk when the area is smaller than the icon size.
        const QSize size = iconSize().boundedTo(pictureArea.size());
        const QRect target(QPoint(pictureArea.center().x() - size.width() / 2 + shift,
                                  pictureArea.center().y() - size.height() / 2),
                           size);
        FPicture.paint(&p, target, Qt::AlignCenter, mode);
    }

    if (!FCaptionShown)
        return;
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // r.bottom() is height-1, so at height 52 the caption runs from 36 to 49.
    const QRect captionArea(r.left() + shift, r.bottom() - kCaptionHeight - 1 + shift, r.width(), kCaptionHeight);
    p.drawText(captionArea, Qt::AlignHCenter | Qt::AlignVCenter, text());
}

} // namespace mirtas
