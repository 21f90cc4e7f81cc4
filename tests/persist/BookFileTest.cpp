// Writing and reading whole book files: the stored layout, byte-exact round
// trips through files and memory, media files and the thumbnail.
#include "BookFixture.h"

#include "model/MakeInfo.h"
#include "persist/BookThumbnail.h"

#include <QImage>

namespace mirtas::test {
namespace {

// Counts every object below aCompo, not just its direct children. A child that is itself a
// composite adds its own count on top of its own 1. For example, 11 shapes plus one group of two
// shapes give 12 + 2 = 14.
int countObjects(const TCustomCompo &aCompo)
{
    int n = 0;
    for (const TCommonObj *child : aCompo.Objs()) {
        ++n;
        if (const TCustomCompo *c = child->AsCompo())
            n += countObjects(*c);
    }
    return n;
}

TEST_F(BookFileTest, FileHasTheStoredLayout)
{
    // Two user pages plus the common page make three pages, which is why P reads 3 below. With 5
    // objects per page no group is made, since a group needs a tenth object.
    fillSampleBook(book(), 2, 5);
    // Writes a file, lists it in the temporary folder and puts a sound on page 1. Its 10 bytes end
    // up in the media section.
    addSound(QStringLiteral("chime.wav"), QByteArray("RIFF chime"));
    ASSERT_TRUE(files.SaveToFile(book(), path(QStringLiteral("a.kvm2")), QStringLiteral("opt")));
    const QByteArray bytes = readAll(path(QStringLiteral("a.kvm2")));
    const TFileHead head = fileHead(bytes);
    using namespace bookfile;

    // The save option passed as the third argument follows the fixed header text after its CRLF.
    EXPECT_EQ(head.header, QStringLiteral("Mirtas ミルタス V 2.01 \r\nopt"));
    // The index is seven int32 words, 7 × 4 = 28 bytes, and the description comes straight after
    // it.
    EXPECT_EQ(head.index[secDescription], head.indexAt + 28);
    EXPECT_EQ(head.index[secSecondStamps], 0); // no PNG or SVG stamp folder
    EXPECT_LT(head.index[secThumbnail], head.index[secPages]);
    EXPECT_LT(head.index[secPages], head.index[secStamps]);
    EXPECT_LT(head.index[secStamps], head.index[secStills]);
    EXPECT_LT(head.index[secStills], head.index[secMedia]);

    TMetaStream s(bytes);
    s.seek(head.index[secDescription]);
    // The fields are joined by CRLF: document name, creator, an empty field, 800, 600, and then a
    // fixed trailing text.
    EXPECT_EQ(s.readString(), QStringLiteral("見本\r\n山田\r\n\r\n800\r\n600\r\n－－－－－予備エリア－－－－－５０バイト－－－－－"));
    s.seek(head.index[secThumbnail]);
    const TPictureBlock thumb = s.readPicture();
    EXPECT_EQ(thumb.Tag, QStringLiteral("png"));
    // 800 × 600 is 4:3, so it fills the 160 × 120 box exactly (a scale of 0.2).
    EXPECT_EQ(QImage::fromData(thumb.Bytes, "PNG").size(), QSize(160, 120));

    // Page section: P, the page offsets, the book record, P again, the pages.
    s.seek(head.index[secPages]);
    // Three pages means three int32 offsets follow the count.
    ASSERT_EQ(s.readInt32(), 3);
    std::vector<std::int32_t> pageAt(3);
    for (auto &o : pageAt)
        o = s.readInt32();
    for (int i = 0; i < 3; ++i) {
        // The offsets are absolute positions in the whole image. A fresh stream seeks there, skips
        // an int32 and the version, and reads the page's parameter block.
        TMetaStream page(bytes);
        page.seek(pageAt[size_t(i)]);
        page.readInt32();
        page.readVersion();
        EXPECT_EQ(page.readParam().ObjName, QStringLiteral("ミルタス頁")) << i;
    }

    // Empty picture lists: the stamp tag and count 0; the still tag, the
    // 8-byte length (from just after the tag) and count 0.
    s.seek(head.index[secStamps]);
    EXPECT_EQ(s.readString(), kStampListTag);
    EXPECT_EQ(s.readInt32(), 0);
    EXPECT_EQ(s.position(), head.index[secStills]);
    EXPECT_EQ(s.readString(), kStillListTag);
    // 12 counts from just after the tag: the 8-byte length itself plus the 4-byte count.
    EXPECT_EQ(s.readInt64(), 12);
    EXPECT_EQ(s.readInt32(), 0);
    EXPECT_EQ(s.position(), head.index[secMedia]);

    // Media: name, size, bytes, to the end of the file.
    EXPECT_EQ(s.readString(), QStringLiteral("chime.wav"));
    // 10 is the length of "RIFF chime".
    EXPECT_EQ(s.readInt32(), 10);
    EXPECT_EQ(s.readRaw(10), QByteArray("RIFF chime"));
    // Media is the last section, so nothing follows it.
    EXPECT_EQ(s.remaining(), 0);
}

TEST_F(BookFileTest, LoadedBookSavesToTheSameBytesAndUnpacksItsMedia)
{
    // Three user pages plus the common page give pageCount 4. Objects are counted recursively,
    // because every page holds a group.
    fillSampleBook(book(), 3, 12);
    addSound(QStringLiteral("chime.wav"), QByteArray("RIFF chime"));
    addSound(QStringLiteral("音楽.mp3"), QByteArray(70000, '\x5a'));
    // Both stamp lists and the still list, as a book file brought them.
    book().StoredPictures = {{{QStringLiteral("star.emf"), 0, 0, QByteArray("stamp bytes")}},
                             std::vector<TListedPicture>{{QStringLiteral("star.png"), 0, 0, QByteArray("png stamp")}},
                             {{QStringLiteral("photo.png"), 40, 30, QByteArray("still bytes")}}};
    QDir().mkpath(path(QStringLiteral("a")));
    QDir().mkpath(path(QStringLiteral("b")));
    // The same file name in two folders: matching bytes below show the content does not depend on
    // where the file is saved.
    const QString fileA = path(QStringLiteral("a/見本.kvm2"));
    const QString fileB = path(QStringLiteral("b/見本.kvm2"));
    ASSERT_TRUE(files.SaveToFile(book(), fileA));
    const QByteArray a = readAll(fileA);

    // A separate context with its own media folder, so the sounds must come out of the file
    // itself.
    TOtherProgram other(path(QStringLiteral("other")));
    TBookLoadResult r = other.files.LoadFromFile(other.world.ctx->AuthorBook(), fileA);
    // Called before r.ok is checked. Afterwards both media files exist in the other program's
    // folder.
    other.files.FinishMedia(r);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.pageCount, 4);
    EXPECT_EQ(r.docName, QStringLiteral("見本"));
    EXPECT_EQ(r.creator, QStringLiteral("山田"));
    EXPECT_EQ(r.version, 2.01f);
    // Loading records the file it came from in SysInfo.
    EXPECT_EQ(other.world.ctx->SysInfo().FileName, fileA);

