#pragma once
// The overwrite alert of saving: a warning sign, the caller's text, "OK"
// (1) and "キャンセル" (2).
#include <QDialog>

class QLabel;
class QPushButton;

namespace mirtas {

class TFileAlertDlg : public QDialog {
    Q_OBJECT
public:
    enum TResult { rOk = 1, rCancel = 2 };

    explicit TFileAlertDlg(const QString &aText, QWidget *parent = nullptr);
    // Shows it modally; the result (closing it otherwise is "キャンセル").
    static int Ask(const QString &aText, QWidget *parent = nullptr);

    QLabel *Label() const { return FLabel; }
    QPushButton *OkButton() const { return FOk; }
    QPushButton *CancelButton() const { return FCancel; }

public Q_SLOTS:
    void reject() override { done(rCancel); }

private:
    QLabel *FLabel = nullptr;
    QPushButton *FOk = nullptr;
    QPushButton *FCancel = nullptr;
};

} // namespace mirtas
