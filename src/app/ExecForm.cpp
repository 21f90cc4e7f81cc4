/*
 * Builds the lesson window: a top panel with the tool-panel side buttons and the saved-page strip,
 * a tool panel of picture buttons, a dark base panel where the page surface is letterboxed to the
 * page's aspect, and a two-field status bar. The button table is turned into buttons that are
 * wired either to the mediator or straight to an action. Presses and releases pass through
 * OnToolButton, the mediator and the program's On... callbacks, which run inside guarded.
 * FToolRight is shared by the resize handlers of the middle and top panels, and MoveToolPanel
 * makes both lay out again.
 */
#include "app/ExecForm.h"

#include "app/BaseForm.h"
#include "app/ButtonMediator.h"
#include "app/CommandNames.h"
#include "app/Panel.h"
#include "app/PicButton.h"
#include "app/ToolPictures.h"
#include "app/UserAction.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

// The tool buttons: command (the command module's, or the window's own),
// mediator group and tool mode, kind, place (column, row; rows of the bottom
// buttons counted from the bottom).
struct TButtonRow {
    const char *name;
    const char *command;
    bool own;          // one of the window's own commands
    int group;
    // Registered rows go to AddForce when force is set, else to AddNormal.
    TObjMode mode;
    bool force;
    bool staysDown;
    bool registered;   // held by the mediator
    const char *hint;  // none: the command's
    // col indexes kColumnX; row is multiplied by kPitch.
    int col, row;
    bool bottom;
};

// One button per row, built in this order by BuildToolPanel. Rows with registered false are bound
// to their action with setCommand and bypass the mediator. CloseButton has no command and is
// recognised by its name in ButtonReleased.
constexpr TButtonRow kButtons[] = {
    {"MenuButton", cmd::BookMenu, false, 0, omNon, false, false, true, nullptr, 0, 0, false},
    {"ModeButton", cmd::Authoring, false, 0, omNon, false, false, false, "編集へ", 1, 0, false},
    {"Colorbtn", cmd::ColorPick, false, 0, omNon, false, false, true, "カラーパレット", 0, 1, false},
    {"ClearButton", cmd::ClearSelect, false, 0, omNon, true, false, true, nullptr, 1, 1, false},
    {"ObjRotateBtn", cmd::GrabRotate, false, 1, omRotate, false, true, true, nullptr, 0, 2, false},
    {"MirrorButton", cmd::Revesing, false, 0, omNon, false, false, true, nullptr, 1, 2, false},
    {"TurnUpButton", cmd::TurnUpside, false, 0, omNon, false, false, true, "上下反転", 0, 3, false},
    {"SpoitBtn", cmd::Spoit, false, 1, omSpoit, false, true, true, nullptr, 1, 3, false},
    {"BrushButton", cmd::Coating, false, 1, omCoating, false, true, true, nullptr, 0, 4, false},
    {"DeleteButton", cmd::ObjDelete, false, 0, omNon, false, false, true, "削除|選択部分を削除する", 1, 4, false},
    {"LineButton", TExecForm::kStraightLine, true, 1, omNon, false, true, true, "直線", 0, 5, false},
    {"MultiLineBtn", TExecForm::kMultiLine, true, 1, omNon, false, true, true, "折れ線", 1, 5, false},
    {"PenButton", TExecForm::kFreeLine, true, 1, omNon, false, true, true, "自由曲線", 0, 6, false},
    {"ExUndoBtn", TExecForm::kExUndo, true, 9, omNon, true, false, true, "アンドゥ", 1, 6, false},
    {"MathToolBtn", cmd::MathTools, false, 5, omNon, false, false, true, nullptr, 0, 7, false},
    {"StampBtn", cmd::Stamp1, false, 5, omNon, false, false, true, nullptr, 1, 7, false},
    {"FigureButton", cmd::FigureObjs, false, 5, omNon, false, false, true, nullptr, 0, 8, false},
    {"PageListBtn", TExecForm::kPageList, true, 5, omNon, false, false, true, "ページ一覧", 1, 8, false},
    {"SavePageBtn", cmd::PageSave, false, 5, omNon, false, false, true, "このページを保存する", 0, 9, false},
    {"SaveByPictBtn", TExecForm::kSavePageToJpeg, true, 5, omNon, false, false, true, "この頁を絵で保存", 1, 9, false},
    {"PrintButton", TExecForm::kPrintPage, true, 5, omNon, false, false, true, "印刷", 0, 10, false},
    {"ResetBtn", cmd::ResetPage, false, 0, omNon, false, false, false, "ページ・クリア", 1, 10, false},
    {"CloseButton", nullptr, false, 0, omNon, false, false, false, "終了|アプリケーションを終了する", 0, 0, true},
    {"BackPageBtn", cmd::PrePage, false, 0, omNon, false, false, true, nullptr, 0, 1, true},
    {"NextPageBtn", cmd::NextPage, false, 0, omNon, false, false, true, nullptr, 1, 1, true},
};