    TAuthorBook &loaded = other.world.ctx->AuthorBook();
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(countObjects(*loaded.Pages(p)), countObjects(*book().Pages(p))) << p;
    EXPECT_EQ(loaded.StoredPictures, book().StoredPictures);
    EXPECT_EQ(readAll(other.temp.filePath(QStringLiteral("chime.wav"))), QByteArray("RIFF chime"));
    EXPECT_EQ(readAll(other.temp.filePath(QStringLiteral("音楽.mp3"))), QByteArray(70000, '\x5a'));

    ASSERT_TRUE(other.files.SaveToFile(loaded, fileB));
    // A book loaded by another program saves back to exactly the original bytes.
    EXPECT_EQ(readAll(fileB), a);
    // Saving the same book again gives the same bytes.
    ASSERT_TRUE(files.SaveToFile(book(), fileA));
    EXPECT_EQ(readAll(fileA), a);
}

TEST_F(BookFileTest, MediaFileGoesWithTheBookWhileAnObjectUsesIt)
{
    fillSampleBook(book(), 1, 2);
    addSound(QStringLiteral("chime.wav"), QByteArray("RIFF chime"));
    // The same name is added twice, so two sounds use one media file.
    addSound(QStringLiteral("chime.wav"), QByteArray("RIFF chime"));
    auto mediaSection = [&] {
        // With empty path and option strings the image is built in memory. Cutting it at the media
        // index keeps the media section through to the end.
        const QByteArray bytes = files.BookBytes(book(), QString(), QString());
        return bytes.mid(fileHead(bytes).index[bookfile::secMedia]);
    };
    const QByteArray carried = mediaSection();
    EXPECT_TRUE(carried.contains("RIFF chime"));

    // One of the two sounds goes (its media file lets go of the name).
    auto soundsOnPage = [&] {
        std::vector<TCommonObj *> sounds;
        for (TCommonObj *o : book().Pages(1)->Objs())
            if (dynamic_cast<TSampleSound *>(o))
                sounds.push_back(o);
        return sounds;
    };
    // The list is collected again each time, because removing a sound changes the page.
    book().Pages(1)->RemoveObj(soundsOnPage().front());
    temp.erase(QStringLiteral("chime.wav"));
    // One sound still uses chime.wav, so the section still carries it unchanged.
    EXPECT_EQ(mediaSection(), carried);

    book().Pages(1)->RemoveObj(soundsOnPage().front());
    temp.erase(QStringLiteral("chime.wav"));
    // No sound uses it any more, so nothing is carried.
    EXPECT_TRUE(mediaSection().isEmpty());
}

TEST_F(BookFileTest, ModeSwitchThroughMemoryKeepsTheBytes)
{
    fillSampleBook(book(), 2, 8);
    addSound(QStringLiteral("chime.wav"), QByteArray("RIFF chime"));
    TMetaStream &stream = world.ctx->ModeSwitchStream();
    ASSERT_TRUE(files.SaveToStream(book(), stream));

    // After switching to smExec the same bytes load into the exec book, and its pages come back as
    // TExecPage.
    world.ctx->SysInfo().SetSysMode(smExec);
    TExecBook &lesson = world.ctx->ExecBook();
    TBookLoadResult r = files.LoadFromBytes(lesson, stream.data());
    files.FinishMedia(r);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.warnings.empty());
    // Two user pages plus the common page.
    ASSERT_EQ(lesson.PageCount(), 3);
    EXPECT_TRUE(dynamic_cast<TExecPage *>(lesson.Pages(1)));
    // The media file was already in the folder: kept, and counted again.
    EXPECT_EQ(temp.lastReport().skipped, 1);

