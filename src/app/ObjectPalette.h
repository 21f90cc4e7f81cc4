#pragma once
// The object palette: a small tool window that shows the classes of one
// category (figures, teaching tools, texts, actions and buttons) in palette
// order, each with its caption and a small picture of its default object.
// Clicking a class hands its name to the program, which makes the object at
// the next click on the page.
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace mirtas {

class TMakeInfo2;
struct TObjInfo;

class TObjectPalette : public QWidget {
    Q_OBJECT
public:
    // The side of a class's picture.
    static constexpr int kIconSize = 48;
    // The palette's width when it goes home.
    // Two columns of cells beside a scroll bar fit the room left of the page.
    static constexpr int kHomeWidth = 144, kMinWidth = 120;

    // aInfo: the maker context whose class registry is listed and in which
    // the pictures' objects are made.
    explicit TObjectPalette(TMakeInfo2 &aInfo, QWidget *parent = nullptr);
    ~TObjectPalette() override;

    // Shows the category of that name: "図形", "教具", "文字", or "機能"
    // (the action and button classes; the command's filter text may follow
    // the name). An unknown category shows an empty list.
    void ObjectClass(const QString &aCategory);
    // A stamp of the library: its name and its picture.
    struct TStampChoice {
        QString Name;
        QImage Picture;
    };
    // Shows the stamps of a category of the stamp library; choosing one
    // hands over the class "スタンプ" with the stamp's name as its file.
    void StampClass(const QString &aCategory, const QList<TStampChoice> &aStamps);
    // The category shown ("機能" for the action and button classes).
    QString CurrentCategory() const { return FCategory; }
    // The page list "ページ一覧": one entry per page (the common page first)
    // with its thumbnail, the current page selected. aThumb draws a page's
    // thumbnail; a page whose picture was made before keeps it unless it is
    // named in aRedraw.
    void SetPageList(int aCount, int aCurrent, const std::function<QImage(int aPage)> &aThumb,
                     const QList<int> &aRedraw = {});
    bool ShowsPageList() const { return FCategory == kPageList; }
    static inline const QString kPageList = QStringLiteral("ページ一覧");
    // The side of a page's thumbnail.
    static constexpr int kThumbSide = kIconSize;

    // Moves the window's top-left to the home strip's top and takes its height.
    void GoHomePosition(const QRect &aHome);
    // Nothing chosen any more: the highlight goes.
    void EraseActive();

    // A class was clicked: its display name and its file (the class's file
    // path, its display name when it has none).
    std::function<void(const QString &aName, const QString &aFile)> OnChoose;
    // A page of the page list was clicked.
    std::function<void(int aPage)> OnPageChosen;

    // The list shown, its entries by display name, and a class's picture.
    QListWidget *List() const { return FList; }
    QListWidgetItem *FindItem(const QString &aName) const;
    QStringList ItemNames() const;
    QImage Picture(const QString &aName);

private:
    QImage MakePicture(const TObjInfo &aInfo) const;
    void Choose(QListWidgetItem *aItem);

    TMakeInfo2 &FInfo;
    QString FCategory;
    QLabel *FTitle = nullptr;
    QLabel *FNote = nullptr;
    QListWidget *FList = nullptr;
    QHash<QString, QImage> FPictures; // by display name
    QList<QImage> FThumbs;            // the page list's pictures, by page
};

} // namespace mirtas
