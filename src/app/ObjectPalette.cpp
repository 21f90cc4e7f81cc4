/*
 * Fills one list widget in one of three modes: the classes of a registry category with drawn
 * pictures, the stamps of a library category, or the page list with thumbnails. FCategory records
 * the mode, so ShowsPageList and Choose can tell a page entry from a class entry. Each entry keeps
 * its hand-over data in item roles: a display name and a file for class and stamp entries, a page
 * number for page entries. Class pictures are drawn once per display name and cached, and page
 * thumbnails are kept between calls until the count changes or a page is named for redrawing. A
 * click reaches OnChoose or OnPageChosen, and any std::exception they throw is logged instead of
 * passed up.
 */
#include "app/ObjectPalette.h"

#include "model/AClassList.h"
#include "model/CommonObj.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <vector>

namespace mirtas {

namespace {

// Separate roles let the same item carry a name, a file or a page, depending on which list is
// shown.
constexpr int kNameRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;
constexpr int kPageRole = Qt::UserRole + 2;
// Room left around an object's picture.
constexpr int kMargin = 3;
// One entry of the list: the picture and two lines of caption.
constexpr int kCellWidth = 62, kCellHeight = 84;

// The registry's categories a palette category lists.
QStringList classNamesOf(const QString &aCategory)
{
    // Only the functions category gathers two registry classes; any other name is taken as a class
    // name as it stands.
    if (aCategory == categories::Functions)
        return {names::Action.toString(), names::Button.toString()};
    return {aCategory};
}

// "機能 Filter=(...)" is the category "機能".
QString shortCategory(const QString &aCategory) { return aCategory.trimmed().section(QLatin1Char(' '), 0, 0); }

// A class that cannot draw itself: the first letter of its caption in a box.
void drawLetter(QImage &aImage, const QString &aCaption)
{
    QPainter p(&aImage);
    p.setRenderHint(QPainter::Antialiasing);
    // Half-pixel offsets and the one-pixel cut keep the 1.5-wide rim inside the image: a 48-pixel
    // image gives a 41 by 41 box at (3.5, 3.5).
    const QRectF box(kMargin + 0.5, kMargin + 0.5, aImage.width() - 2 * kMargin - 1, aImage.height() - 2 * kMargin - 1);
    p.setPen(QPen(QColor(90, 100, 120), 1.5));
    p.setBrush(QColor(235, 240, 250));
    p.drawRoundedRect(box, 6, 6);
    QFont f(QStringLiteral("IPAGothic"));
    // The letter is half the image height, 24 pixels for a 48-pixel picture.
    f.setPixelSize(aImage.height() / 2);
    p.setFont(f);
    p.setPen(QColor(40, 48, 64));
    p.drawText(box, Qt::AlignCenter, aCaption.left(1));
}

} // namespace

// Qt::Tool makes the palette a small window that floats over its parent.
TObjectPalette::TObjectPalette(TMakeInfo2 &aInfo, QWidget *parent) : QWidget(parent, Qt::Tool), FInfo(aInfo)
{
    setWindowTitle(QStringLiteral("オブジェクトパレット"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    FTitle = new QLabel(this);
    FTitle->setAlignment(Qt::AlignCenter);
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    column->addWidget(FTitle);

    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("PaletteList"));
    // Two columns of pictures with their captions under them. The list never
    // takes the keyboard: the page keeps it.
    FList->setViewMode(QListView::IconMode);
    FList->setIconSize(QSize(kIconSize, kIconSize));
    FList->setGridSize(QSize(kCellWidth, kCellHeight));
    FList->setMovement(QListView::Static);
    FList->setResizeMode(QListView::Adjust);
    FList->setWrapping(true);
    FList->setWordWrap(true);
    FList->setFocusPolicy(Qt::NoFocus);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(FList, 1);
    // Choose works out from the current mode where the click goes.
    connect(FList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Choose(item); });

    FNote = new QLabel(QStringLiteral("まだありません"), this);
    FNote->setAlignment(Qt::AlignCenter);
    FNote->hide();
    column->addWidget(FNote);

    // The palette opens at its home width and is sized again by GoHomePosition.
    resize(kHomeWidth, 480);
}

TObjectPalette::~TObjectPalette() = default;

void TObjectPalette::ObjectClass(const QString &aCategory)
{
    // The filter text after the first word is dropped, so the title and FCategory hold only the
    // category's name.
    FCategory = shortCategory(aCategory);
    FTitle->setText(FCategory);
    FList->clear();

    // The classes of the category the teacher may place, one per display
    // name, in palette order (classes without a picture of their own, such
    // as the lesson's trace shapes, are not offered).
    const QStringList wanted = classNamesOf(FCategory);
    const TObjClassList &classes = FInfo.ClassList();
    std::vector<TObjInfo> rows;
    QSet<QString> seen;
    // An entry is skipped when it has a negative index, no class, a class outside the category, no
    // author use, the otNoThumb form type, or a display name already taken; the first row with a
    // given name in registry order wins.
    for (int i = 0; i < classes.Count(); ++i) {
        TObjInfo info = classes.Items(i);
        if (info.IndexNo < 0 || !info.ObjClass || !wanted.contains(info.ClassName) || !info.Serves(otAuthor)
            || inSet(info.FormType, otNoThumb) || seen.contains(info.Name))
            continue;
        seen.insert(info.Name);
        rows.push_back(std::move(info));
    }
    // A stable sort keeps registry order among classes with the same IndexNo.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TObjInfo &a, const TObjInfo &b) { return a.IndexNo < b.IndexNo; });

    for (const TObjInfo &info : rows) {
        const QString caption = info.Caption.isEmpty() ? info.Name : info.Caption;
        // Picture draws the class on first use and reuses the cached image afterwards.
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(Picture(info.Name))), caption, FList);
        item->setData(kNameRole, info.Name);
        // An empty file path falls back to the display name, so OnChoose always receives something
        // to open.
        item->setData(kFileRole, info.FilePath.isEmpty() ? info.Name : info.FilePath);
        item->setToolTip(info.Hint.isEmpty() ? caption : info.Hint);
    }
    FNote->setVisible(rows.empty());
}

