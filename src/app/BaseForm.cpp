#include "app/BaseForm.h"

#include <QPainter>

namespace mirtas {

TBaseForm::TBaseForm(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(FPageSize);
}

void TBaseForm::setPageSize(QSize size)
{
    FPageSize = size;
    setFixedSize(size);
    update();
}

void TBaseForm::setLoading(bool loading)
{
    FLoading = loading;
    if (!loading)
        update();
}

void TBaseForm::paintEvent(QPaintEvent *)
{
    if (FLoading || FPainting)
        return; // a paint that arrives during a paint is dropped
    FPainting = true;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (FPaint)
        FPaint(p);
    FPainting = false;
}

} // namespace mirtas
