#pragma once
// The lesson window: the page scaled to fill the window with its
// proportions kept, the tool panel on the left (or right) with the pens,
// the colour tools and the page buttons, the strip of buttons for the pages
// saved during the lesson, and the status line. The window's own commands
// (pens, saved pages, keys, undo, the page as a picture) are QActions the
// program wires; the rest are the command module's.
#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;

namespace mirtas {

class TBaseForm;
class TButtonMediator;
class TGxPicButton;
class TUserAction;

class TExecForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 1016, kClientHeight = 740;
    static constexpr int kMinWidth = 400, kMinHeight = 536;
    static constexpr int kToolPanelWidth = 70, kTopHeight = 31, kStatusHeight = 20;
    // Buttons for saved pages (the return button comes before them).
    static constexpr int kSavedPageButtons = 30;

    // The window's own commands, by name.
    static constexpr const char *kFreeLine = "FreeLine";
    static constexpr const char *kStraightLine = "StraightLine";
    static constexpr const char *kMultiLine = "MultiLine";
    static constexpr const char *kPageList = "PageList";
    static constexpr const char *kSavePageList = "SavePageList";
    static constexpr const char *kClearState = "ClearState";
    static constexpr const char *kMemoShow = "MemoShow";
    static constexpr const char *kDelete = "Delete";
    static constexpr const char *kNextPage = "Next_Page";
    static constexpr const char *kBackPage = "Back_Page";
    static constexpr const char *kFileMenu = "FileMenu";
    static constexpr const char *kAuthoring = "Authoring";
    static constexpr const char *kSavePageToJpeg = "SavePageToJpeg";
    static constexpr const char *kPrintPage = "PrintPage";
    static constexpr const char *kExUndo = "ExUndo";

    // Where the page goes in a base panel of aBase for a page of aPage: as
    // large as fits with the page's proportions, full height and centred
    // across in a wide panel, full width and centred down in a tall one.
    static QRect GraphicRect(QSize aBase, QSize aPage);

    // aSurface is taken into the picture panel (owned by the window from then on).
    TExecForm(TUserAction &aActions, TBaseForm *aSurface, QWidget *parent = nullptr);
    ~TExecForm() override;

    TButtonMediator &Mediator() const { return *FMediator; }
    TBaseForm *Surface() const { return FSurface; }
    TGxPicButton *Button(const QString &aName) const;
    // One of the window's own commands (names above); none for another name.
    QAction *Command(const QString &aName) const;
    // The picture panel the page is shown in.
    QWidget *GraphicPanel() const { return FGraphic; }

    // The window size (frame excluded) that shows the whole page at zoom 1.
    QSize getClient(int aPageW, int aPageH) const;
    // Status panel 0 and the caption.
    void PagePaint(const QString &aTitle, const QString &aPageText);
    QString StatusText(int aPanel) const;
    // Status panel 1: a word on what the lesson just did.
    void SetStatusText(const QString &aText);
    // The home of the floating windows (aWidth wide): a strip along the tool
    // panel's inner edge, from the top of the page area down.
    QRect HomeRect(int aWidth = 0) const;
    void SetSampleColor(const QColor &aColor);
    QColor SampleColor() const;
    // The page size the window lays out (zoom 1).
    void SetPageSize(QSize aPage);
    void FormResize();
    // While animations run the window keeps its size and cannot print.
    void SetSizeable(bool aValue);
    bool Sizeable() const { return !FLockResize; }
    // The tool panel on the right (true) or the left.
    void MoveToolPanel(bool aRight);
    bool ToolPanelRight() const { return FToolRight; }

    // ---- saved pages ----
    // Shows the buttons of aCount saved pages (at most kSavedPageButtons),
    // the file button, and the return button pressed.
    void ShowSavedPages(int aCount);
    // The button of a saved page: tag 0 returns to the lesson page.
    TGxPicButton *SavedPageButton(int aTag) const;
    // Every saved-page button but aTag goes up.
    void ReleaseSavedPages(int aTag);
    void SetPageSaveEnabled(bool aValue);

    // Closing the window quits the program (false while closed for a mode switch).
    bool CanQuit = true;
    // Asked when the window is to close; false keeps it open.
    std::function<bool(bool aCanQuit)> OnCloseQuery;
    // The picture panel changed size: the book is fitted to it.
    std::function<void(QSize aPanel)> OnFitPage;
    // The layout ran (floating windows go home).
    std::function<void()> OnLayout;
    // A tool button is about to be handled (the pens close a polyline first);
    // false: the button has been dealt with.
    std::function<bool(TGxPicButton *aButton)> OnToolButton;
    // A button was released (after the mediator saw it, before its command runs).
    std::function<void(TGxPicButton *aButton)> OnButtonReleased;
    // A saved-page button (tag 1..) or the return button (tag 0) was chosen.
    std::function<void(int aTag)> OnSavedPage;
    std::function<void()> OnSaveToFile;
    std::function<void()> OnResetPage;
    std::function<void()> OnQuitButton;
    std::function<void()> OnSampleReleased;
    std::function<void(const QString &aPath)> OnFileDropped;

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void MakeCommands();
    void BuildTopPanel();
    void BuildToolPanel();
    void BuildStatusBar();
    void ButtonPressed(TGxPicButton *aButton);
    void ButtonReleased(TGxPicButton *aButton);
    TGxPicButton *NewButton(QWidget *aParent, const QString &aName, const QString &aHint);

    TUserAction &FActions;
    TBaseForm *FSurface;
    std::unique_ptr<TButtonMediator> FMediator;
    QHash<QString, QAction *> FCommands;
    QHash<QString, TGxPicButton *> FButtons;
    std::vector<TGxPicButton *> FSavePgList; // the return button, then SV1 … SV30
    QWidget *FTop = nullptr;
    QWidget *FCorner = nullptr;   // above the tool panel
    QWidget *FSavedStrip = nullptr;
    QWidget *FOpePanel = nullptr;
    QWidget *FBase = nullptr;
    QWidget *FGraphic = nullptr;
    QWidget *FSample = nullptr;
    TGxPicButton *FSvToFl = nullptr;
    TGxPicButton *FGoRight = nullptr;
    TGxPicButton *FGoLeft = nullptr;
    QLabel *FStatus[2] = {nullptr, nullptr};
    QSize FPage{800, 600};
    bool FLockResize = false;
    bool FToolRight = false;
    bool FLaying = false;
};

} // namespace mirtas
