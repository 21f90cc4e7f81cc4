#pragma once
// The authoring window: the menu bar, the tool panel with its buttons and
// the colour sample, the two memo panels around the page, the scroll box
// that holds the page surface, and the status line.
#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QRect>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPainter;
class QScrollArea;

namespace mirtas {

class TBaseForm;
class TButtonMediator;
class TGxPicButton;
class TUserAction;

class TAuthorForm : public QMainWindow {
    Q_OBJECT
public:
    // Designed client size and the smallest window.
    static constexpr int kClientWidth = 1016, kClientHeight = 740;
    static constexpr int kMinWidth = 450, kMinHeight = 680;
    static constexpr int kToolPanelWidth = 70;
    // The memo panels are at most this wide (left) and high (bottom).
    static constexpr int kMemoWidth = 146, kMemoHeight = 84;

    // Where the memo panels and the scroll box go in a base panel of aBase
    // for a page of aPage, with the scroll box's frame taking aBorder pixels
    // each way and a scroll bar aBar pixels; whether the box shows its bars.
    struct TLayout {
        QRect Memo1, Memo2, Scroll;
        bool HBar = false, VBar = false;
    };
    static TLayout Layout(QSize aBase, QSize aPage, int aBorder, int aBar);

    // aSurface is taken into the scroll box (the window owns it from then on).
    TAuthorForm(TUserAction &aActions, TBaseForm *aSurface, QWidget *parent = nullptr);
    ~TAuthorForm() override;

    TButtonMediator &Mediator() const { return *FMediator; }
    TBaseForm *Surface() const { return FSurface; }
    // The tool button of that name (see the table in the source), or none.
    TGxPicButton *Button(const QString &aName) const;

    // The window size (frame included) that shows the whole page of
    // aPageW × aPageH with both memo panels at their full size.
    QRect getClient(int aPageW, int aPageH) const;
    void UpdateConstrains(int aMinWidth, int aMinHeight);
    // Status panel 0 and the caption: title + "  《" + file + "》 " + page text.
    void PagePaint(const QString &aTitle, const QString &aFileName, const QString &aPageText);
    // Lays the memo panels, the scroll box and the page out.
    void FormResize();
    // The home of the palette window: beside the base panel's left edge, as
    // wide as the room left of the page.
    QRect HomeRect() const;
    // A memo panel's place on the screen (0 left, 1 bottom).
    QRect MemoRect(int aPanel) const;
    // The memo panels paint again.
    void UpdateMemoPanels();
    // The texts of the status line's three panels.
    QString StatusText(int aPanel) const;
    void SetStatusText(int aPanel, const QString &aText);
    // The settings' window colour: menu bar, tool panel, status line.
    void SetWindowColor(const QColor &aColor);
    // The colour shown in the colour sample.
    void SetSampleColor(const QColor &aColor);
    QColor SampleColor() const;
    // The page's context menu (attached to the base panel).
    QMenu *PopupMenu() const { return FPopup; }

    // Closing the window quits the program (false while closed for a mode switch).
    bool CanQuit = true;
    // Asked when the window is to close; false keeps it open.
    std::function<bool(bool aCanQuit)> OnCloseQuery;
    // A file was dropped on the window (the whole path).
    std::function<void(const QString &aPath, const QPoint &aSurfacePos)> OnFileDropped;
    // The memo panels were double-clicked (0 left, 1 bottom).
    std::function<void(int aPanel)> OnMemoEdit;
    // Paints a memo panel's picture (0 left, 1 bottom) over its background.
    std::function<void(int aPanel, QPainter &aPainter)> OnMemoPaint;
    // The layout ran (a showing palette goes to HomeRect()).
    std::function<void()> OnLayout;
    // The guide-line button was released while down.
    std::function<void()> OnReferLine;
    // A mouse button was released over the status line with Ctrl and Alt.
    std::function<void()> OnSavePaletteList;

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void BuildToolPanel();
    void PlaceToolButtons();
    void BuildBasePanel();
    void BuildStatusBar();
    void ButtonPressed(TGxPicButton *aButton);
    void ButtonReleased(TGxPicButton *aButton);
    void SampleReleased();

    TUserAction &FActions;
    TBaseForm *FSurface;
    std::unique_ptr<TButtonMediator> FMediator;
    QWidget *FOpePanel = nullptr;
    QWidget *FSample = nullptr;
    QWidget *FUpperBevel = nullptr;
    QWidget *FLowerBevel = nullptr;
    QWidget *FBasePanel = nullptr;
    QWidget *FMemo1 = nullptr;
    QWidget *FMemo2 = nullptr;
    QScrollArea *FScroll = nullptr;
    QLabel *FStatus[3] = {nullptr, nullptr, nullptr};
    QMenu *FPopup = nullptr;
    QHash<QString, TGxPicButton *> FButtons;
    // The colour sample's releases alternate: the first arms, the next opens
    // the colour picker.
    bool FOpenColorParette = false;
};

} // namespace mirtas