constexpr int kButtonWidth = 32, kButtonHeight = 38;
// One pixel more than kButtonHeight, giving a 1-pixel gap between rows.
constexpr int kPitch = 39;
// The second column starts at 36 = 2 + 32 + 2, two pixels right of the first column's buttons.
constexpr int kColumnX[] = {2, 36};

// "hint|long hint": the short one is the tooltip.
QString shortHint(const char *aHint)
{
    const QString hint = QString::fromUtf8(aHint);
    // Text before the first '|', or the whole string when it has none: "削除|選択部分を削除する" gives "削除".
    return hint.section(QLatin1Char('|'), 0, 0);
}

// Runs program code so that a std::exception is logged and the event handler carries on;
// exceptions of other types are not caught.
void guarded(const std::function<void()> &aWork)
{
    try {
        aWork();
    } catch (const std::exception &e) {
        qWarning("mirtas: %s", e.what());
    }
}

} // namespace

// The largest rectangle with the page's aspect, centred in the base. Base 800×600 with page
// 400×400: 800/400 = 2 is more than 600/400 = 1.5, so width = round(600/400·400) = 600 and the
// result is (100, 0, 600, 600). A negative base size is treated as 0, and a page side below 1 as
// 1, which keeps the divisions defined.
QRect TExecForm::GraphicRect(QSize aBase, QSize aPage)
{
    const int W = std::max(aBase.width(), 0), H = std::max(aBase.height(), 0);
    const int w = std::max(aPage.width(), 1), h = std::max(aPage.height(), 1);
    if (double(W) / w > double(H) / h) {
        const int width = int(std::lround(double(H) / h * w));
        return QRect((W - width) / 2, 0, width, H);
    }
    const int height = int(std::lround(double(W) / w * h));
    return QRect(0, (H - height) / 2, W, height);
}