    TMetaStream again;
    ASSERT_TRUE(files.SaveToStream(lesson, again));
    // The exec book saves to the same bytes as the authoring book it came from.
    EXPECT_EQ(again.data(), stream.data());
}

TEST_F(BookFileTest, PicturesBelongToTheBookThatBroughtThem)
{
    fillSampleBook(book(), 1, 2);
    // Stamps, the second stamp list (SVG here) and stills, which carry a 4 × 3 size.
    const TBookPictures brought{{{QStringLiteral("star.emf"), 0, 0, QByteArray("stamp")}},
                                std::vector<TListedPicture>{{QStringLiteral("star.svg"), 0, 0, QByteArray("svg")}},
                                {{QStringLiteral("photo.png"), 4, 3, QByteArray("still")}}};
    book().StoredPictures = brought;
    const QString file = path(QStringLiteral("pictures.kvm2"));
    ASSERT_TRUE(files.SaveToFile(book(), file));

    TOtherProgram other(path(QStringLiteral("other")));
    TAuthorBook &theirs = other.world.ctx->AuthorBook();
    ASSERT_TRUE(other.files.LoadFromFile(theirs, file).ok);
    EXPECT_EQ(theirs.StoredPictures, brought);
    // A new book starts with none and saves none.
    theirs.NewPageCreate();
    const QString fresh = path(QStringLiteral("fresh.kvm2"));
    ASSERT_TRUE(other.files.SaveToFile(theirs, fresh));
    const QByteArray bytes = readAll(fresh);
    const TFileHead head = fileHead(bytes);
    TBookLoadResult r;
    // Each list is read from its section offset to the end of the image. Problems would go into
    // r.warnings, which must stay empty.
    EXPECT_TRUE(readStampList(bytes, head.index[bookfile::secStamps], bytes.size(), r).empty());
    EXPECT_EQ(head.index[bookfile::secSecondStamps], 0);
    EXPECT_TRUE(readStillList(bytes, head.index[bookfile::secStills], bytes.size(), r).empty());
    EXPECT_TRUE(r.warnings.empty());
}

