// Runs the whole book-file reader over arbitrary bytes: header, index,
// description, picture lists, pages and media files (unpacked into a folder
// of our own). Anything the reader takes must be writable, and what it writes
// must read back whole: the same pages, and no damage but the records kept
// as placeholders. (Byte equality is not asked for: a stored text ending in
// U+0000 loses it on every round trip, as the stream kind cannot tell it
// from a terminator.)
//
// MIRTAS_BOOK_SEEDS=dir book_fuzz writes the seed books into dir and exits.
#include "../tests/persist/BookSamples.h"

#include "model/MakeObj.h"
#include "persist/LoadSave.h"
#include "persist/PictureLists.h"
#include "persist/TempFiles.h"
#include "stream/MetaStream.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace mirtas;
using namespace mirtas::test;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

struct TFuzzWorld {
    TFuzzWorld()
        : temp(dir.path(), QString(), QString()), files({world.messages, &temp, &pictures, &world.ctx->SysInfo()})
    {
        world.messages.setDefault(TMsgAnswer::Yes);
    }
    TSampleWorld world;
    QTemporaryDir dir;
    TTempFileList temp;
    TKeptPictures pictures;
    TLoadSave files;
};

// The fuzzer's process-wide state: the application object and one world,
// made once and left for the end of the process (Qt must not be torn down
// from the exit handlers).
QGuiApplication *gApp = nullptr;
TFuzzWorld *gWorld = nullptr;

QByteArray seedBook(TFuzzWorld &w, int aPages, int aObjects, bool aExtras)
{
    TAuthorBook &book = w.world.ctx->AuthorBook();
    fillSampleBook(book, aPages, aObjects);
    w.temp.clearTemp();
    if (aExtras) {
        const QString wav = QDir(w.dir.path()).filePath(QStringLiteral("chime.wav"));
        QFile f(wav);
        f.open(QIODevice::WriteOnly);
        f.write("RIFF");
        f.close();
        w.temp.add(wav);
        auto sound = MakeObj<TSampleSound>(w.world.ctx->MakeInfo());
        sound->Param.Text = QStringLiteral("chime.wav");
        w.world.ctx->MakeInfo().CreateName(*sound);
        book.Pages(1)->AddObj(std::move(sound));
        const std::vector<TListedPicture> list{{QStringLiteral("a.png"), 2, 3, QByteArray("png")}};
        book.StoredPictures = {list, list, list};
    }
    TMetaStream s;
    w.files.SaveToStream(book, s);
    return s.data();
}

void writeSeeds(const QString &aDir)
{
    QDir().mkpath(aDir);
    struct Seed { const char *name; int pages; int objects; bool extras; };
    for (const Seed &s : {Seed{"one-page.kvm2", 1, 3, false}, Seed{"two-pages-media.kvm2", 2, 11, true},
                          Seed{"three-pages.kvm2", 3, 2, false}}) {
        QFile f(QDir(aDir).filePath(QString::fromUtf8(s.name)));
        f.open(QIODevice::WriteOnly);
        f.write(seedBook(*gWorld, s.pages, s.objects, s.extras));
    }
    gWorld->world.ctx->AuthorBook().CloseBook();
    TMetaStream empty;
    gWorld->files.SaveToStream(gWorld->world.ctx->AuthorBook(), empty);
    QFile f(QDir(aDir).filePath(QStringLiteral("empty.kvm2")));
    f.open(QIODevice::WriteOnly);
    f.write(empty.data());
}

// Records kept as placeholders are reported on every reading.
bool isPlaceholderWarning(const QString &aText)
{
    return aText.startsWith(QStringLiteral("オブジェクト")) || aText.startsWith(QStringLiteral("「"));
}

QByteArray saved(TMetaBook &aBook)
{
    TMetaStream s;
    check(gWorld->files.SaveToStream(aBook, s));
    return s.data();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    gApp = new QGuiApplication(*argc, *argv);
    gWorld = new TFuzzWorld();
    if (const QByteArray seeds = qgetenv("MIRTAS_BOOK_SEEDS"); !seeds.isEmpty()) {
        writeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    TFuzzWorld &w = *gWorld;
    TMetaBook &book = w.world.ctx->AuthorBook();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TBookLoadResult r = w.files.LoadFromBytes(book, bytes);
    w.files.FinishMedia(r);
    if (r.ok) {
        const int pages = book.PageCount();
        TBookLoadResult again = w.files.LoadFromBytes(book, saved(book));
        w.files.FinishMedia(again);
        check(again.ok && again.pageCount == pages && again.pagesListed == pages);
        for (const TLoadWarning &warning : again.warnings)
            check(isPlaceholderWarning(warning.text));
    }
    w.temp.clearTemp();
    w.world.messages.clear();
    return 0;
}