TExecForm::TExecForm(TUserAction &aActions, TBaseForm *aSurface, QWidget *parent)
    : QMainWindow(parent), FActions(aActions), FSurface(aSurface), FMediator(std::make_unique<TButtonMediator>())
{
    setObjectName(QStringLiteral("ExecForm"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setAcceptDrops(true);
    // Must run before BuildToolPanel, whose own-command rows look up FCommands.
    MakeCommands();

    auto *client = new QWidget(this);
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BuildTopPanel();
    column->addWidget(FTop);
    auto *middle = new TPanel(client);
    column->addWidget(middle, 1);
    BuildToolPanel();
    // The panel is made with this window as parent, then moved into the middle panel, where
    // middle's resize handler places it.
    FOpePanel->setParent(middle);
    auto *base = new TPanel(middle);
    base->setObjectName(QStringLiteral("BasePanel"));
    base->setAutoFillBackground(true);
    QPalette pal = base->palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    base->setPalette(pal);
    FBase = base;
    auto *graphic = new QWidget(base);
    graphic->setObjectName(QStringLiteral("GraphicPanel"));
    FGraphic = graphic;
    FSurface->setParent(graphic);
    FSurface->move(0, 0);
    // Puts the tool panel against the left or right edge according to FToolRight; the base takes
    // the rest of the width, clamped at 0 when the window is narrower than the tool panel.
    middle->onResize = [this, middle] {
        const int w = middle->width(), h = middle->height();
        FOpePanel->setGeometry(FToolRight ? w - kToolPanelWidth : 0, 0, kToolPanelWidth, h);
        FBase->setGeometry(FToolRight ? 0 : kToolPanelWidth, 0, std::max(0, w - kToolPanelWidth), h);
    };
    // Each base resize refits the page area.
    base->onResize = [this] { FormResize(); };
    setCentralWidget(client);
    BuildStatusBar();

    // Mouse handling on the page belongs to the handler: no context menu.
    FSurface->setContextMenuPolicy(Qt::NoContextMenu);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kClientWidth, kClientHeight);
    FMediator->SelectAllAction = nullptr;
    // FSample exists only after BuildToolPanel, so this must come after it.
    SetSampleColor(Qt::red);
    // F11: the whole screen for the projector, and back.
    auto *fullScreen = new QAction(this);
    fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    fullScreen->setShortcutContext(Qt::WindowShortcut);
    addAction(fullScreen);
    // Leaving full screen is always allowed; entering it only while Sizeable() is true.
    connect(fullScreen, &QAction::triggered, this, [this] {
        if (isFullScreen())
            showNormal();
        else if (Sizeable())
            showFullScreen();
    });
}

TExecForm::~TExecForm()
{
    // Clears FActions' current mediator only when it is this window's, so another window's
    // mediator stays in place; the mediator is then passed to ForgetMediator before the unique_ptr
    // frees it.
    if (FActions.BtnMediator() == FMediator.get())
        FActions.SetBtnMediator(nullptr);
    FActions.ForgetMediator(FMediator.get());
}

void TExecForm::MakeCommands()
{
    struct TOwn {
        const char *name;
        const char *caption;
        const char *hint;
        QKeySequence key;
        bool checkable;
    };
    const TOwn own[] = {
        {kFreeLine, "曲線", "自由曲線", {}, true},
        {kStraightLine, "直線", "直線", {}, true},
        {kMultiLine, "折れ線", "折れ線", {}, true},
        {kPageList, "ページ一覧", "ページ一覧", {}, false},
        {kSavePageList, "保存ページ一覧", "保存ページ一覧", {}, false},
        {kClearState, "選択解除", "", {}, false},
        {kMemoShow, "メモ欄", "メモ欄の開閉", {}, true},
        {kDelete, "削除", "", QKeySequence(Qt::Key_Delete), false},
        {kNextPage, "次ページ", "", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), false},
        {kBackPage, "前ページ", "", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), false},
        {kFileMenu, "ファイルメニュー", "", QKeySequence(Qt::CTRL | Qt::Key_M), false},
        {kAuthoring, "編集", "編集へ", QKeySequence(Qt::ALT | Qt::Key_Return), false},
        {kSavePageToJpeg, "絵で保存", "この頁を絵で保存", {}, false},
        {kPrintPage, "印刷", "印刷", {}, false},
        {kExUndo, "アンドゥ", "アンドゥ", QKeySequence(Qt::CTRL | Qt::Key_Z), false},
    };
    // Actions with a key are added to the window with an application-wide shortcut; those without
    // one live only in FCommands. Every one starts disabled.
    for (const TOwn &o : own) {
        auto *a = new QAction(QString::fromUtf8(o.caption), this);
        a->setObjectName(QString::fromLatin1(o.name));
        a->setToolTip(QString::fromUtf8(o.hint));
        a->setCheckable(o.checkable);
        if (!o.key.isEmpty()) {
            // Also while a floating window of the lesson (the pens, the
            // colours) has the focus; never while this window is hidden.
            a->setShortcut(o.key);
            a->setShortcutContext(Qt::ApplicationShortcut);
            addAction(a);
        }
        a->setEnabled(false); // until the program wires it
        FCommands.insert(QString::fromLatin1(o.name), a);
    }
    // Starts checked.
    FCommands.value(kMemoShow)->setChecked(true);
    // Alt with the keypad's Enter as well.
    FCommands.value(kAuthoring)->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
}

QAction *TExecForm::Command(const QString &aName) const { return FCommands.value(aName); }