void TObjectPalette::StampClass(const QString &aCategory, const QList<TStampChoice> &aStamps)
{
    // Unlike ObjectClass, the category is kept whole here and only the title gets the stamp
    // prefix.
    FCategory = aCategory;
    FTitle->setText(QStringLiteral("スタンプ：") + aCategory);
    FList->clear();
    for (const TStampChoice &s : aStamps) {
        // The caption is the stamp's file name without its last suffix: "a.b.png" shows as "a.b".
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(s.Picture)), QFileInfo(s.Name).completeBaseName(), FList);
        // Every stamp carries the same class name, and the stamp itself travels as the file.
        item->setData(kNameRole, QStringLiteral("スタンプ"));
        item->setData(kFileRole, s.Name);
        item->setToolTip(s.Name);
    }
    FNote->setVisible(aStamps.isEmpty());
}

void TObjectPalette::GoHomePosition(const QRect &aHome)
{
    // The frame's top-left goes to the strip's top; the frame takes its height.
    // A strip with a width is the room left of the page: the palette fills
    // it and stays off the page.
    const int frameExtra = frameGeometry().height() - geometry().height();
    const int frameWide = frameGeometry().width() - geometry().width();
    move(aHome.topLeft());
    // The width is the strip less the frame only when that still reaches kMinWidth: a 150-wide
    // strip with a 6-pixel frame gives 144, while a 100-wide strip keeps the current width.
    const int w = aHome.width() - frameWide >= kMinWidth ? aHome.width() - frameWide : width();
    // A strip no taller than the frame keeps the current height; otherwise the height is never cut
    // below the layout's minimum.
    const int h = aHome.height() > frameExtra ? std::max(aHome.height() - frameExtra, minimumSizeHint().height())
                                              : height();
    resize(w, h);
}

void TObjectPalette::EraseActive()
{
    FList->clearSelection();
    // Clearing the current item as well as the selection removes the last highlight left on the
    // list.
    FList->setCurrentItem(nullptr, QItemSelectionModel::Clear);
}

QListWidgetItem *TObjectPalette::FindItem(const QString &aName) const
{
    // A linear search that returns the first entry whose name role matches.
    for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->data(kNameRole).toString() == aName)
            return FList->item(i);
    return nullptr;
}

QStringList TObjectPalette::ItemNames() const
{
    QStringList names;
    for (int i = 0; i < FList->count(); ++i)
        names << FList->item(i)->data(kNameRole).toString();
    return names;
}

QImage TObjectPalette::Picture(const QString &aName)
{
    if (auto it = FPictures.constFind(aName); it != FPictures.cend())
        return *it;
    // An empty lookup is replaced by a default TObjInfo, and the resulting picture is still cached
    // under aName.
    const TObjInfo info = FInfo.ClassList().GetInfo(aName, smAuthor);
    const QImage picture = MakePicture(info.IsEmpty() ? TObjInfo{} : info);
    FPictures.insert(aName, picture);
    return picture;
}

