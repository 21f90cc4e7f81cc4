#pragma once
// A world with sample classes, a temporary media folder of its own and the
// book-file services, plus helpers to look inside a file image.
#include "BookSamples.h"

#include "persist/BookHeader.h"
#include "persist/LoadSave.h"
#include "persist/PictureLists.h"
#include "persist/TempFiles.h"
#include "stream/MetaStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mirtas {
inline void PrintTo(const TLoadWarning &w, std::ostream *os)
{
    *os << "{page " << w.page << ", offset " << w.offset << ", " << w.text.toStdString() << "}";
}
} // namespace mirtas

namespace mirtas::test {

inline QByteArray readAll(const QString &aPath)
{
    QFile f(aPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString &aPath, const QByteArray &aBytes)
{
    QFile f(aPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aBytes);
}

// The header string and the seven index words of a file image.
struct TFileHead {
    QString header;
    bookfile::TMainIndex index;
    qint64 indexAt = 0;
};

inline TFileHead fileHead(const QByteArray &aBytes)
{
    TMetaStream s(aBytes);
    TFileHead head;
    head.header = s.readString();
    head.indexAt = s.position();
    for (auto &o : head.index.offsets)
        o = s.readInt32();
    return head;
}

// Writes an int32 into a copy of the image.
inline QByteArray patched(QByteArray aBytes, qint64 aAt, std::int32_t aValue)
{
    TMetaStream s(std::move(aBytes));
    s.seek(aAt);
    s.writeInt32(aValue);
    return s.takeData();
}

class BookFileTest : public ::testing::Test {
protected:
    BookFileTest()
        : temp(work.filePath(QStringLiteral("KV_Temp")), QString(), QString()),
          files({world.messages, &temp, &pictures, &world.ctx->SysInfo()})
    {
    }

    TAuthorBook &book() { return world.ctx->AuthorBook(); }
    QString path(const QString &aName) const { return work.filePath(aName); }
    // A media file in the work folder, listed in the temporary folder and
    // used by a sound object on page 1.
    void addSound(const QString &aName, const QByteArray &aBytes)
    {
        writeAll(path(aName), aBytes);
        ASSERT_TRUE(temp.add(path(aName)));
        auto sound = MakeObj<TSampleSound>(world.ctx->MakeInfo());
        sound->Param.Text = aName;
        sound->SetPoints({{1, 1}, {2, 2}});
        world.ctx->MakeInfo().CreateName(*sound);
        book().Pages(1)->AddObj(std::move(sound));
    }

    QTemporaryDir work;
    TSampleWorld world;
    TTempFileList temp;
    TKeptPictures pictures;
    TLoadSave files;
};

// A second program instance: its own context, media folder and stores.
struct TOtherProgram {
    explicit TOtherProgram(const QString &aTempBase)
        : temp(aTempBase, QString(), QString()), files({world.messages, &temp, &pictures, &world.ctx->SysInfo()})
    {
    }
    TSampleWorld world;
    TTempFileList temp;
    TKeptPictures pictures;
    TLoadSave files;
};

} // namespace mirtas::test