TGxPicButton *TExecForm::NewButton(QWidget *aParent, const QString &aName, const QString &aHint)
{
    auto *button = new TGxPicButton(aParent);
    button->setObjectName(aName);
    button->setCursor(Qt::PointingHandCursor);
    button->setPicture(ToolPicture(aName));
    button->setCaptionShown(false);
    if (!aHint.isEmpty())
        button->setToolTip(aHint);
    // Keyed by object name; Button() and the tool panel's layout find buttons through this map.
    FButtons.insert(aName, button);
    return button;
}

void TExecForm::BuildTopPanel()
{
    auto *top = new TPanel(this);
    top->setObjectName(QStringLiteral("TopPanel"));
    top->setFixedHeight(kTopHeight);
    FTop = top;
    FCorner = new QWidget(top);
    FCorner->setObjectName(QStringLiteral("OpcnLRPnl"));
    auto *strip = new QWidget(top);
    strip->setObjectName(QStringLiteral("SvPagePnl"));
    FSavedStrip = strip;
    top->onResize = [this, top] {
        const int w = top->width();
        // The corner is 69 pixels wide at the side of the tool panel; the strip takes the
        // remaining width.
        FCorner->setGeometry(FToolRight ? w - 69 : 0, 0, 69, kTopHeight);
        FSavedStrip->setGeometry(FToolRight ? 0 : 69, 0, std::max(0, w - 69), kTopHeight);
        const int sw = FSavedStrip->width();
        // Keeps the save-to-file button 30 pixels from the strip's right edge.
        FSvToFl->move(sw - 30, 2);
    };

    FGoRight = NewButton(FCorner, QStringLiteral("GoRightBtn"), QStringLiteral("操作パネル移動"));
    FGoLeft = NewButton(FCorner, QStringLiteral("GoLeftBtn"), QStringLiteral("操作パネル移動"));
    // Tag 0 makes MoveToolPanel move the panel right and tag 1 left; the two buttons share one
    // place and only one is shown at a time.
    FGoRight->setTag(0);
    FGoLeft->setTag(1);
    for (TGxPicButton *b : {FGoRight, FGoLeft}) {
        b->setGeometry(20, 2, 28, 27);
        connect(b, &TGxPicButton::releasedForMediator, this, [this](TGxPicButton *aButton) {
            MoveToolPanel(aButton->tag() == 0);
        });
    }
    FGoLeft->hide();

    // The return button, then one button per saved page.
    auto *ret = NewButton(strip, QStringLiteral("RetPgBtn"), QStringLiteral("元のページ"));
    ret->setStaysDown(true);
    ret->setTag(0);
    ret->setGeometry(2, 2, 40, 27);
    ret->setText(QStringLiteral("元"));
    ret->setCaptionShown(true);
    // Index 0 of FSavePgList holds the return button with tag 0, and index i holds the saved-page
    // button with tag i, so index and tag agree.
    FSavePgList.push_back(ret);
    for (int i = 1; i <= kSavedPageButtons; ++i) {
        auto *b = NewButton(strip, QStringLiteral("SV%1").arg(i), QStringLiteral("保存ページ %1").arg(i));
        b->setStaysDown(true);
        b->setTag(i);
        b->setText(QString::number(i));
        b->setCaptionShown(true);
        // SV1 sits at x = 46 and each next one 27 to the right: SV3 at 100.
        b->setGeometry(46 + (i - 1) * 27, 2, 25, 27);
        FSavePgList.push_back(b);
    }
    for (TGxPicButton *b : FSavePgList) {
        b->hide();
        connect(b, &TGxPicButton::releasedForMediator, this, [this](TGxPicButton *aButton) {
            // The button stays (or goes) down; the others go up.
            QPointer<TGxPicButton> keep(aButton);
            aButton->setState(TGxPicButton::bsDown);
            ReleaseSavedPages(aButton->tag());
            if (OnSavedPage)
                guarded([&] { OnSavedPage(keep ? keep->tag() : 0); });
        });
    }
    FSvToFl = NewButton(strip, QStringLiteral("SvToFlBtn"), QStringLiteral("ファイルへ保存する"));
    FSvToFl->resize(28, 27);
    FSvToFl->hide();
    connect(FSvToFl, &TGxPicButton::releasedForMediator, this, [this] {
        if (OnSaveToFile)
            guarded(OnSaveToFile);
    });
}