QImage TObjectPalette::MakePicture(const TObjInfo &aInfo) const
{
    // The picture starts fully transparent, so an object drawn with no background shows the list's
    // colour around it.
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bool drawn = false;
    try {
        // The class's default object, made as the page would make it.
        std::unique_ptr<TCommonObj> obj = FInfo.SysMode == smExec
            ? FInfo.ClassList().AuthorObject(aInfo.Name, FInfo)
            : FInfo.CreateObject(aInfo.Name);
        if (obj) {
            // The maker centres the object and updates it, so its bounds are computed before they
            // are read.
            if (TCustomMaker *maker = obj->Maker()) {
                maker->SetCenter();
                maker->Update();
            }
            QRect box = obj->BoundsRect();
            // When the object reports empty bounds, the box of its points is used instead.
            if (box.isEmpty())
                box = TCustomMaker::PointsBox(obj->Points());
            if (!box.isEmpty()) {
                // Scaled down to fit, never up; centred.
                const double room = kIconSize - 2 * kMargin;
                // A 200 by 100 box in 42 pixels of room gives a zoom of 0.21, while a 20 by 10 box
                // keeps 1, so small objects are never enlarged.
                const double zoom = std::min({room / box.width(), room / box.height(), 1.0});
                // The offset centres the scaled box and cancels its origin: with width 200, left 0
                // and zoom 0.21, px is (48 - 42) / 2 = 3.
                const double px = (kIconSize - box.width() * zoom) / 2.0 - box.left() * zoom;
                const double py = (kIconSize - box.height() * zoom) / 2.0 - box.top() * zoom;
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                TCanvas canvas(painter);
                obj->ZoomDraw(canvas, zoom, px, py);
                drawn = true;
            }
        }
    } catch (const std::exception &) {
        drawn = false;
    }
    if (!drawn) {
        // The refill wipes anything drawn before the failure.
        image.fill(Qt::transparent);
        drawLetter(image, aInfo.Caption.isEmpty() ? aInfo.Name : aInfo.Caption);
    }
    return image;
}

void TObjectPalette::SetPageList(int aCount, int aCurrent, const std::function<QImage(int)> &aThumb,
                                 const QList<int> &aRedraw)
{
    // The list counts as fresh when another category was shown before it.
    const bool fresh = !ShowsPageList();
    FCategory = kPageList;
    FTitle->setText(kPageList);
    // Thumbnails are reset only when the list is fresh or the page count has changed; otherwise
    // they are kept.
    if (fresh || FThumbs.size() != aCount)
        FThumbs = QList<QImage>(aCount);
    // Redraw numbers outside the list are ignored, and the rest are cleared so the loop below
    // draws them again.
    for (int page : aRedraw)
        if (page >= 0 && page < FThumbs.size())
            FThumbs[page] = QImage();
    FList->clear();
    for (int page = 0; page < aCount; ++page) {
        // aThumb is called only for pages that have no picture yet.
        if (FThumbs[page].isNull())
            FThumbs[page] = aThumb(page);
        // Page 0 is the common page, and the rest show their own numbers.
        const QString caption = page == 0 ? QStringLiteral("共通") : QString::number(page);
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(FThumbs[page])), caption, FList);
        item->setData(kPageRole, page);
        item->setToolTip(page == 0 ? QStringLiteral("共通ページ") : QString::number(page) + QStringLiteral("頁"));
        // When aCurrent lies outside 0..aCount-1, no entry is selected.
        if (page == aCurrent)
            item->setSelected(true);
    }
    FNote->setVisible(aCount == 0);
}

void TObjectPalette::Choose(QListWidgetItem *aItem)
{
    // In page-list mode a click reports the entry's page and never reaches OnChoose.
    if (aItem && ShowsPageList()) {
        try {
            if (OnPageChosen)
                OnPageChosen(aItem->data(kPageRole).toInt());
        } catch (const std::exception &e) {
            qWarning("mirtas: %s", e.what());
        }
        return;
    }
    // A click with no item or no handler does nothing.
    if (!aItem || !OnChoose)
        return;
    const QString name = aItem->data(kNameRole).toString();
    const QString file = aItem->data(kFileRole).toString();
    try {
        OnChoose(name, file);
    } catch (const std::exception &e) {
        qWarning("mirtas: %s", e.what());
    }
}

} // namespace mirtas
