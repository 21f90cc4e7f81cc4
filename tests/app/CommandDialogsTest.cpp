/*
 * Tests four dialogs by building them without showing them: the close question, the file alert,
 * the page number dialog and the screen size form. Each test checks texts and enabled states,
 * clicks a button and then reads result(). The WinSizeTest fixture gives TWinSizeForm hooks that
 * read and record the page size and window bounds. This lets the tests see which sizes were
 * applied and whether the bounds were put back.
 */
#include "app/CloseOKDlg.h"
#include "app/FileAlertDlg.h"
#include "app/PageNoDlg.h"
#include "app/WinSizeForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

// Types into a line edit as the teacher would (the edit's own signals fire).
void Type(QLineEdit *edit, const QString &text)
{
    // Everything is selected first, so the typed text replaces the edit's content rather than
    // being inserted into it.
    edit->selectAll();
    for (QChar c : text) {
        // The key code is worked out for digits only: '7' gives Qt::Key_0 + 7, which is Key_7. The
        // event's text carries the character itself.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

} // namespace

TEST(CloseOKDlg, WithAMessageItAsksThatAndCannotBeCancelled)
{
    // A message passed to the constructor is shown as given in Label1. The second label is hidden
    // and cancel is disabled.
    TCloseOKDlg dlg(QStringLiteral("3頁を削除します。"));
    EXPECT_EQ(dlg.Label1()->text(), QStringLiteral("3頁を削除します。"));
    EXPECT_TRUE(dlg.Label2()->isHidden());
    EXPECT_FALSE(dlg.CancelButton()->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), QApplication::applicationDisplayName());
    EXPECT_EQ(dlg.YesButton()->text(), QStringLiteral("はい"));
    EXPECT_EQ(dlg.NoButton()->text(), QStringLiteral("いいえ"));
    EXPECT_EQ(dlg.CancelButton()->text(), QStringLiteral("キャンセル"));
}

TEST(CloseOKDlg, WithoutAMessageItAsksAboutTheBook)
{
    // One Unix path and one Windows path, so the label must keep only the file name after either
    // kind of separator.
    for (const QString &path : {QStringLiteral("/home/t/教材/たし算.kvm2"), QStringLiteral("C:\\教材\\たし算.kvm2")}) {
        TCloseOKDlg dlg(false, path);
        EXPECT_EQ(dlg.Label1()->text(), QStringLiteral("たし算.kvm2 は変更されています。"));
        EXPECT_EQ(dlg.Label2()->text(), QStringLiteral("保存しますか。"));
        EXPECT_FALSE(dlg.Label2()->isHidden());
        EXPECT_TRUE(dlg.CancelButton()->isEnabled());
    }
    // With true as the first argument the dialog asks the lesson question instead, which has no
    // second line.
    TCloseOKDlg lesson(true, QStringLiteral("/x/たし算.kvm2"));
    EXPECT_EQ(lesson.Label1()->text(), QStringLiteral("終わる前に編集へ戻りますか。"));
    EXPECT_TRUE(lesson.Label2()->isHidden());
}

TEST(CloseOKDlg, ButtonsAnswerOneSevenTwo)
{
    // A pointer-to-member table pairs each button getter with the result its click must leave: Yes
    // 1, No 7, Cancel 2.
    const std::pair<QPushButton *(TCloseOKDlg::*)() const, int> cases[] = {
        {&TCloseOKDlg::YesButton, 1}, {&TCloseOKDlg::NoButton, 7}, {&TCloseOKDlg::CancelButton, 2}};
    for (const auto &[button, result] : cases) {
        TCloseOKDlg dlg(false, QStringLiteral("a.kvm2"));
        (dlg.*button)()->click();
        EXPECT_EQ(dlg.result(), result);
    }
    TCloseOKDlg closed(false, QStringLiteral("a.kvm2"));
    closed.reject(); // closing the window is no "はい"
    EXPECT_EQ(closed.result(), TCloseOKDlg::rCancel);
}

TEST(FileAlertDlg, TextsAndResults)
{
    // The message contains "\n\r" breaks, so only its ending is compared.
    TFileAlertDlg dlg(QStringLiteral("新しいファイル形式の \n\rx.mrt は\n\r既に存在します。上書きしますか？"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ファイル保存"));
    EXPECT_TRUE(dlg.Label()->text().endsWith(QStringLiteral("上書きしますか？")));
    EXPECT_EQ(dlg.CancelButton()->text(), QStringLiteral("キャンセル"));
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), TFileAlertDlg::rOk);
    TFileAlertDlg cancelled(QStringLiteral("?"));
    cancelled.CancelButton()->click();
    EXPECT_EQ(cancelled.result(), TFileAlertDlg::rCancel);
}

TEST(PageNoDlg, RunsFromOneToTheLastPageAndAnEmptyNumberIsOne)
{
    // Current page 3 of 5: the spin box's range becomes 1 to 5 and it starts at 3.
    TPageNoDlg dlg(3, 5);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ページ指定"));
    EXPECT_EQ(dlg.NoEdit()->minimum(), 1);
    EXPECT_EQ(dlg.NoEdit()->maximum(), 5);
    EXPECT_EQ(dlg.Page(), 3);

    // 9 is above the maximum of 5, so the spin box clamps it and Page() reads 5.
    dlg.NoEdit()->setValue(9);
    EXPECT_EQ(dlg.Page(), 5);
    // The spin box's inner line edit is emptied and then interpreted. The empty number falls back
    // to the minimum, 1.
    dlg.NoEdit()->findChild<QLineEdit *>()->clear();
    dlg.NoEdit()->interpretText();
    EXPECT_EQ(dlg.NoEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.Page(), 1);

    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), TPageNoDlg::rOk);
    TPageNoDlg cancelled(1, 2);
    cancelled.CancelButton()->click();
    EXPECT_EQ(cancelled.result(), TPageNoDlg::rCancel);
}

