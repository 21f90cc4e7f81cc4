#pragma once
// "画面プロパティ": the page size of the authoring book. Tab "設　定" offers
// four canvas sizes and "その他" with a width and a height of 1 to 5000;
// tab "解像度" shows the monitor, window and page sizes. "適用" applies,
// "OK" applies (unless just applied) and closes, "キャンセル" puts the page
// size and the window back as they were when the dialog was made.
#include <QDialog>
#include <QRect>
#include <QSize>

#include <array>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace mirtas {

class TWinSizeForm : public QDialog {
    Q_OBJECT
public:
    enum TResult { rOk = 1, rCancel = 2 };
    static constexpr int kMaxSide = 5000;
    static constexpr std::array<QSize, 4> kPresets{QSize(800, 600), QSize(960, 720), QSize(960, 600),
                                                   QSize(1152, 720)};

    // What the dialog reads and changes of the program.
    struct THooks {
        std::function<QSize()> PageSize;                  // the authoring book's page size
        std::function<QRect()> WindowBounds;              // the authoring window's bounds
        std::function<void(const QSize &)> SetPageSize;   // new page size; the window is laid out again
        std::function<void(const QRect &)> RestoreBounds; // the window's bounds put back (cancel)
    };

    explicit TWinSizeForm(THooks aHooks, QWidget *parent = nullptr);
    // Shows it modally; the result.
    static int Ask(THooks aHooks, QWidget *parent = nullptr);

    // Whether a page of that size may be applied (1 to 5000 each way).
    static bool ValidSize(int aWidth, int aHeight);

    // "適用": a chosen canvas size is copied into the edits and the edits'
    // size becomes the page size. False, with nothing applied, when the
    // edits do not hold a valid size.
    bool Apply();
    // "OK" and "キャンセル".
    void Ok();
    void Cancel();
    // True while there is nothing left to apply.
    bool Applied() const { return FApplysw; }

    QTabWidget *Tabs() const { return FTabs; }
    QRadioButton *Preset(int aIndex) const { return FPresets[aIndex]; }
    QRadioButton *OtherButton() const { return FOther; }
    QLineEdit *WidthEdit() const { return FWidth; }
    QLineEdit *HeightEdit() const { return FHeight; }
    QPushButton *ApplyButton() const { return FApply; }
    QPushButton *OkButton() const { return FOk; }
    QPushButton *CancelButton() const { return FCancel; }
    // The "解像度" tab's read-only sizes: monitor, window, page.
    QString ResolutionText(int aRow) const;
    void RefreshResolution();

public Q_SLOTS:
    void reject() override { Cancel(); }

private:
    QWidget *BuildSettingsTab();
    QWidget *BuildResolutionTab();
    void ChoosePreset();
    void ChooseOther();
    void ClearPreset();
    void EditsEnabled(bool aValue);
    int CheckedPreset() const;

    THooks FHooks;
    QRect FSaveRect;
    int FSaveWidth = 0;
    int FSaveHeight = 0;
    bool FApplysw = true;

    QTabWidget *FTabs = nullptr;
    QButtonGroup *FPresetGroup = nullptr;
    std::array<QRadioButton *, 4> FPresets{};
    QRadioButton *FOther = nullptr;
    QLineEdit *FWidth = nullptr;
    QLineEdit *FHeight = nullptr;
    QPushButton *FApply = nullptr;
    QPushButton *FOk = nullptr;
    QPushButton *FCancel = nullptr;
    std::array<QLineEdit *, 3> FResolution{};
};

} // namespace mirtas
