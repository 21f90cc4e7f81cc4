#pragma once
// The object palette: a small tool window that shows the classes of one
// category (figures, teaching tools, texts, actions and buttons) in palette
// order, each with its caption and a small picture of its default object.
// Clicking a class hands its name to the program, which makes the object at
// the next click on the page.
#include <QHash>
#include <QIcon>
#include <QImage>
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
    static constexpr int kHomeWidth = 160;

    // aInfo: the maker context whose class registry is listed and in which
    // the pictures' objects are made.
    explicit TObjectPalette(TMakeInfo2 &aInfo, QWidget *parent = nullptr);
    ~TObjectPalette() override;

    // Shows the category of that name: "図形", "教具", "文字", or "機能"
    // (the action and button classes; the command's filter text may follow
    // the name). An unknown category shows an empty list.
    void ObjectClass(const QString &aCategory);
    // The category shown ("機能" for the action and button classes).
    QString CurrentCategory() const { return FCategory; }
    // Moves the window's top-left to the home strip's top and takes its height.
    void GoHomePosition(const QRect &aHome);
    // Nothing chosen any more: the highlight goes.
    void EraseActive();

    // A class was clicked: its display name and its file (the class's file
    // path, its display name when it has none).
    std::function<void(const QString &aName, const QString &aFile)> OnChoose;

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
};

} // namespace mirtas
