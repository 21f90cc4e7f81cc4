#pragma once
// The edit window of a text object: a borderless window over the object on
// the page (or over a memo panel) in which the teacher types. It shows the
// object's text as the object draws it, with the caret, the selection and
// the input method's pre-edit text, and turns keys, the input method, the
// mouse and its pop-up menu into the object's editing operations. It ends
// when it loses the focus (a click elsewhere), on Escape, or when asked.
#include <QFrame>
#include <QPointer>
#include <functional>

class QMenu;
class QScrollBar;

namespace mirtas {

class TCustomEditor;

class TKvEditorWin : public QFrame {
    Q_OBJECT
public:
    // aClient: where the text shows, in aParent's coordinates; aZoom: the
    // zoom the object is drawn at.
    TKvEditorWin(TCustomEditor &aObj, QWidget *aParent, const QRect &aClient, double aZoom, bool aScroll);
    ~TKvEditorWin() override;

    TCustomEditor *Object() const { return FObj; }
    // The object went: the window must not touch it again.
    void Forget() { FObj = nullptr; }
    // The input method's text being composed.
    const QString &Preedit() const { return FPreedit; }
    // The pop-up menu of the window (built on first use).
    QMenu *PopupMenu();

    // Editing ended (the focus went elsewhere, Escape, or End()).
    std::function<void()> OnEndEdit;
    // Ends editing once (later calls do nothing).
    void End();

    // The menu's commands, also on their keys.
    void ChooseFont();
    void ChooseFormat();
    void Cut();
    void Copy();
    void Paste();

    QVariant inputMethodQuery(Qt::InputMethodQuery aQuery) const override;
    // Where the text shows: inside the frame, left of the scroll bar.
    QRect TextArea() const;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    // Text positions of the object's box and this window's pixels.
    QPointF ToBox(const QPointF &aWidget) const;
    QRectF ToWidget(const QRectF &aBox) const;
    // After every edit: the window repaints and the input method learns
    // where the caret went.
    void Changed();
    // Typed text goes in; what it changed repaints.
    void Typed(const QString &aText);
    // Runs a dialog or menu without ending the edit when it takes the focus.
    void Modal(const std::function<void()> &aRun);

    QPointer<QMenu> FMenu;
    QScrollBar *FScrollBar = nullptr;
    TCustomEditor *FObj;
    double FZoom;
    QString FPreedit;
    int FPreeditCursor = 0;
    bool FModal = false;
    bool FEnded = false;
};

} // namespace mirtas