namespace {

struct WinSizeTest : ::testing::Test {
    // The page starts at 960×720, which matches the second preset, so Preset(1) is checked at
    // first.
    QSize page{960, 720};
    QRect bounds{10, 20, 1016, 740};
    std::vector<QSize> applied;
    std::vector<QRect> restored;

    TWinSizeForm::THooks Hooks()
    {
        TWinSizeForm::THooks h;
        h.PageSize = [this] { return page; };
        h.WindowBounds = [this] { return bounds; };
        // Each call is recorded and also updates page, so later PageSize reads see the size just
        // applied.
        h.SetPageSize = [this](const QSize &s) {
            applied.push_back(s);
            page = s;
        };
        h.RestoreBounds = [this](const QRect &r) { restored.push_back(r); };
        return h;
    }
};

} // namespace

TEST_F(WinSizeTest, TextsAndTheStartingChoice)
{
    TWinSizeForm form(Hooks());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("画面プロパティ"));
    EXPECT_EQ(form.Tabs()->tabText(0), QStringLiteral("設　定"));
    EXPECT_EQ(form.Tabs()->tabText(1), QStringLiteral("解像度"));
    const QStringList labels{QStringLiteral("標準　　　　　 ８００×６００"), QStringLiteral("標準（大）　　 ９６０×７２０"),
                             QStringLiteral("ワイド　　　　　９６０×６００"), QStringLiteral("ワイド（大）　１１５２×７２０")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form.Preset(i)->text(), labels[i]);
    EXPECT_EQ(form.OtherButton()->text(), QStringLiteral("その他"));
    EXPECT_EQ(form.ApplyButton()->text(), QStringLiteral("適用"));
    EXPECT_TRUE(form.Preset(1)->isChecked());
    EXPECT_FALSE(form.WidthEdit()->isEnabled());
    // The starting choice matches the current page size, so the form counts as already applied.
    EXPECT_TRUE(form.Applied());

    form.Tabs()->setCurrentIndex(1);
    // Tab index 1 shows the window bounds as the first line of text and the page size as the
    // second.
    EXPECT_EQ(form.ResolutionText(1), QStringLiteral("1016 × 740"));
    EXPECT_EQ(form.ResolutionText(2), QStringLiteral("960 × 720"));
}

TEST_F(WinSizeTest, APresetIsCopiedIntoTheEditsAndApplied)
{
    TWinSizeForm form(Hooks());
    form.Preset(3)->click();
    // Choosing a different preset marks the form unapplied until Apply runs.
    EXPECT_FALSE(form.Applied());
    EXPECT_FALSE(form.OtherButton()->isChecked());
    EXPECT_TRUE(form.Apply());
    EXPECT_EQ(form.WidthEdit()->text(), QStringLiteral("1152"));
    EXPECT_EQ(applied, std::vector<QSize>{QSize(1152, 720)});

    // Ok right after Apply makes no second SetPageSize call.
    form.Ok(); // just applied: nothing more
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(form.result(), TWinSizeForm::rOk);
}

TEST_F(WinSizeTest, OtherSizesAreTypedAndNoSizeOfNothingOrBeyondTheLimitIsApplied)
{
    TWinSizeForm form(Hooks());
    form.OtherButton()->click();
    EXPECT_TRUE(form.WidthEdit()->isEnabled());
    EXPECT_EQ(form.Preset(1)->isChecked(), false);

    // Zero, 6000 and an empty width each make Apply return false without calling SetPageSize.
    Type(form.WidthEdit(), QStringLiteral("0"));
    EXPECT_FALSE(form.Applied());
    EXPECT_FALSE(form.Apply());
    form.WidthEdit()->setText(QStringLiteral("6000"));
    EXPECT_FALSE(form.Apply());
    form.WidthEdit()->clear();
    EXPECT_FALSE(form.Apply());
    // A refused Ok leaves result() at something other than rOk.
    form.Ok(); // refused: the dialog stays
    EXPECT_TRUE(applied.empty());
    EXPECT_NE(form.result(), TWinSizeForm::rOk);

    // Type replaces the earlier text, and 5000 by 1 is accepted.
    Type(form.WidthEdit(), QStringLiteral("5000"));
    Type(form.HeightEdit(), QStringLiteral("1"));
    form.Ok();
    EXPECT_EQ(applied, std::vector<QSize>{QSize(5000, 1)});
    EXPECT_EQ(form.result(), TWinSizeForm::rOk);
}

TEST_F(WinSizeTest, CancelPutsPageAndWindowBack)
{
    TWinSizeForm form(Hooks());
    form.Preset(0)->click();
    form.Apply();
    form.CancelButton()->click();
    // Cancel after Apply calls SetPageSize again with the starting 960×720. It also restores the
    // starting bounds exactly once.
    EXPECT_EQ(applied, (std::vector<QSize>{QSize(800, 600), QSize(960, 720)}));
    EXPECT_EQ(restored, std::vector<QRect>{bounds});
    EXPECT_EQ(form.result(), TWinSizeForm::rCancel);
    EXPECT_TRUE(form.Applied());
}
