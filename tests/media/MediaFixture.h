#pragma once
// A world with the media classes and stores, a library folder of its own,
// and small pictures made on the spot.
#include "figures/FigureFixture.h"
#include "media/PictureStore.h"
#include "media/RegisterMedia.h"
#include "model/AuthorBook.h"
#include "model/MetaPage.h"
#include "persist/LoadSave.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace mirtas::test {

// A minimal EMF: a black rectangle (the frame from 0,0 to 99,49).
QByteArray smallEmf();

inline QByteArray pngOf(QSize aSize, QColor aColor)
{
    QImage image(aSize, QImage::Format_ARGB32);
    image.fill(aColor);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return bytes;
}

inline const QByteArray kSmallSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' fill='#0000ff'/></svg>";

class MediaTest : public FigureTest {
protected:
    MediaTest() : media(TPictureLibrary(dir.path())), stores(media)
    {
        registerMediaClasses(ctx->ObjClassList());
        info().Media = &media;
        media.Messages = &messages;
        QDir(dir.path()).mkpath(QStringLiteral("Stamp"));
        book().NewPageCreate(QStringLiteral("/tmp/授業.kvm2"));
        book().SetPage(1);
        info().RootObj = book().WorkPage();
    }
    ~MediaTest() override
    {
        book().CloseBook();
        info().Media = nullptr;
        info().RootObj = nullptr;
    }
    TAuthorBook &book() { return ctx->AuthorBook(); }
    QString file(const QString &aName, const QByteArray &aBytes)
    {
        const QString path = dir.filePath(aName);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(aBytes);
        return path;
    }
    // An object of a media class on the page, given its file as the palette does.
    TCommonObj *place(const QString &aClass, const QString &aFile)
    {
        std::unique_ptr<TCommonObj> obj = info().CreateObject(aClass);
        if (!obj)
            return nullptr;
        obj->Data(QStringLiteral("ファイル名"), aFile);
        return book().WorkPage()->AddObj(std::move(obj));
    }

    QTemporaryDir dir;
    TMediaServices media;
    TPictureStores stores;
};

} // namespace mirtas::test
