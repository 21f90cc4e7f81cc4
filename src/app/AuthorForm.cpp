/*
 * Builds and runs the authoring main window. The constructor puts a fixed-width tool panel beside
 * a base panel. The tool panel's buttons come from the kButtons table and are registered with a
 * button mediator; each reports its press and release back to the window, which clicks the
 * mediator and gives focus back to the base panel. The base panel holds the left memo panel, the
 * scroll box around the page surface and the bottom memo panel, whose places Layout computes and
 * FormResize applies on each resize and show. Window events (close, drop, memo paint and
 * double-click, guide line, status-line click) reach the On... callbacks through guarded, which
 * catches any exception.
 */
#include "app/AuthorForm.h"

#include "app/BaseForm.h"
#include "app/ButtonMediator.h"
#include "app/CommandNames.h"
#include "app/Panel.h"
#include "app/PicButton.h"
#include "app/ToolPictures.h"
#include "app/UserAction.h"

#include <QAction>
#include <QCloseEvent>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <exception>

namespace mirtas {

namespace {

// Sees another object's events first.
class TEventHook : public QObject {
public:
    // Parented to the watched object, so the hook is deleted with it.
    TEventHook(QObject *aTarget, std::function<void(QEvent *)> aSee) : QObject(aTarget), FSee(std::move(aSee))
    {
        aTarget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        FSee(e);
        // Returning false lets the event go on to its target as usual, so the hook only observes.
        return false;
    }

private:
    std::function<void(QEvent *)> FSee;
};

// Work run from an event: nothing may cross the event loop.
void guarded(const std::function<void()> &aWork)
{
    // An exception is logged and dropped, and the event handler that called this returns normally.
    try {
        aWork();
    } catch (const std::exception &e) {
        qWarning("mirtas: %s", e.what());
    } catch (...) {
        qWarning("mirtas: unknown error in a window event");
    }
}

// The tool buttons: command, mediator group and tool mode, kind, and place
// on the panel (two columns; rows counted from the top, or from the bottom
// for the buttons anchored there).
struct TButtonRow {
    const char *name;
    const char *command; // none: the guide-line button
    int group;
    TObjMode mode;
    bool force;
    bool staysDown;
    int col, row;
    bool bottom;
};

// Top rows are placed by topRowY and bottom rows upward from the panel's bottom edge. The entries
// with force set are registered with AddForce, the rest with AddNormal. Entries with a null
// command get no action.
constexpr TButtonRow kButtons[] = {
    {"BookMenuButton", cmd::BookMenu, -1, omNon, false, false, 0, 0, false},
    {"ExecButton", cmd::Execute, -1, omNon, false, false, 1, 0, false},
    {"Colorbtn", cmd::ColorPick, 0, omNon, false, false, 0, 1, false},
    {"ClearButton", cmd::ClearSelect, 0, omNon, true, false, 1, 1, false},
    {"ReferLineButton", nullptr, -1, omNon, false, false, 0, 2, false},
    {"AdsorbButton", cmd::AdsorbMode, 0, omNon, true, true, 1, 2, false},
    {"ObjRotateBtn", cmd::GrabRotate, 1, omRotate, false, true, 0, 3, false},
    {"MirrorButton", cmd::Revesing, 0, omNon, false, false, 1, 3, false},
    {"TurnUpButton", cmd::TurnUpside, 0, omNon, false, false, 0, 4, false},
    {"SpoitBtn", cmd::Spoit, 1, omSpoit, false, true, 1, 4, false},
    {"BrushButton", cmd::Coating, 1, omCoating, false, true, 0, 5, false},
    {"PropButton", cmd::ShowProperty, 1, omProperty, false, false, 1, 5, false},
    {"ObjLinkBtn", cmd::ObjLink, 1, omLink, false, true, 0, 6, false},
    {"DeleteButton", cmd::ObjDelete, 0, omNon, false, false, 1, 6, false},
    {"PartsWinBtn", cmd::CompositWindow, 0, omNon, false, false, 1, 10, false},
    {"MathToolBtn", cmd::MathTools, 5, omNon, false, false, 1, 7, false},
    {"StampBtn", cmd::Stamp1, 5, omNon, false, false, 0, 9, false},
    {"FigureButton", cmd::FigureObjs, 5, omNon, false, false, 0, 7, false},
    {"TextBtn", cmd::TextObjs, 5, omNon, false, false, 0, 8, false},
    {"FuncButton", cmd::FunctionObjs, 5, omNon, false, false, 1, 8, false},
    {"PageListBtn", cmd::PageList, 5, omNon, false, false, 1, 9, false},
    {"UserObjBtn", cmd::UserObj, 5, omNon, false, false, 0, 10, false},
    {"SaveButton", cmd::FileSave, 0, omNon, false, false, 0, 0, true},
    {"QuitBtn", cmd::Quit, 0, omNon, false, false, 1, 0, true},
    {"PrePageBtn", cmd::PrePage, 0, omNon, false, false, 0, 1, true},
    {"NextPageBtn", cmd::NextPage, 0, omNon, false, false, 1, 1, true},
};

// Hints of buttons whose command says something else (or that have none).
const char *ownHint(const QString &aName)
{
    // These hints replace the tooltip for buttons without a command (the guide line) or whose
    // command's text does not fit the button.
    if (aName == QLatin1String("ReferLineButton"))
        return "ガイドライン";
    if (aName == QLatin1String("TurnUpButton"))
        return "上下反転";
    return nullptr;
}

// Tool panel geometry: two columns of buttons, thirteen rows in all, which
// still fit beside the page at the smallest window.
constexpr int kButtonWidth = 32, kButtonHeight = 41;
constexpr int kPitch = 42;
constexpr int kEdge = 4;
constexpr int kColumnX[] = {2, 36};
constexpr int kSectionGap = 8;
constexpr int kTopRows = 11;

int topRowY(int aRow)
{
    // The first gap falls between row 0 and row 1 and the second before row 7, so row 0 sits at 4,
    // row 1 at 4+42+8=54, and row 10 at 4+420+16=440.
    return kEdge + aRow * kPitch + (aRow >= 1 ? kSectionGap : 0) + (aRow >= 7 ? kSectionGap : 0);
}

} // namespace

TAuthorForm::TLayout TAuthorForm::Layout(QSize aBase, QSize aPage, int aBorder, int aBar)
{
    // Negative sizes count as zero, so the result never has negative box sizes.
    const int W = std::max(aBase.width(), 0), H = std::max(aBase.height(), 0);
    const int w = std::max(aPage.width(), 0), h = std::max(aPage.height(), 0);
    TLayout l;
    // The box is the page plus its frame, plus a bar's thickness where a bar
    // shows; a bar shows where the page does not fit in what is left inside.
    auto boxW = [&] { return std::min(w + aBorder + (l.VBar ? aBar : 0), W); };
    auto boxH = [&] { return std::min(h + aBorder + (l.HBar ? aBar : 0), H); };
    // Whether the horizontal bar shows comes down to w + aBorder (+ aBar when the vertical bar
    // shows) > W, and likewise for the other bar. A bar can only turn on from one pass to the
    // next, so the loop settles after a few passes. Example: base 800×600, page 1000×400, border
    // 2, bar 16. Pass one turns HBar on. Pass two keeps VBar off because 400 > 418−2−16 fails. The
    // box is 800×418.
    for (bool changed = true; changed;) {
        const bool hBar = w > boxW() - aBorder - (l.VBar ? aBar : 0);
        const bool vBar = h > boxH() - aBorder - (l.HBar ? aBar : 0);
        changed = hBar != l.HBar || vBar != l.VBar;
        l.HBar = hBar;
        l.VBar = vBar;
    }
    const int bw = boxW(), bh = boxH();
    // The memo panels take what the box leaves, up to their full size.
    const int m1 = std::clamp(W - bw, 0, kMemoWidth);
    const int m2 = std::clamp(H - bh, 0, kMemoHeight);
    l.Memo1 = QRect(0, 0, m1, H);
    // Memo2 starts one pixel left of Memo1's right edge and runs one pixel past the base panel on
    // the right. Continuing the example: m1=0 and m2=84, so Memo2 is (−1,516,802,84) and the
    // scroll box is centred vertically at y=(600−84−418)/2=49.
    l.Memo2 = QRect(m1 - 1, H - m2, W + 2 - m1, m2);
    l.Scroll = QRect(m1 + std::max((W - m1 - bw) / 2, 0), std::max((H - m2 - bh) / 2, 0), bw, bh);
    return l;
}

TAuthorForm::TAuthorForm(TUserAction &aActions, TBaseForm *aSurface, QWidget *parent)
    : QMainWindow(parent), FActions(aActions), FSurface(aSurface), FMediator(std::make_unique<TButtonMediator>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    FActions.BuildMenuBar(menuBar());

    auto *client = new QWidget(this);
    auto *row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Both panels must exist before the row layout takes them. The base panel gets stretch 1, so
    // it takes all width the fixed 70-pixel tool panel leaves.
    BuildToolPanel();
    BuildBasePanel();
    row->addWidget(FOpePanel);
    row->addWidget(FBasePanel, 1);
    setCentralWidget(client);
    BuildStatusBar();

    // The smallest size is set before the designed size, so the window starts at 1016×740 and can
    // shrink to 450×680.
    UpdateConstrains(kMinWidth, kMinHeight);
    resize(kClientWidth, kClientHeight);
}

TAuthorForm::~TAuthorForm()
{
    // The command module must not keep a mediator that goes with this window.
    if (FActions.BtnMediator() == FMediator.get())
        FActions.SetBtnMediator(nullptr);
    // The surface became the scroll box's widget, so Qt deletes it with the window; only the
    // pointer is dropped here.
    FSurface = nullptr;
}

void TAuthorForm::BuildToolPanel()
{
    auto *panel = new TPanel(this);
    panel->setObjectName(QStringLiteral("OpePanel"));
    panel->setFixedWidth(kToolPanelWidth);
    panel->setAutoFillBackground(true);
    FOpePanel = panel;

    for (const TButtonRow &r : kButtons) {
        const QString name = QString::fromLatin1(r.name);
        auto *button = new TGxPicButton(panel);
        button->setObjectName(name);
        button->setCursor(Qt::PointingHandCursor);
        button->setPicture(ToolPicture(name));
        button->setStaysDown(r.staysDown);
        // The delete button makes the mediator click on release, not on press; see ButtonPressed
        // and ButtonReleased.
        button->setReportOnRelease(name == QLatin1String("DeleteButton"));
        button->resize(kButtonWidth, kButtonHeight);
        // The panel's columns are too narrow for the captions: the buttons
        // show their pictures, the captions are in the tooltips.
        button->setCaptionShown(false);
        QAction *action = r.command ? FActions.Action(QString::fromLatin1(r.command)) : nullptr;
        if (r.force)
            FMediator->AddForce(button, action, r.mode, r.group);
        else
            FMediator->AddNormal(button, action, r.mode, r.group);
        if (const char *hint = ownHint(name))
            button->setToolTip(QString::fromUtf8(hint));
        // Each button appears in kButtons once, so each name maps to one button in FButtons.
        connect(button, &TGxPicButton::pressedForMediator, this, [this](TGxPicButton *b) { ButtonPressed(b); });
        connect(button, &TGxPicButton::releasedForMediator, this, [this](TGxPicButton *b) { ButtonReleased(b); });
        FButtons.insert(name, button);
    }

    // The colour sample in its frame.
    auto *sample = new TPanel(panel);
    sample->setObjectName(QStringLiteral("FaceCl"));
    sample->setCursor(Qt::PointingHandCursor);
    sample->setToolTip(QStringLiteral("カラー設定"));
    sample->setAutoFillBackground(false);
    // Sits below the top block: x 6, y topRowY(10)+41+8 = 489.
    sample->setGeometry(kColumnX[0] + 4, topRowY(kTopRows - 1) + kButtonHeight + kSectionGap, 58, 28);
    sample->setProperty("sampleColor", QColor(Qt::white));
    // Dark top and left edges with light bottom and right edges give the sample a sunken frame
    // around its fill.
    sample->onPaint = [sample](QPainter &p) {
        const QRect r = sample->rect();
        p.fillRect(r, sample->property("sampleColor").value<QColor>());
        p.setPen(sample->palette().color(QPalette::Dark));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(sample->palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    sample->onRelease = [this](QMouseEvent *) { SampleReleased(); };
    FSample = sample;

    auto bevel = [panel](const char *aName) {
        auto *line = new QFrame(panel);
        line->setObjectName(QString::fromLatin1(aName));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->resize(kToolPanelWidth - 4, 2);
        return line;
    };
    FUpperBevel = bevel("Bevel2");
    // Five pixels above row 1, in the gap that separates the first top row from the rest.
    FUpperBevel->move(2, topRowY(1) - kSectionGap / 2 - 1);
    FLowerBevel = bevel("Bevel3");
    // Bottom-anchored buttons and the lower bevel depend on the panel's height, so they are placed
    // again on each resize.
    panel->onResize = [this] { PlaceToolButtons(); };
    PlaceToolButtons();
}

void TAuthorForm::PlaceToolButtons()
{
    const int height = FOpePanel->height();
    for (const TButtonRow &r : kButtons) {
        TGxPicButton *button = FButtons.value(QString::fromLatin1(r.name));
        // Bottom row 0 sits 45 pixels above the panel's bottom edge, and each further row sits 42
        // pixels higher.
        const int y = r.bottom ? height - kEdge - kButtonHeight - r.row * kPitch : topRowY(r.row);
        button->move(kColumnX[r.col], y);
    }
    // Lands five pixels above bottom row 1 (height−87), which separates the bottom-anchored block
    // from the rows above it.
    FLowerBevel->move(2, height - kEdge - kButtonHeight - kPitch - kSectionGap / 2 - 1);
}

void TAuthorForm::BuildBasePanel()
{
    auto *base = new TPanel(this);
    base->setObjectName(QStringLiteral("BasePanel"));
    base->setFocusPolicy(Qt::ClickFocus);
    base->setAutoFillBackground(true);
    QPalette pal = base->palette();
    // The area around the page takes the surface's background colour, so the page seems to
    // continue into it.
    pal.setColor(QPalette::Window, FSurface ? FSurface->palette().color(QPalette::Window) : pal.color(QPalette::Window));
    base->setPalette(pal);
    base->onResize = [this] { FormResize(); };
    FBasePanel = base;

    FPopup = FActions.PopupMenu(base);
    base->onContextMenu = [this](QContextMenuEvent *e) {
        if (FPopup)
            FPopup->popup(e->globalPos());
    };

    auto memo = [this, base](const char *aName, int aPanel) {
        auto *panel = new TPanel(base);
        panel->setObjectName(QString::fromLatin1(aName));
        panel->setAutoFillBackground(true);
        panel->onPaint = [this, aPanel](QPainter &p) {
            if (OnMemoPaint)
                guarded([&] { OnMemoPaint(aPanel, p); });
        };
        panel->onDoubleClick = [this, aPanel] {
            if (OnMemoEdit)
                guarded([&] { OnMemoEdit(aPanel); });
        };
        return panel;
    };
    // Memo1 is created before the scroll box and Memo2 after it. Qt stacks later siblings on top,
    // so Memo2 covers the one pixel where it overlaps Memo1.
    FMemo1 = memo("Memo1Panel", 0);

    FScroll = new QScrollArea(base);
    FScroll->setObjectName(QStringLiteral("ScrollPanel"));
    FScroll->setFrameShape(QFrame::NoFrame);
    // The scroll box does not stretch the surface; FormResize keeps it at the page size, so scroll
    // bars appear when the page is larger than the box.
    FScroll->setWidgetResizable(false);
    FScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (FSurface)
        FScroll->setWidget(FSurface);

    FMemo2 = memo("Memo2Panel", 1);
}

void TAuthorForm::BuildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(true);
    const int widths[] = {70, 410, 230};
    const Qt::Alignment aligns[] = {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                    Qt::AlignRight | Qt::AlignVCenter};
    for (int i = 0; i < 3; ++i) {
        FStatus[i] = new QLabel(bar);
        FStatus[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        FStatus[i]->setFixedWidth(widths[i]);
        FStatus[i]->setAlignment(aligns[i]);
        FStatus[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(FStatus[i]);
    }
    // Only a mouse release with both Ctrl and Alt held calls OnSavePaletteList; other events pass
    // through untouched.
    new TEventHook(bar, [this](QEvent *e) {
        if (e->type() != QEvent::MouseButtonRelease)
            return;
        const auto mods = static_cast<QMouseEvent *>(e)->modifiers();
        if ((mods & Qt::ControlModifier) && (mods & Qt::AltModifier) && OnSavePaletteList)
            guarded(OnSavePaletteList);
    });
}

TGxPicButton *TAuthorForm::Button(const QString &aName) const { return FButtons.value(aName); }

void TAuthorForm::ButtonPressed(TGxPicButton *aButton)
{
    guarded([&] {
        // Buttons that report on press click the mediator here; the delete button waits for
        // ButtonReleased.
        if (!aButton->reportOnRelease())
            FMediator->Click(aButton);
    });
    // Focus goes back to the base panel, so keys reach the page and do not stay on the button.
    FBasePanel->setFocus(Qt::OtherFocusReason);
}

void TAuthorForm::ButtonReleased(TGxPicButton *aButton)
{
    guarded([&] {
        if (aButton->reportOnRelease())
            FMediator->Click(aButton);
        if (aButton == FButtons.value(QStringLiteral("ReferLineButton")) && OnReferLine)
            OnReferLine();
    });
    FBasePanel->setFocus(Qt::OtherFocusReason);
}

void TAuthorForm::SampleReleased()
{
    // The flag starts false, so the first release after start only arms it, and the command fires
    // on every second release.
    if (!FOpenColorParette) {
        FOpenColorParette = true;
        return;
    }
    FOpenColorParette = false;
    guarded([&] { FActions.Trigger(cmd::ColorPick); });
}

QRect TAuthorForm::getClient(int aPageW, int aPageH) const
{
    const QRect frame = frameGeometry(), inner = geometry();
    // The frame-minus-inner difference is the window decoration. Example: frame 1018 wide, inner
    // 1000, page 800 gives 18+70+800+146 = 1034.
    const int width = frame.width() - inner.width() + kToolPanelWidth + aPageW + kMemoWidth;
    const int height = frame.height() - inner.height() + menuBar()->sizeHint().height() + aPageH
                     + statusBar()->sizeHint().height() + kMemoHeight;
    return {QPoint(0, 0), QSize(width, height)};
}

void TAuthorForm::UpdateConstrains(int aMinWidth, int aMinHeight) { setMinimumSize(aMinWidth, aMinHeight); }

void TAuthorForm::PagePaint(const QString &aTitle, const QString &aFileName, const QString &aPageText)
{
    FStatus[0]->setText(aPageText);
    setWindowTitle(aTitle + QStringLiteral("  《") + aFileName + QStringLiteral("》 ") + aPageText);
    // Status panel 2 is cleared each time the page is painted.
    FStatus[2]->clear();
    FMemo1->update();
    FMemo2->update();
}

void TAuthorForm::FormResize()
{
    // Resize events can arrive before BuildBasePanel has made these widgets; until then there is
    // nothing to place.
    if (!FSurface || !FBasePanel || !FScroll || !FMemo2)
        return;
    const bool wasEnabled = updatesEnabled();
    // Updates are off while several geometries change, so the window does not paint a
    // half-laid-out state. The earlier setting is restored afterwards.
    setUpdatesEnabled(false);
    const int bar = FScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScroll);
    // The border is the scroll box's frame on both sides of each dimension.
    const TLayout l = Layout(FBasePanel->size(), FSurface->pageSize(), 2 * FScroll->frameWidth(), bar);
    FMemo1->setGeometry(l.Memo1);
    FMemo2->setGeometry(l.Memo2);
    // The bars are the ones the layout counted with.
    FScroll->setHorizontalScrollBarPolicy(l.HBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FScroll->setVerticalScrollBarPolicy(l.VBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FScroll->setGeometry(l.Scroll);
    // With widgetResizable off, the surface keeps the page size whatever the box's size.
    FSurface->resize(FSurface->pageSize());
    setUpdatesEnabled(wasEnabled);
    if (OnLayout)
        guarded(OnLayout);
}

QRect TAuthorForm::HomeRect() const
{
    const QPoint top = FBasePanel->mapToGlobal(QPoint(2, 0));
    // One past the frame's bottom, so the rectangle reaches the window's outer edge.
    const int bottom = frameGeometry().bottom() + 1;
    // As wide as the room between that edge and the page.
    const int room = std::max(FScroll->geometry().left() - 2, 0);
    return {top, QSize(room, std::max(bottom - top.y(), 0))};
}

QRect TAuthorForm::MemoRect(int aPanel) const
{
    // Any value other than 0 selects the bottom panel.
    const QWidget *panel = aPanel == 0 ? FMemo1 : FMemo2;
    return QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
}

void TAuthorForm::UpdateMemoPanels()
{
    FMemo1->update();
    FMemo2->update();
}

QString TAuthorForm::StatusText(int aPanel) const
{
    // Out-of-range indexes give an empty string, and SetStatusText ignores them.
    return aPanel >= 0 && aPanel < 3 ? FStatus[aPanel]->text() : QString();
}

void TAuthorForm::SetStatusText(int aPanel, const QString &aText)
{
    if (aPanel >= 0 && aPanel < 3)
        FStatus[aPanel]->setText(aText);
}

void TAuthorForm::SetWindowColor(const QColor &aColor)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, aColor);
    pal.setColor(QPalette::Button, aColor);
    setPalette(pal);
    // These widgets get the colour set on their own palettes, with background filling turned on,
    // so they paint it themselves.
    for (QWidget *w : {static_cast<QWidget *>(menuBar()), static_cast<QWidget *>(statusBar()), FOpePanel}) {
        QPalette own = w->palette();
        own.setColor(QPalette::Window, aColor);
        own.setColor(QPalette::Button, aColor);
        w->setPalette(own);
        w->setAutoFillBackground(true);
    }
}

void TAuthorForm::SetSampleColor(const QColor &aColor)
{
    FSample->setProperty("sampleColor", aColor);
    FSample->update();
}

QColor TAuthorForm::SampleColor() const { return FSample->property("sampleColor").value<QColor>(); }

void TAuthorForm::closeEvent(QCloseEvent *e)
{
    // If OnCloseQuery throws, guarded drops the exception and ok stays true, so the window closes.
    // Without a callback the window always closes.
    bool ok = true;
    if (OnCloseQuery)
        guarded([&] { ok = OnCloseQuery(CanQuit); });
    if (ok)
        e->accept();
    else
        e->ignore();
}

void TAuthorForm::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TAuthorForm::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The mediator is handed to the command module on each show, and the destructor takes it back.
    // Drops are accepted only from the first show on.
    FActions.SetBtnMediator(FMediator.get());
    guarded([&] { FMediator->ClearState(false); });
    setAcceptDrops(true);
    FormResize();
}

void TAuthorForm::dragEnterEvent(QDragEnterEvent *e)
{
    const QMimeData *data = e->mimeData();
    // Only drags whose first URL is a local file are accepted; other drags get the no-drop cursor.
    if (data && data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
        e->acceptProposedAction();
    else
        e->ignore();
}

void TAuthorForm::dropEvent(QDropEvent *e)
{
    const QMimeData *data = e->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return;
    // Only the first file counts, with its whole path.
    const QString path = data->urls().first().toLocalFile();
    // A non-local URL gives an empty path, so the drop is not accepted.
    if (path.isEmpty())
        return;
    e->acceptProposedAction();
    // The drop point is converted from window to surface coordinates, so the callback gets a point
    // on the page. Without a surface the window point is passed.
    const QPoint at = FSurface ? FSurface->mapFrom(this, e->position().toPoint()) : e->position().toPoint();
    if (OnFileDropped)
        guarded([&] { OnFileDropped(path, at); });
}

} // namespace mirtas