void TExecForm::BuildToolPanel()
{
    auto *panel = new TPanel(this);
    panel->setObjectName(QStringLiteral("OpePanel"));
    panel->setAutoFillBackground(true);
    FOpePanel = panel;
    for (const TButtonRow &r : kButtons) {
        const QString name = QString::fromLatin1(r.name);
        // Each button receives the short hint as its tooltip; a row with no hint keeps none.
        TGxPicButton *button = NewButton(panel, name, r.hint ? shortHint(r.hint) : QString());
        button->setStaysDown(r.staysDown);
        // Only DeleteButton reports to the mediator on release; see ButtonReleased.
        button->setReportOnRelease(name == QLatin1String("DeleteButton"));
        button->resize(kButtonWidth, kButtonHeight);
        QAction *action = nullptr;
        if (r.command)
            action = r.own ? FCommands.value(QString::fromLatin1(r.command)) : FActions.Action(QString::fromLatin1(r.command));
        if (r.registered) {
            if (r.force)
                FMediator->AddForce(button, action, r.mode, r.group);
            else
                FMediator->AddNormal(button, action, r.mode, r.group);
        } else {
            button->setCommand(action);
        }
        if (r.hint)
            button->setToolTip(shortHint(r.hint));
        connect(button, &TGxPicButton::pressedForMediator, this, [this](TGxPicButton *b) { ButtonPressed(b); });
        connect(button, &TGxPicButton::releasedForMediator, this, [this](TGxPicButton *b) { ButtonReleased(b); });
    }
    // ModeButton starts down.
    FButtons.value(QStringLiteral("ModeButton"))->setState(TGxPicButton::bsDown);

    auto *sample = new TPanel(panel);
    sample->setObjectName(QStringLiteral("FaceCl"));
    sample->setCursor(Qt::PointingHandCursor);
    sample->setToolTip(QStringLiteral("カラー設定"));
    // A 1-pixel border in the palette's Dark colour around the colour kept in the "sampleColor"
    // property that SetSampleColor sets.
    sample->onPaint = [sample](QPainter &p) {
        const QRect r = sample->rect();
        p.fillRect(r, sample->palette().color(QPalette::Dark));
        p.fillRect(r.adjusted(1, 1, -1, -1), sample->property("sampleColor").value<QColor>());
    };
    sample->onRelease = [this](QMouseEvent *e) {
        if (e->button() == Qt::LeftButton && OnSampleReleased)
            guarded(OnSampleReleased);
    };
    FSample = sample;

    panel->onResize = [this, panel] {
        const int h = panel->height();
        for (const TButtonRow &r : kButtons) {
            TGxPicButton *b = FButtons.value(QString::fromLatin1(r.name));
            // Top rows count down from y = 4 and bottom rows up from the panel's bottom edge. With
            // h = 600, the bottom row 1 lands at 600 − 4 − 2·39 = 518, and top row 10 at 4 + 10·39
            // = 394.
            const int y = r.bottom ? h - 4 - (r.row + 1) * kPitch : 4 + r.row * kPitch;
            b->move(kColumnX[r.col], y);
        }
        // Row 11's slot, 2 pixels lower: y = 435, just under row 10's button, which ends at 394 +
        // 38 = 432.
        FSample->setGeometry(6, 4 + 11 * kPitch + 2, 58, 22);
    };
}

