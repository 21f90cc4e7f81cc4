// Fitting pages to the lesson window: a page is laid out at the zoom its
// panel needs, its objects scaled about the page's origin.
#include "model/KvIterator.h"
#include "model/MetaBook.h"
#include "model/SysInfo.h"

#include <cmath>

namespace mirtas {

namespace {

bool soundZoom(double aZoom) { return std::isfinite(aZoom) && aZoom > 0.0; }

} // namespace

void TMetaPage::ZoomShow(double aZoom)
{
    if (!soundZoom(aZoom) || !soundZoom(FZoom) || aZoom == FZoom)
        return;
    const double rate = aZoom / FZoom;
    const TRealPoint origin{0.0, 0.0};
    for (TCommonObj *obj : Objs().Items())
        obj->Scaling(rate, origin);
    // Nested objects keep pictures of their own.
    auto all = TCompoIterator(*this);
    while (all->HasNext())
        all->GetObject()->ReMake();
    QSizeF size = QSizeF(BoundsRect().size()) / FZoom;
    if (const auto *book = dynamic_cast<const TKvBook *>(Parent()))
        size = QSizeF(book->WinWidth, book->WinHeight);
    SetBoundsRect(QRect(0, 0, qRound(size.width() * aZoom), qRound(size.height() * aZoom)));
    FZoom = aZoom;
}

double TMetaBook::FitZoom(const QSize &aPanel) const
{
    const double current = FWorkPage ? FWorkPage->Zoom() : 1.0;
    if (aPanel.width() <= 0 || aPanel.height() <= 0 || WinWidth <= 0 || WinHeight <= 0)
        return current;
    if (std::abs(aPanel.width() - WinWidth) <= 1 && std::abs(aPanel.height() - WinHeight) <= 1)
        return 1.0;
    const double zoom = std::max(double(aPanel.height()) / WinHeight, double(aPanel.width()) / WinWidth);
    return std::abs(zoom - 1.0) <= 0.0005 ? 1.0 : zoom;
}

double TMetaBook::Resize(const QSize &aPanel)
{
    const double zoom = FitZoom(aPanel);
    if (!FWorkPage)
        return zoom;
    if (TMetaPage *common = FWorkPage->Page0())
        common->ZoomShow(zoom);
    FWorkPage->ZoomShow(zoom);
    FWorkPage->SetZoom(zoom);
    return zoom;
}

} // namespace mirtas
