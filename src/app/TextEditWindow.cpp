/*
 * Provides the window a text box is edited in: a framed cream widget laid over the object. It
 * draws the object's edit text scaled by the zoom and turns keys, input-method composition, mouse
 * clicks and the pop-up menu into calls on the object's edit methods. It asks the host to end the
 * edit through OnEndEdit. ToBox and ToWidget convert between widget pixels and the box's canvas
 * coordinates, and changes go through Changed to repaint and inform the input method. Dialogs and
 * the menu run inside Modal, so the focus they take does not end the edit.
 */
#include "app/TextEditWindow.h"

#include "app/TextFormatDlg.h"
#include "text/TextObjects.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextCharFormat>
#include <cmath>

namespace mirtas {

namespace {

// The window's background: cream, as the teacher knows an open text box.
const QColor kCream(255, 251, 230);
// Pasted text beyond this many characters is refused (a box is short text).
constexpr qsizetype kMaxPaste = 100000;

} // namespace

// A zoom that is not finite or not above zero becomes 1, since every conversion divides or
// multiplies by it.
TKvEditorWin::TKvEditorWin(TCustomEditor &aObj, QWidget *aParent, const QRect &aClient, double aZoom, bool aScroll)
    : QFrame(aParent), FObj(&aObj), FZoom(std::isfinite(aZoom) && aZoom > 0.0 ? aZoom : 1.0)
{
    setObjectName(QStringLiteral("TKvEditorWin"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kCream);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    // The client area is the object's bounds less one pixel; the frame lies
    // around it.
    const QRect client(aClient.topLeft(), QSize(std::max(1, aClient.width() - 1), std::max(1, aClient.height() - 1)));
    QRect outer = client.adjusted(-1, -1, 1, 1);
    if (aScroll) {
        FScrollBar = new QScrollBar(Qt::Vertical, this);
        FScrollBar->setRange(0, 1);
        FScrollBar->setPageStep(100);
        FScrollBar->setSingleStep(1);
        FScrollBar->setFocusPolicy(Qt::NoFocus);
        // The bar is added on the right, so the window grows by its width and the text area keeps
        // the client's width.
        outer.setWidth(outer.width() + FScrollBar->sizeHint().width());
    }
    setGeometry(outer);
    // The height stays; the width may grow, never shrink.
    setMinimumSize(outer.size());
    setMaximumHeight(outer.height());
    if (FScrollBar)
        FScrollBar->setGeometry(outer.width() - 1 - FScrollBar->sizeHint().width(), 1, FScrollBar->sizeHint().width(),
                                outer.height() - 2);
    // The box is laid out as the object draws it at this zoom.
    const QRectF box(QPointF(client.topLeft()) - QPointF(0, 0), QSizeF(aClient.size()) / FZoom);
    TTextBox &b = aObj.Box();
    const QRectF canvas(b.CanvasRect().topLeft(), box.size());
    // Bounds are set only when they differ, and the canvas keeps its top-left.
    if (b.CanvasRect() != canvas)
        b.SetBoundsRect(canvas);
    // The modified flag is cleared after this resizing, so the flag the host reads at the end
    // counts only changes made while the window is open.
    aObj.Box().Text().SetModified(false);
}

TKvEditorWin::~TKvEditorWin() = default;

QRect TKvEditorWin::TextArea() const
{
    // The text area is the inside of the frame, less the scroll bar on the right when there is
    // one.
    return FScrollBar ? contentsRect().adjusted(0, 0, -FScrollBar->width(), 0) : contentsRect();
}

QPointF TKvEditorWin::ToBox(const QPointF &aWidget) const
{
    const QRectF canvas = FObj ? FObj->Box().CanvasRect() : QRectF();
    // Example: at zoom 2, with the text area at (1,1) and the canvas at (10,20), the widget point
    // (41,21) maps to (30,30).
    return canvas.topLeft() + (aWidget - QPointF(TextArea().topLeft())) / FZoom;
}

QRectF TKvEditorWin::ToWidget(const QRectF &aBox) const
{
    const QRectF canvas = FObj ? FObj->Box().CanvasRect() : QRectF();
    // This is the inverse of ToBox: the canvas offset is scaled by the zoom and moved to the text
    // area's corner, and sizes scale by the zoom too.
    const QPointF tl = QPointF(TextArea().topLeft()) + (aBox.topLeft() - canvas.topLeft()) * FZoom;
    return QRectF(tl, aBox.size() * FZoom);
}

void TKvEditorWin::End()
{
    // End runs once. Later calls from Esc, focus loss or the host do nothing, so OnEndEdit fires
    // at most once.
    if (FEnded)
        return;
    FEnded = true;
    if (OnEndEdit)
        OnEndEdit();
}

void TKvEditorWin::Changed()
{
    update();
    // The input method is told only while this window has focus, so its candidate window follows
    // the caret.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImFont | Qt::ImSurroundingText |
                                               Qt::ImCursorPosition);
}

void TKvEditorWin::Modal(const std::function<void()> &aRun)
{
    // While FModal is set, focusOutEvent does not end the edit, so the dialog or menu run here may
    // take the focus.
    FModal = true;
    aRun();
    FModal = false;
    // Focus returns after the dialog only if the edit was not ended meanwhile.
    if (!FEnded) {
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
}

// ---- painting ----

void TKvEditorWin::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    if (!FObj)
        return;
    QPainter p(this);
    p.setClipRect(TextArea());
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF canvas = FObj->Box().CanvasRect();
    p.save();
    // The box draws in canvas units. The painter moves to the text area's corner, scales by the
    // zoom and shifts by the canvas's top-left, which is the same mapping as ToWidget.
    p.translate(TextArea().topLeft());
    p.scale(FZoom, FZoom);
    p.translate(-canvas.topLeft());
    FObj->PaintEditText(p);
    p.restore();

    const QRectF caret = ToWidget(FObj->EditCaretRect());
    // During a composition, the text is drawn underlined at the caret over a cream patch, with its
    // own cursor bar, and the ordinary caret is not drawn.
    if (!FPreedit.isEmpty()) {
        const TTextLines &lines = FObj->Box().Text().Lines();
        const int line = FObj->Box().Text().Caret().Line;
        // The caret line's font is used, or the box's default when the caret line is out of range.
        // Its pixel size follows the caret's height, so the composition follows the zoom.
        QFont font = line >= 0 && line < int(lines.size()) ? lines[size_t(line)].Attr.Font.QtFont()
                                                            : FObj->Box().Text().DefaultFont().QtFont();
        // The arithmetic font has no kana: the composition shows in the
        // box's default font.
        if (font.family().contains(QStringLiteral("mirtas"), Qt::CaseInsensitive))
            font = FObj->Box().Text().DefaultFont().QtFont();
        font.setPixelSize(std::max(1, int(std::lround(caret.height()))));
        font.setUnderline(true);
        p.setFont(font);
        const QFontMetricsF metrics(font);
        const QRectF back(caret.left(), caret.top(), metrics.horizontalAdvance(FPreedit) + 2, caret.height());
        p.fillRect(back, kCream);
        p.setPen(Qt::black);
        p.drawText(QPointF(caret.left(), caret.top() + metrics.ascent()), FPreedit);
        if (hasFocus()) {
            // The composition cursor's x is the width of the composed text before it.
            const double x = caret.left() + metrics.horizontalAdvance(FPreedit.left(FPreeditCursor));
            p.fillRect(QRectF(x, caret.top(), std::max(1.0, FZoom), caret.height()), Qt::black);
        }
        return;
    }
    if (hasFocus())
        p.fillRect(QRectF(caret.left(), caret.top(), std::max(2.0, 2 * FZoom), caret.height()), Qt::black);
}

// ---- keys ----

bool TKvEditorWin::event(QEvent *e)
{
    // Every key is the editor's while it is open: the windows' shortcuts
    // do not fire while the teacher types.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    return QFrame::event(e);
}

void TKvEditorWin::keyPressEvent(QKeyEvent *e)
{
    if (!FObj)
        return;
    const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    TTextModel &text = FObj->Box().Text();
    const bool readOnly = FObj->Box().Spec().ReadOnly;
    // Keys that move the caret or edit fall through to Changed at the end. Keys that repaint
    // themselves or are refused return early.
    switch (e->key()) {
    case Qt::Key_Escape:
        // Esc only asks for the end; the host's Finish hides the window and deletes it later.
        End();
        return;
    case Qt::Key_Left:
        FObj->EditMoveCaret(TCaretMove::Left, shift);
        break;
    case Qt::Key_Right:
        FObj->EditMoveCaret(TCaretMove::Right, shift);
        break;
    case Qt::Key_Up:
        FObj->EditMoveCaret(TCaretMove::Up, shift);
        break;
    case Qt::Key_Down:
        FObj->EditMoveCaret(TCaretMove::Down, shift);
        break;
    case Qt::Key_Home:
        FObj->EditMoveCaret(ctrl ? TCaretMove::TextHome : TCaretMove::Home, shift);
        break;
    case Qt::Key_End:
        FObj->EditMoveCaret(ctrl ? TCaretMove::TextEnd : TCaretMove::End, shift);
        break;
    // A read-only box still lets the caret move and select, but takes no change.
    case Qt::Key_Backspace:
        if (!readOnly)
            FObj->EditControlKey(ccBackSpace);
        break;
    case Qt::Key_Delete:
        if (!readOnly)
            FObj->EditControlKey(ccDelete);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!readOnly)
            FObj->EditControlKey(ccReturn);
        break;
    default:
        // With Ctrl, only the listed letters are used. Other Ctrl keys are ignored, so the event
        // passes on to the parent.
        if (ctrl) {
            switch (e->key()) {
            case Qt::Key_A: text.SelectAll(); break;
            case Qt::Key_Z:
                // Ctrl+Shift+Z redoes, as Ctrl+Y does.
                if (shift)
                    text.Redo();
                else
                    text.Undo();
                break;
            case Qt::Key_Y: text.Redo(); break;
            // These return at once because each of them repaints itself.
            case Qt::Key_X: Cut(); return;
            case Qt::Key_C: Copy(); return;
            case Qt::Key_V: Paste(); return;
            case Qt::Key_F: ChooseFont(); return;
            default: e->ignore(); return;
            }
            break;
        }
        {
            QString typed = e->text();
            // Control characters below 32 and DEL are dropped. A key that leaves nothing is
            // ignored and passes on.
            typed.removeIf([](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
            if (typed.isEmpty()) {
                e->ignore();
                return;
            }
            if (!readOnly)
                Typed(typed);
            return;
        }
    }
    Changed();
}

void TKvEditorWin::Typed(const QString &aText)
{
    // Typing repaints only the lines it changed (and the old caret).
    const bool plain = !FObj->Box().Text().HasSelection() && !FObj->IsLabel() && FPreedit.isEmpty();
    const TTextBox::TLayoutMark before = FObj->Box().Mark();
    // The old caret is taken before inserting and grown by 2 pixels each way, so its mark is
    // erased when the caret moves.
    const QRect oldCaret = ToWidget(FObj->EditCaretRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
    FObj->EditInsert(aText);
    if (!plain) {
        Changed();
        return;
    }
    // The repainted region is the lines changed since the mark plus the old caret, each grown by 2
    // pixels.
    update(ToWidget(FObj->Box().ChangedRect(before)).toAlignedRect().adjusted(-2, -2, 2, 2) | oldCaret);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImSurroundingText | Qt::ImCursorPosition);
}

void TKvEditorWin::inputMethodEvent(QInputMethodEvent *e)
{
    if (!FObj)
        return;
    // Committed text is inserted unless the box is read-only. The composition is then replaced by
    // what the event still holds.
    if (!e->commitString().isEmpty() && !FObj->Box().Spec().ReadOnly)
        FObj->EditInsert(e->commitString()); // the pre-edit goes too: the whole window repaints
    FPreedit = e->preeditString();
    // The composition cursor defaults to the end and is clamped into the composition when the
    // event gives one. Example: a cursor at 5 in a 3-character composition becomes 3.
    FPreeditCursor = int(FPreedit.size());
    for (const QInputMethodEvent::Attribute &a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor)
            FPreeditCursor = std::clamp(a.start, 0, int(FPreedit.size()));
    e->accept();
    Changed();
}

QVariant TKvEditorWin::inputMethodQuery(Qt::InputMethodQuery aQuery) const
{
    if (!FObj)
        return QFrame::inputMethodQuery(aQuery);
    const TTextModel &text = FObj->Box().Text();
    switch (aQuery) {
    case Qt::ImEnabled:
        // The input method is off for read-only boxes, so no composition starts there.
        return !FObj->Box().Spec().ReadOnly;
    case Qt::ImCursorRectangle:
        return ToWidget(FObj->EditCaretRect()).toAlignedRect();
    case Qt::ImFont: {
        QFont font = text.DefaultFont().QtFont();
        font.setPixelSize(std::max(1, int(std::lround(ToWidget(FObj->EditCaretRect()).height()))));
        return font;
    }
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImSurroundingText: {
        const int line = text.Caret().Line;
        // The surrounding text is only the caret's line. A caret line out of range gives empty
        // text.
        return line >= 0 && line < text.Count() ? text.Lines()[size_t(line)].Text : QString();
    }
    case Qt::ImCursorPosition:
    // The anchor and the cursor are both given as the caret's column.
    case Qt::ImAnchorPosition:
        return text.Caret().Col;
    case Qt::ImCurrentSelection:
        return text.SelectedText();
    default:
        return QFrame::inputMethodQuery(aQuery);
    }
}

// ---- mouse ----

void TKvEditorWin::mousePressEvent(QMouseEvent *e)
{
    // Only the left button sets the caret, and Shift extends the selection from the old caret.
    if (!FObj || e->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(e);
        return;
    }
    const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
    FObj->Box().Text().SetCaret(FObj->EditPosToIdx(ToBox(e->position())), shift);
    Changed();
}

void TKvEditorWin::mouseMoveEvent(QMouseEvent *e)
{
    // Dragging with the left button held extends the selection to the pointer.
    if (!FObj || !(e->buttons() & Qt::LeftButton))
        return;
    FObj->Box().Text().SetCaret(FObj->EditPosToIdx(ToBox(e->position())), true);
    Changed();
}

void TKvEditorWin::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (!FObj || e->button() != Qt::LeftButton)
        return;
    // The run of letters under the pointer.
    TTextModel &text = FObj->Box().Text();
    const TCaretPos at = FObj->EditPosToIdx(ToBox(e->position()));
    if (at.Line < 0 || at.Line >= text.Count())
        return;
    const QString &line = text.Lines()[size_t(at.Line)].Text;
    // Example: in "ab cd" with the pointer at column 4, first walks back to 3 and last forward to
    // 5, which selects "cd". The clamp keeps the column inside the line.
    int first = std::clamp(at.Col, 0, int(line.size())), last = first;
    while (first > 0 && line[first - 1].isLetterOrNumber())
        --first;
    while (last < line.size() && line[last].isLetterOrNumber())
        ++last;
    // The caret goes to the start first and then extends to the end, so the selection runs
    // forward.
    text.SetCaret({at.Line, first});
    text.SetCaret({at.Line, last}, true);
    Changed();
}

void TKvEditorWin::focusOutEvent(QFocusEvent *e)
{
    QFrame::focusOutEvent(e);
    update();
    // The pop-up menu, a dialog of the window or another program taking the
    // screen for a while do not end the edit; a click elsewhere does.
    if (FModal || e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    End();
}

// ---- the pop-up menu ----

QMenu *TKvEditorWin::PopupMenu()
{
    // The menu is built once and kept. aboutToShow sets which items are enabled each time it
    // opens.
    if (FMenu)
        return FMenu;
    FMenu = new QMenu(this);
    auto add = [this](const QString &aCaption, const QKeySequence &aKeys, std::function<void()> aRun) {
        QAction *a = FMenu->addAction(aCaption);
        a->setShortcut(aKeys);
        a->setShortcutContext(Qt::WidgetShortcut); // the keys are handled by the window
        connect(a, &QAction::triggered, this, [this, aRun] {
            // Each item runs only while the window still has its object, and then repaints.
            if (FObj)
                aRun();
            Changed();
        });
        return a;
    };
    add(QStringLiteral("フォント(&F)"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { ChooseFont(); });
    add(QStringLiteral("書式(&D)"), QKeySequence(), [this] { ChooseFormat(); });
    FMenu->addSeparator();
    add(QStringLiteral("すべて選択(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] { FObj->Box().Text().SelectAll(); });
    QAction *undo = add(QStringLiteral("元に戻す(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { FObj->Box().Text().Undo(); });
    QAction *cut = add(QStringLiteral("切り取り(&T)"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { Cut(); });
    QAction *copy = add(QStringLiteral("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { Copy(); });
    QAction *paste = add(QStringLiteral("貼り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { Paste(); });
    // This item deletes the selection as the Delete key does.
    QAction *del = add(QStringLiteral("削除(&X)"), QKeySequence(Qt::Key_Delete), [this] { FObj->EditControlKey(ccDelete); });
    connect(FMenu, &QMenu::aboutToShow, this, [=, this] {
        const bool selected = FObj && FObj->Box().Text().HasSelection();
        const bool writable = FObj && !FObj->Box().Spec().ReadOnly;
        undo->setEnabled(FObj && FObj->Box().Text().CanUndo());
        cut->setEnabled(selected && writable);
        copy->setEnabled(selected);
        del->setEnabled(selected && writable);
        // Paste is offered only for a writable box when the clipboard holds text.
        paste->setEnabled(writable && !QGuiApplication::clipboard()->text().isEmpty());
    });
    return FMenu;
}

void TKvEditorWin::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = PopupMenu();
    // The menu runs through Modal so the focus it takes does not end the edit.
    Modal([&] { menu->exec(e->globalPos()); });
}

void TKvEditorWin::Cut()
{
    if (!FObj || !FObj->Box().Text().HasSelection() || FObj->Box().Spec().ReadOnly)
        return;
    // Cut is a copy followed by a delete of the selection. It does nothing without a selection or
    // in a read-only box.
    Copy();
    FObj->EditControlKey(ccDelete);
    Changed();
}

void TKvEditorWin::Copy()
{
    if (FObj && FObj->Box().Text().HasSelection())
        QGuiApplication::clipboard()->setText(FObj->EditSelectedText());
}

void TKvEditorWin::Paste()
{
    if (!FObj || FObj->Box().Spec().ReadOnly)
        return;
    QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // Text longer than kMaxPaste characters is refused with a beep, and nothing is inserted.
    if (text.size() > kMaxPaste) {
        QApplication::beep();
        return;
    }
    // Line ends become line feeds. Carriage return plus line feed pairs are replaced first, so
    // each pair gives one break, and then lone carriage returns.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FObj->EditPaste(text);
    Changed();
}

void TKvEditorWin::ChooseFont()
{
    if (!FObj || FObj->Box().Spec().ReadOnly)
        return;
    TTextModel &text = FObj->Box().Text();
    const int line = text.Caret().Line;
    // The dialog starts from the caret line's font, or from the box's default font when the caret
    // line is out of range.
    const TMetaFont current = line >= 0 && line < text.Count() ? text.Lines()[size_t(line)].Attr.Font : text.DefaultFont();
    Modal([&] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, current.QtFont(), this, QStringLiteral("フォント"));
        if (!ok || !FObj)
            return;
        TMetaFont font = current;
        // The face the book names stays when the teacher kept it.
        if (chosen.family() != current.QtFont().family())
            font.SetName(chosen.family());
        // A font chosen in pixels has no point size (-1), so the old size stays.
        if (chosen.pointSize() > 0)
            font.SetSize(chosen.pointSize());
        // The style is packed as bits: bold 1, italic 2, underline 4, strike-out 8. Bold italic
        // gives 3.
        font.SetStyle(std::uint8_t((chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) | (chosen.underline() ? 4 : 0) |
                                   (chosen.strikeOut() ? 8 : 0)));
        text.SetSelectionFont(font);
    });
    Changed();
}

void TKvEditorWin::ChooseFormat()
{
    if (!FObj || FObj->Box().Spec().ReadOnly)
        return;
    Modal([&] {
        TBoxSpec spec = FObj->Box().Spec();
        // The dialog works on a copy of the spec. The copy is stored only when the dialog is
        // accepted and the object is still there, and the text is then marked modified so the host
        // reports a change.
        if (TTextFormatDlg::Ask(this, spec) && FObj) {
            FObj->Box().SetSpec(spec);
            FObj->Box().Text().SetModified(true);
        }
    });
    Changed();
}

} // namespace mirtas
