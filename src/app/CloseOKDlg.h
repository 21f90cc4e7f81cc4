#pragma once
// The question asked before something is given up: "はい" (1), "いいえ" (7),
// "キャンセル" (2). With a message it asks that (and cannot be cancelled);
// without one it asks about the changed book, or in a lesson whether to go
// back to authoring first.
#include <QDialog>

class QLabel;
class QPushButton;

namespace mirtas {

class TCloseOKDlg : public QDialog {
    Q_OBJECT
public:
    enum TResult { rYes = 1, rNo = 7, rCancel = 2 };

    // With a message: the message alone, "キャンセル" disabled.
    explicit TCloseOKDlg(const QString &aMessage, QWidget *parent = nullptr);
    // Without: "<file> は変更されています。" / "保存しますか。" in authoring,
    // "終わる前に編集へ戻りますか。" in a lesson.
    TCloseOKDlg(bool aInLesson, const QString &aFilePath, QWidget *parent = nullptr);

    // Shows the dialog modally; the result (closing it otherwise is "キャンセル").
    static int Ask(const QString &aMessage, QWidget *parent = nullptr);
    static int AskChanged(bool aInLesson, const QString &aFilePath, QWidget *parent = nullptr);

    QLabel *Label1() const { return FLabel1; }
    QLabel *Label2() const { return FLabel2; }
    QPushButton *YesButton() const { return FYes; }
    QPushButton *NoButton() const { return FNo; }
    QPushButton *CancelButton() const { return FCancel; }

public Q_SLOTS:
    void reject() override { done(rCancel); }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Build();

    QLabel *FLabel1 = nullptr;
    QLabel *FLabel2 = nullptr;
    QPushButton *FYes = nullptr;
    QPushButton *FNo = nullptr;
    QPushButton *FCancel = nullptr;
};

} // namespace mirtas
