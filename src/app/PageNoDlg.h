#pragma once
// "ページ指定": a page number from 1 to the last page; "OK" (1) goes there,
// "キャンセル" (2) does not. An emptied number becomes 1 when left.
#include <QDialog>
#include <QSpinBox>

class QPushButton;

namespace mirtas {

class TPageNoDlg : public QDialog {
    Q_OBJECT
public:
    enum TResult { rOk = 1, rCancel = 2 };

    TPageNoDlg(int aCurrentPage, int aLastPage, QWidget *parent = nullptr);
    // Shows it modally: the chosen page after "OK", 0 otherwise.
    static int Ask(int aCurrentPage, int aLastPage, QWidget *parent = nullptr);

    int Page() const { return FNoEdit->value(); }
    QSpinBox *NoEdit() const { return FNoEdit; }
    QPushButton *OkButton() const { return FOk; }
    QPushButton *CancelButton() const { return FCancel; }

public Q_SLOTS:
    void reject() override { done(rCancel); }

private:
    QSpinBox *FNoEdit = nullptr;
    QPushButton *FOk = nullptr;
    QPushButton *FCancel = nullptr;
};

} // namespace mirtas