void TExecForm::BuildStatusBar()
{
    auto *bar = statusBar();
    bar->setSizeGripEnabled(false);
    // Field 0 shows the page text (PagePaint), field 1 the status text (SetStatusText).
    for (int i = 0; i < 2; ++i) {
        FStatus[i] = new QLabel(bar);
        FStatus[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        FStatus[i]->setAlignment(Qt::AlignCenter);
        FStatus[i]->setFixedWidth(i == 0 ? 70 : 68);
        bar->addWidget(FStatus[i]);
    }
}

TGxPicButton *TExecForm::Button(const QString &aName) const { return FButtons.value(aName); }

QSize TExecForm::getClient(int aPageW, int aPageH) const
{
    // Window content size for a page of that size: the tool panel's width plus the page width, and
    // the top panel, the page and the status bar's hinted height stacked.
    return QSize(kToolPanelWidth + aPageW, kTopHeight + aPageH + statusBar()->sizeHint().height());
}

void TExecForm::PagePaint(const QString &aTitle, const QString &aPageText)
{
    FStatus[0]->setText(aPageText);
    setWindowTitle(aTitle);
}

void TExecForm::SetStatusText(const QString &aText) { FStatus[1]->setText(aText); }

QString TExecForm::StatusText(int aPanel) const
{
    // Any index other than 0 or 1 gives an empty string.
    return aPanel >= 0 && aPanel < 2 ? FStatus[aPanel]->text() : QString();
}

QRect TExecForm::HomeRect(int aWidth) const
{
    // Beside the tool panel, over the page, so that no tool is covered.
    const QPoint panel = FOpePanel->mapToGlobal(QPoint(0, 0));
    // The side is judged by whether the tool panel sits in the left half of the window.
    const bool left = FOpePanel->x() < width() / 2;
    const int x = left ? panel.x() + FOpePanel->width() : panel.x() - aWidth;
    const int top = FBase->mapToGlobal(QPoint(0, 0)).y();
    // Global coordinates; the width is left at 0, so only the top-left and the base panel's height
    // are meaningful.
    return QRect(QPoint(x, top), QSize(0, FBase->height()));
}

void TExecForm::SetSampleColor(const QColor &aColor)
{
    FSample->setProperty("sampleColor", aColor);
    FSample->update();
}

QColor TExecForm::SampleColor() const { return FSample->property("sampleColor").value<QColor>(); }

void TExecForm::SetPageSize(QSize aPage)
{
    // A page side of 0 is raised to 1.
    FPage = aPage.expandedTo(QSize(1, 1));
    FormResize();
}

void TExecForm::FormResize()
{
    // FLaying stops a nested call while the graphic and the surface are being resized.
    if (FLaying || !FSurface)
        return;
    FLaying = true;
    const QRect at = GraphicRect(FBase->size(), FPage);
    FGraphic->setGeometry(at);
    FSurface->setPageSize(at.size());
    FSurface->move(0, 0);
    FLaying = false;
    // OnFitPage is skipped when the base is too small to hold any page area; OnLayout is skipped
    // while the window is hidden.
    if (OnFitPage && at.width() > 0 && at.height() > 0)
        guarded([&] { OnFitPage(at.size()); });
    if (OnLayout && isVisible())
        guarded(OnLayout);
}

void TExecForm::SetSizeable(bool aValue)
{
    // Nothing happens when the state is unchanged.
    if (FLockResize == !aValue)
        return;
    FLockResize = !aValue;
    // The print action is enabled only while the window is sizeable and a handler exists.
    if (QAction *print = FActions.Action(cmd::PrintDlg1))
        print->setEnabled(aValue && FActions.HasHandler(cmd::PrintDlg1));
    // The size is held while something runs. (Changing the frame's buttons
    // would make the window anew and take it from the class's eyes.)
    if (aValue) {
        setMinimumSize(kMinWidth, kMinHeight);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (isVisible() && !isMaximized() && !isFullScreen()) {
        setFixedSize(size());
    }
    if (TGxPicButton *print = Button(QStringLiteral("PrintButton")))
        print->setToolTip(aValue ? QStringLiteral("印刷") : QStringLiteral("アニメ中は印刷できません"));
}

void TExecForm::MoveToolPanel(bool aRight)
{
    FToolRight = aRight;
    FGoRight->setVisible(!aRight);
    FGoLeft->setVisible(aRight);
    // Both panels follow.
    if (auto *middle = FOpePanel->parentWidget()) {
        // Same old and new size; the event is sent so both panels lay out again with the new
        // FToolRight.
        QResizeEvent e(middle->size(), middle->size());
        QCoreApplication::sendEvent(middle, &e);
    }
    QResizeEvent e(FTop->size(), FTop->size());
    QCoreApplication::sendEvent(FTop, &e);
    if (OnLayout)
        guarded(OnLayout);
}

void TExecForm::ShowSavedPages(int aCount)
{
    // aCount = 3 shows SV1 to SV3 along with the return and save-to-file buttons, and puts the
    // return button down with the others up. aCount 0 hides all of them.
    const int n = std::clamp(aCount, 0, kSavedPageButtons);
    for (int i = 1; i <= kSavedPageButtons; ++i)
        FSavePgList[std::size_t(i)]->setVisible(i <= n);
    FSavePgList[0]->setVisible(n > 0);
    FSvToFl->setVisible(n > 0);
    if (n > 0) {
        FSavePgList[0]->setState(TGxPicButton::bsDown);
        ReleaseSavedPages(0);
    }
}

TGxPicButton *TExecForm::SavedPageButton(int aTag) const
{
    return aTag >= 0 && aTag < int(FSavePgList.size()) ? FSavePgList[std::size_t(aTag)] : nullptr;
}

void TExecForm::ReleaseSavedPages(int aTag)
{
    for (TGxPicButton *b : FSavePgList) {
        if (b->tag() == aTag)
            continue;
        // The visible numbered buttons come first in the list, so the first hidden one ends the
        // loop; the return button, with tag 0, never stops it.
        if (b->tag() > 0 && !b->isVisible())
            break;
        if (b->isDown())
            b->setState(TGxPicButton::bsUp);
    }
}

void TExecForm::SetPageSaveEnabled(bool aValue)
{
    // The widget itself, so that the mediator's releases do not bring them back.
    for (const char *name : {"SavePageBtn", "SvToFlBtn"})
        if (TGxPicButton *b = Button(QString::fromLatin1(name)))
            b->setLocked(!aValue);
}

void TExecForm::ButtonPressed(TGxPicButton *aButton)
{
    // A veto from OnToolButton cancels the click, and the mediator is not told.
    if (OnToolButton && !OnToolButton(aButton)) {
        aButton->cancelClick();
        return;
    }
    FMediator->Click(aButton);
}

void TExecForm::ButtonReleased(TGxPicButton *aButton)
{
    // Release-reporting buttons click the mediator here, after the same veto check as a press.
    if (aButton->reportOnRelease() && (!OnToolButton || OnToolButton(aButton)))
        FMediator->Click(aButton);
    // CloseButton goes only to OnQuitButton; OnButtonReleased is not called and the focus is not
    // moved.
    if (aButton->objectName() == QLatin1String("CloseButton")) {
        if (OnQuitButton)
            guarded(OnQuitButton);
        return;
    }
    if (OnButtonReleased)
        guarded([&] { OnButtonReleased(aButton); });
    // Returns the keyboard focus to the page after each release.
    if (FSurface)
        FSurface->setFocus();
}

void TExecForm::closeEvent(QCloseEvent *e)
{
    // OnCloseQuery receives CanQuit, and a false answer keeps the window open; with no handler
    // set, the close goes ahead.
    if (OnCloseQuery && !OnCloseQuery(CanQuit)) {
        e->ignore();
        return;
    }
    e->accept();
}

void TExecForm::resizeEvent(QResizeEvent *e)
{
    // The layout is done by the panels' resize handlers, not here.
    QMainWindow::resizeEvent(e);
}

void TExecForm::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Each time the window is shown, its mediator becomes the command module's current one and its
    // state is cleared.
    FActions.SetBtnMediator(FMediator.get());
    FMediator->ClearState(false);
    // FormResize calls OnLayout only while the window is visible, so the page is refitted here.
    FormResize();
    if (FSurface)
        FSurface->setFocus();
}

void TExecForm::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TExecForm::dropEvent(QDropEvent *e)
{
    const QList<QUrl> urls = e->mimeData()->urls();
    // Only the first URL is used, and only when it is a local file.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    e->acceptProposedAction();
    if (OnFileDropped)
        guarded([&] { OnFileDropped(urls.first().toLocalFile()); });
}

} // namespace mirtas