TEST_F(BookFileTest, EmptyBookWritesNoPagesAndReadsBack)
{
    // A closed book has no pages at all, not even the common page.
    book().CloseBook();
    ASSERT_TRUE(files.SaveToFile(book(), path(QStringLiteral("empty.kvm2"))));
    const QByteArray bytes = readAll(path(QStringLiteral("empty.kvm2")));
    const TFileHead head = fileHead(bytes);

    // P = 0, no offsets, the book record, P = 0 again.
    TMetaStream s(bytes);
    s.seek(head.index[bookfile::secPages]);
    EXPECT_EQ(s.readInt32(), 0);
    // The book record is length-prefixed, so it can be skipped to reach the second P.
    const std::int32_t record = s.readInt32();
    s.skip(record);
    EXPECT_EQ(s.readInt32(), 0);
    // The page section ends exactly where the stamps begin.
    EXPECT_EQ(s.position(), head.index[bookfile::secStamps]);

    TOtherProgram other(path(QStringLiteral("other")));
    const TBookLoadResult r = other.files.LoadFromFile(other.world.ctx->AuthorBook(), path(QStringLiteral("empty.kvm2")));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.pagesListed, 0);
    EXPECT_EQ(r.pageCount, 0);
    EXPECT_TRUE(r.warnings.empty());
}

TEST_F(BookFileTest, BookMenuReadsTheStoredThumbnail)
{
    fillSampleBook(book(), 1, 20);
    // 1000 × 500 is 2:1, so the width is fitted to 160 and the height becomes 160 × 500 / 1000 =
    // 80.
    book().WinWidth = 1000; // wider than 4:3: fitted to the width
    book().WinHeight = 500;
    ASSERT_TRUE(files.SaveToFile(book(), path(QStringLiteral("t.kvm2"))));
    const TPictureBlock thumb = TLoadSave::LoadFileThumb(path(QStringLiteral("t.kvm2")));
    ASSERT_EQ(thumb.Tag, QStringLiteral("png"));
    const QImage image = QImage::fromData(thumb.Bytes, "PNG");
    EXPECT_EQ(image.size(), QSize(160, 80));
    // The page's objects are drawn: not every pixel is the page colour.
    bool drawn = false;
    // Both loops stop at the first pixel that is not white.
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn);

    writeAll(path(QStringLiteral("junk.kvm2")), QByteArray("not a book"));
    // A file that is not a book gives an empty thumbnail rather than a failure.
    EXPECT_TRUE(TLoadSave::LoadFileThumb(path(QStringLiteral("junk.kvm2"))).isEmpty());
}

TEST_F(BookFileTest, TabletSaveTakesTheTabletExtensionAndLeavesTheBookAlone)
{
    fillSampleBook(book(), 1, 3);
    // A marker value that shows SaveTablet leaves the book's option as it was.
    book().FSaveOption = QStringLiteral("earlier");
    // A name without an extension gets .kvm3 appended, while tab2.KVM3 is kept as given, in upper
    // case.
    ASSERT_TRUE(files.SaveTablet(book(), path(QStringLiteral("tab"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("tab.kvm3"))));
    ASSERT_TRUE(files.SaveTablet(book(), path(QStringLiteral("tab2.KVM3"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("tab2.KVM3"))));
    EXPECT_EQ(book().FSaveOption, QStringLiteral("earlier"));
    // Both tablet files hold the same bytes, whatever extension each was given.
    EXPECT_EQ(readAll(path(QStringLiteral("tab.kvm3"))), readAll(path(QStringLiteral("tab2.KVM3"))));
}

} // namespace
} // namespace mirtas::test
