// The picture stores: pictures found by their exact name, shared and carried
// once, the question mark for a missing stamp, the tablet form of metafiles,
// hostile and huge pictures, and books that carry their pictures unchanged.
#include "media/Illust.h"
#include "media/MediaFixture.h"
#include "media/Stamp.h"
#include "stream/MetaStream.h"
#include "stream/ObjParam.h"

namespace mirtas::test {

// The parts are written in file order through TMetaStream. The header's total of 88+12+24+20
// matches the header size written next plus the sizes of the three records after it. The record
// count of 4 counts the header too.
QByteArray smallEmf()
{
    TMetaStream s;
    // Writes left, top, right and bottom as four int32 values.
    auto rect = [&s](int l, int t, int r, int b) {
        s.writeInt32(l);
        s.writeInt32(t);
        s.writeInt32(r);
        s.writeInt32(b);
    };
    // Header (88 bytes).
    s.writeInt32(1);
    s.writeInt32(88);
    rect(0, 0, 99, 49);        // bounds
    rect(0, 0, 2619, 1296);    // frame, 0.01 mm
    s.writeInt32(0x464D4520);  // " EMF"
    s.writeInt32(0x10000);
    s.writeInt32(88 + 12 + 24 + 20); // bytes
    s.writeInt32(4);           // records
    s.writeWord(1);            // handles
    s.writeWord(0);
    s.writeInt32(0);           // description (none), palette entries
    s.writeInt32(0);
    s.writeInt32(0);
    s.writeInt32(1024);        // device pixels
    s.writeInt32(768);
    s.writeInt32(271);         // device millimetres
    s.writeInt32(203);
    // SELECTOBJECT (BLACK_BRUSH)
    s.writeInt32(37);
    s.writeInt32(12);
    s.writeInt32(int(0x80000004u));
    // RECTANGLE
    s.writeInt32(43);
    s.writeInt32(24);
    rect(10, 10, 90, 40);
    // EOF
    s.writeInt32(14);
    s.writeInt32(20);
    s.writeInt32(0);
    s.writeInt32(16);
    s.writeInt32(20);
    return s.data();
}

namespace {

// Wraps bytes in a picture block with its tag, the form the stores hold and save, so tests can
// compare store contents byte for byte.
QByteArray blockOf(const QString &aTag, const QByteArray &aBytes)
{
    TMetaStream s;
    s.writePicture(TPictureBlock{aTag, aBytes});
    return s.data();
}

// Find matches the bare file name ignoring case, whatever folder either side carries. A longer or
// shorter name, "..", or an empty name finds nothing.
TEST_F(MediaTest, PicturesAreFoundByTheirExactNameWhateverFolderTheNameCarries)
{
    media.Stills.Add(std::make_unique<TPictureEntry>(QStringLiteral("C:\\教材\\写真\\A.PNG"), blockOf("png", pngOf({4, 4}, Qt::red))));
    struct TCase {
        const char *name;
        bool found;
    } cases[] = {
        {"a.png", true},  {"A.png", true},   {"/home/x/a.png", true}, {"D:\\a.PNG", true},
        {"ba.png", false}, {"a.pn", false},  {"..", false},           {"", false},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(media.Stills.Find(QString::fromUtf8(c.name)) != nullptr, c.found) << c.name;
}

// Both stamps name coin.png, in different folders and cases, so they share one entry. block.png is
// held but placed by nothing, and the photo is placed twice. Saving with false carries only
// pictures in use, each once and under its bare name; saving with true carries all 2 held stamps.
TEST_F(MediaTest, ObjectsShareOnePictureAndABookCarriesOnlyWhatItsObjectsUse)
{
    file(QStringLiteral("Stamp/coin.png"), pngOf({20, 20}, Qt::yellow));
    file(QStringLiteral("Stamp/block.png"), pngOf({20, 20}, Qt::blue));
    const QString photo = file(QStringLiteral("photo.png"), pngOf({30, 10}, Qt::green));
    TCommonObj *a = place(QStringLiteral("スタンプ"), QStringLiteral("coin.png"));
    TCommonObj *b = place(QStringLiteral("スタンプ"), QStringLiteral("/somewhere/else/COIN.png"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->Param.Text, QStringLiteral("COIN.png")); // the bare name only
    media.StampEntry(QStringLiteral("block.png"));          // held, used by nothing
    ASSERT_NE(place(QStringLiteral("静止画"), photo), nullptr);
    ASSERT_NE(place(QStringLiteral("静止画"), photo), nullptr);

    const TBookPictures saved = stores.PicturesToSave(book(), false, QString());
    ASSERT_EQ(saved.stamps.size(), 1u);
    EXPECT_EQ(saved.stamps[0].name, QStringLiteral("coin.png"));
    ASSERT_EQ(saved.stills.size(), 1u);
    EXPECT_EQ(saved.stills[0].name, QStringLiteral("photo.png")); // never this machine's folders
    EXPECT_EQ(saved.stills[0].width, 30);
    EXPECT_EQ(media.Stamps.Entries().size(), 2u); // unused pictures stay held
    // Pages kept in a lesson carry every picture held.
    EXPECT_EQ(stores.PicturesToSave(book(), true, QString()).stamps.size(), 2u);
}

// With no lost.png in the library, placing it fills its entry from Stamp/question.svg under the
// name lost.png. The book then saves the svg bytes under that name.
TEST_F(MediaTest, AMissingStampShowsTheQuestionMarkAndTheBookCarriesItUnderTheStampsName)
{
    const QByteArray question = kSmallSvg;
    file(QStringLiteral("Stamp/question.svg"), question);
    TCommonObj *stamp = place(QStringLiteral("スタンプ"), QStringLiteral("lost.png"));
    ASSERT_NE(stamp, nullptr);
    const TPictureEntry *e = media.Stamps.Find(QStringLiteral("lost.png"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(TPicture::TagOf(e->Block()), QStringLiteral("svg"));
    const TBookPictures saved = stores.PicturesToSave(book(), false, QString());
    ASSERT_EQ(saved.stamps.size(), 1u);
    EXPECT_EQ(saved.stamps[0].name, QStringLiteral("lost.png"));
    EXPECT_EQ(saved.stamps[0].bytes, blockOf("svg", question));
    // Later library changes never reach a picture the book holds.
    file(QStringLiteral("Stamp/lost.png"), pngOf({8, 8}, Qt::red));
    EXPECT_EQ(stores.PicturesToSave(book(), false, QString()).stamps[0].bytes, blockOf("svg", question));
}

TEST_F(MediaTest, TheLibraryOffersAStampInCategoryFoldersAndInAnotherFormat)
{
    file(QStringLiteral("Stamp/ボタン/sound_btn.svg"), kSmallSvg);
    file(QStringLiteral("Stamp/お金/coin.png"), pngOf({8, 8}, Qt::yellow));
    file(QStringLiteral("Stamp/question.svg"), kSmallSvg);
    // The requested name ends in .EMF, yet the svg in the ボタン subfolder is found. Lookup therefore
    // searches category folders and takes another format of the same base name, while the entry
    // keeps the requested name.
    const TPictureEntry *button = media.StampEntry(QStringLiteral("sound_btn.EMF"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Name(), QStringLiteral("sound_btn.EMF")); // kept under the name the book uses
    EXPECT_EQ(TPicture::TagOf(button->Block()), QStringLiteral("svg"));
    const QStringList all = media.Library.StampFiles(TPictureLibrary::kAll);
    EXPECT_EQ(all.size(), 2); // the question mark is no stamp of its own
    EXPECT_EQ(media.Library.StampFiles(QStringLiteral("お金")).size(), 1);
    // A category is a folder name only: nothing outside the library is listed.
    EXPECT_EQ(media.Library.StampFiles(QStringLiteral("../お金")), media.Library.StampFiles(QStringLiteral("お金")));
}

TEST(StillFrameTest, ALargePictureIsFittedToThePageAndASmallOneKeepsItsSize)
{
    // A large picture is scaled by the smaller of the two ratios, keeping its shape. For 2000 x
    // 1000 into 800 x 600 that is min(0.4, 0.6), giving 800 x 400; for 600 x 1200 it is min(1.33,
    // 0.5), giving 300 x 600. A picture that fits keeps its size.
    EXPECT_EQ(TIllust::FittedFrame({2000, 1000}, {800, 600}), QRect(0, 0, 800, 400));
    EXPECT_EQ(TIllust::FittedFrame({100, 50}, {800, 600}), QRect(0, 0, 100, 50));
    EXPECT_EQ(TIllust::FittedFrame({600, 1200}, {800, 600}), QRect(0, 0, 300, 600));
}

TEST_F(MediaTest, ATabletBookHoldsMetafilesAsPngWithWhiteMadeTransparent)
{
    const QString emf = file(QStringLiteral("chart.emf"), smallEmf());
    TCommonObj *still = place(QStringLiteral("静止画"), emf);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(media.Stills.Find(QStringLiteral("chart.emf")), nullptr);
    EXPECT_EQ(media.Stills.Find(QStringLiteral("chart.emf"))->Kind(), TPictureKind::Metafile);

    // A kvm3 target makes the metafile a PNG under the name chart.png. A kvm2 target keeps the
    // metafile and its name.
    const TBookPictures tablet = stores.PicturesToSave(book(), false, QStringLiteral("/tmp/x.kvm3"));
    ASSERT_EQ(tablet.stills.size(), 1u);
    EXPECT_EQ(tablet.stills[0].name, QStringLiteral("chart.png"));
    const auto png = TPicture::Decode(tablet.stills[0].bytes);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Kind(), TPictureKind::Png);
    EXPECT_EQ(qAlpha(png->Image().pixel(2, 2)), 0);     // white: transparent
    EXPECT_EQ(qAlpha(png->Image().pixel(50, 25)), 255); // the black rectangle
    // The store keeps the metafile; a kvm2 file carries it unchanged.
    EXPECT_EQ(stores.PicturesToSave(book(), false, QStringLiteral("/tmp/x.kvm2")).stills[0].name, QStringLiteral("chart.emf"));
    // A tablet book read back finds the picture under either name.
    EXPECT_EQ(TPictureStores::TabletName(QStringLiteral("chart.emf")), QStringLiteral("chart.png"));
}

TEST_F(MediaTest, DamagedHugeAndHostilePicturesAreRefused)
{
    // A PNG header that claims 100000 × 100000 pixels (its checksum right).
    QByteArray huge = pngOf({1, 1}, Qt::red);
    // Per the PNG layout, bytes 16 and 20 hold the IHDR width and height. The chunk type starts at
    // 12, so type plus data is 17 bytes and its CRC sits at 29.
    const char side[4] = {0, 0x01, char(0x86), char(0xA0)};
    huge.replace(16, 4, side, 4);
    huge.replace(20, 4, side, 4);
    auto crc32 = [](const QByteArray &aData) {
        quint32 c = 0xFFFFFFFFu;
        for (const char ch : aData) {
            c ^= quint8(ch);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    const quint32 crc = crc32(huge.mid(12, 17)); // "IHDR" and its 13 bytes
    const char crcBytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    // With the checksum made right again, decoding gets past the checksum and reaches the size
    // check, whose message the test looks for.
    huge.replace(29, 4, crcBytes, 4);
    QString error;
    EXPECT_EQ(TPicture::Decode(blockOf("png", huge), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("大きすぎ"))) << error.toStdString();
    EXPECT_EQ(TPicture::Decode(blockOf("jpg", "not a jpeg")), nullptr);
    EXPECT_EQ(TPicture::Decode(QByteArray("\x03\x00\x00\x00png\xff\xff\xff\x7f", 11)), nullptr);

    // A name a book stored is never opened as a path.
    const QString outside = file(QStringLiteral("secret/outside.png"), pngOf({4, 4}, Qt::red));
    // While TellingStoredName is set, the file name is taken as one stored in a book. Giving a
    // full path therefore reads no file and adds no entry. The flag is cleared right after so
    // later objects behave normally.
    info().TellingStoredName = true;
    std::unique_ptr<TCommonObj> still = info().CreateObject(QStringLiteral("静止画"));
    still->Data(QStringLiteral("ファイル名"), outside);
    info().TellingStoredName = false;
    EXPECT_TRUE(media.Stills.Entries().empty());
    // A stamp name that is a path only ever names a library picture.
    EXPECT_EQ(media.StampEntry(QStringLiteral("../../secret/outside.png")), nullptr);
    EXPECT_TRUE(media.Stamps.Entries().empty());
}

TEST_F(MediaTest, ABookCarriesItsStampsAndPicturesByteForByte)
{
    file(QStringLiteral("Stamp/coin.png"), pngOf({20, 20}, Qt::yellow));
    place(QStringLiteral("スタンプ"), QStringLiteral("coin.png"));
    place(QStringLiteral("静止画"), file(QStringLiteral("p.png"), pngOf({30, 10}, Qt::green)));
    place(QStringLiteral("静止画"), file(QStringLiteral("c.emf"), smallEmf()));
    place(QStringLiteral("SVG"), file(QStringLiteral("d.svg"), kSmallSvg));
    // The SVG object counts among the stills, so the book carries 1 stamp and 3 stills.
    TLoadSave files(TBookFileServices{messages, nullptr, &stores, nullptr});
    const QString path = dir.filePath(QStringLiteral("本.kvm2"));
    ASSERT_TRUE(files.SaveToFile(book(), path));
    const TBookPictures written = stores.PicturesToSave(book(), false, path);
    ASSERT_EQ(written.stamps.size(), 1u);
    ASSERT_EQ(written.stills.size(), 3u);

    // Another program run reads it back with empty stores.
    TManualClock clock2{0};
    TScriptedMessages messages2;
    TAppContext other(clock2, messages2);
    registerModelClasses(other.ObjClassList());
    registerFigureClasses(other.ObjClassList());
    registerMediaClasses(other.ObjClassList());
    TMediaServices media2;
    other.MakeInfo().Media = &media2;
    TPictureStores stores2(media2);
    TLoadSave files2(TBookFileServices{messages2, nullptr, &stores2, nullptr});
    ASSERT_TRUE(files2.LoadFromFile(other.AuthorBook(), path).ok);
    const TBookPictures read = stores2.PicturesToSave(other.AuthorBook(), false, path);
    EXPECT_EQ(read.stamps, written.stamps);
    EXPECT_EQ(read.stills, written.stills);
    // Mirrors the fixture's destructor for the second context: close its book, then clear its
    // media pointer.
    other.AuthorBook().CloseBook();
    other.MakeInfo().Media = nullptr;
}

TEST_F(MediaTest, ABookThatIsNotTakenLeavesTheStoresAsTheyWere)
{
    const QByteArray mine = blockOf("png", pngOf({4, 4}, Qt::red));
    const QByteArray theirs = blockOf("png", pngOf({4, 4}, Qt::blue));
    media.Stills.Add(std::make_unique<TPictureEntry>(QStringLiteral("a.png"), mine));
    TBookPictures incoming;
    incoming.stills.push_back({QStringLiteral("A.png"), 4, 4, theirs});
    incoming.stills.push_back({QStringLiteral("b.png"), 4, 4, theirs});
    // BeginLoad puts the incoming pictures in place. Its A.png replaces the held a.png, since
    // names match ignoring case.
    stores.BeginLoad(incoming);
    EXPECT_EQ(media.Stills.Find(QStringLiteral("a.png"))->Block(), theirs); // the book's own picture wins
    // EndLoad(false) restores the earlier entry and drops b.png, while EndLoad(true) keeps the
    // incoming pictures.
    stores.EndLoad(false);
    EXPECT_EQ(media.Stills.Find(QStringLiteral("a.png"))->Block(), mine);
    EXPECT_EQ(media.Stills.Find(QStringLiteral("b.png")), nullptr);
    stores.BeginLoad(incoming);
    stores.EndLoad(true);
    EXPECT_EQ(media.Stills.Find(QStringLiteral("a.png"))->Block(), theirs);
}

} // namespace
} // namespace mirtas::test
