// Sound actions and their media files, over the fake sound device: which
// name is kept and where its playable copy is, what a lesson walk plays,
// what is said when a file is missing, which names from a book are never
// followed, the property box's checks, and the stored record.
#include "actions/ActionFixture.h"

#include "media/MediaFile.h"
#include "media/SoundPlay.h"
#include "model/ModelHooks.h"
#include "model/PropertyPages.h"
#include "persist/TempFiles.h"
#include "platform/Canvas.h"
#include "platform/FakeSoundDevice.h"
#include "platform/ManualScheduler.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace mirtas::test {
namespace {

// The program's media services as the objects reach them.
struct TTestMedia final : IMediaServices, IMediaFilesHost {
    // Stays null until the fixture sets it; the last test sets it back to null before destroying
    // the TMediaFiles, so MediaFiles() is never left pointing at a destroyed object.
    TMediaFiles *Files = nullptr;
    TMediaFiles *MediaFiles() const override { return Files; }
};

// Creates any missing parent folders first, so callers can write into nested paths such as chosen/
// or other/. A failed open is reported with its path, and the path is returned so the call can sit
// inside an argument.
QString writeFile(const QString &aPath, const QByteArray &aBytes)
{
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    QFile f(aPath);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << aPath.toStdString();
    f.write(aBytes);
    return aPath;
}

// Returns an empty array when the file cannot be opened, so a comparison against expected contents
// also fails when a copy is missing.
QByteArray readFile(const QString &aPath)
{
    QFile f(aPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SoundTest : public ActionTest {
protected:
    // The initialiser list depends on programDir being declared before temp, because temp is built
    // from programDir.
    SoundTest()
        : programDir(work.filePath(QStringLiteral("prog"))),
          temp(work.filePath(QStringLiteral("KV_Temp")), QString(), programDir)
    {
        QDir().mkpath(programDir);
        auto device = std::make_unique<TFakeSoundDevice>();
        // A raw pointer is kept before ownership moves into TMediaFiles; it stays valid only while
        // files holds that device.
        fake = device.get();
        files = std::make_unique<TMediaFiles>(&temp, programDir, &messages, std::move(device));
        media.Files = files.get();
        // Objects reach the media services through info().Media; the destructor clears it so
        // nothing reaches this fixture member after teardown.
        info().Media = &media;
        registerSoundClasses(ctx->ObjClassList());
    }
    ~SoundTest() override { info().Media = nullptr; }

    // A sound action placed on the page (named, as the palette makes it).
    TSoundPlay *sound()
    {
        auto s = MakeObj<TSoundPlay>(info());
        // CreateName(false) names the object as the palette would, and place() hands ownership to
        // the page and returns the raw pointer.
        s->Maker()->CreateName(false);
        return place(std::move(s));
    }
    TSoundPlay *sound(const QString &aFile)
    {
        TSoundPlay *s = sound();
        // A refused file name fails the test here, so later checks never run against an unset
        // name.
        EXPECT_TRUE(s->Data(QStringLiteral("ファイル名"), aFile));
        return s;
    }
    QString outside(const QString &aName, const QByteArray &aBytes = "RIFF sound")
    {
        return writeFile(work.filePath(QStringLiteral("chosen/") + aName), aBytes);
    }
    // Only builds the path; whether a copy exists is checked through readFile or tempFiles.
    QString inTemp(const QString &aName) const { return QDir(temp.tempPath()).filePath(aName); }
    // Lists files only, sorted by name, so comparing with a fixed list does not depend on the
    // folder's order.
    QStringList tempFiles() const { return QDir(temp.tempPath()).entryList(QDir::Files, QDir::Name); }
    static QString ownValue(const TCommonObj &aObj)
    {
        QVariant v;
        EXPECT_TRUE(aObj.Value(QStringLiteral("固有値"), v));
        return v.toString();
    }

    QTemporaryDir work;
    QString programDir;
    TTempFileList temp;
    TFakeSoundDevice *fake = nullptr;
    std::unique_ptr<TMediaFiles> files;
    TTestMedia media;
};

TEST_F(SoundTest, KeepsTheBareNameAndCopiesTheChosenFileOnce)
{
    TSoundPlay *s = sound(outside(QStringLiteral("chime.wav"), "first"));

    EXPECT_EQ(s->MediaFile()->FileName(), QStringLiteral("chime.wav"));
    EXPECT_EQ(s->Param.Text, QStringLiteral("chime.wav"));
    EXPECT_EQ(ownValue(*s), QStringLiteral("chime.wav"));
    QVariant v;
    ASSERT_TRUE(s->Value(QStringLiteral("音声"), v));
    EXPECT_EQ(v.toString(), QStringLiteral("chime.wav"));
    EXPECT_EQ(readFile(inTemp(QStringLiteral("chime.wav"))), QByteArray("first"));
    EXPECT_EQ(s->MediaFile()->FilePath(), inTemp(QStringLiteral("chime.wav")));

    // The same name from another folder (in another case) changes nothing
    // and leaves the temporary folder alone.
    const QString other = writeFile(work.filePath(QStringLiteral("other/CHIME.WAV")), "second");
    // CHIME.WAV matches the kept chime.wav without regard to case, so it counts as the same file.
    // No second copy is made, the first bytes stay, and the single temporary entry keeps a use
    // count of 1.
    EXPECT_TRUE(s->Data(QStringLiteral("ファイル名"), other));
    EXPECT_EQ(s->MediaFile()->FileName(), QStringLiteral("chime.wav"));
    EXPECT_EQ(tempFiles(), QStringList{QStringLiteral("chime.wav")});
    EXPECT_EQ(readFile(inTemp(QStringLiteral("chime.wav"))), QByteArray("first"));
    ASSERT_EQ(temp.entries().size(), 1u);
    EXPECT_EQ(temp.entries()[0].useCount, 1);
}

TEST_F(SoundTest, PlaysTheTemporaryCopyAfterTheChosenFileHasGone)
{
    const QString chosen = outside(QStringLiteral("chime.wav"));
    TSoundPlay *s = sound(chosen);
    // With the original gone, a successful play can only come from the temporary copy.
    ASSERT_TRUE(QFile::remove(chosen));

    s->MediaFile()->Play();
    EXPECT_EQ(fake->Played, QStringList{inTemp(QStringLiteral("chime.wav"))});
    EXPECT_TRUE(fake->isPlaying());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SoundTest, WithoutTemporaryFilesTheChosenFilePlaysWhereItIs)
{
    TTempFileList off;
    // The fixture's TMediaFiles and its fake device are replaced, so this test never reads fake.
    // With an empty TTempFileList, the full chosen path becomes the FilePath, while Param.Text
    // still holds only the bare name.
    files = std::make_unique<TMediaFiles>(&off, programDir, &messages, std::make_unique<TFakeSoundDevice>());
    media.Files = files.get();
    const QString chosen = outside(QStringLiteral("chime.wav"));
    TSoundPlay *s = sound(chosen);

    EXPECT_EQ(s->Param.Text, QStringLiteral("chime.wav"));
    EXPECT_EQ(s->MediaFile()->FilePath(), chosen);
}

TEST_F(SoundTest, ANewSoundCutsOffTheOneThatPlaysAndTheEndClosesTheDevice)
{
    TSoundPlay *first = sound(outside(QStringLiteral("a.wav")));
    TSoundPlay *second = sound(outside(QStringLiteral("b.wav")));

    first->MediaFile()->Play();
    // Clearing the log leaves only the second Play's calls: the stop and close of the first sound,
    // then open and play of b.wav's copy.
    fake->Calls.clear();
    second->MediaFile()->Play();
    EXPECT_EQ(fake->Calls, (QStringList{QStringLiteral("stop"), QStringLiteral("close"),
                                        QStringLiteral("open ") + inTemp(QStringLiteral("b.wav")),
                                        QStringLiteral("play")}));
    EXPECT_EQ(fake->fileName(), inTemp(QStringLiteral("b.wav")));

    // The first object going leaves the second's sound alone; the sound's
    // end closes the device, ready for the next.
    page->RemoveObj(first).reset();
    EXPECT_TRUE(fake->isPlaying());
    // finish() stands for the sound reaching its end.
    fake->finish();
    EXPECT_FALSE(fake->isOpen());

    // An object that goes takes its own sound with it.
    second->MediaFile()->Play();
    page->RemoveObj(second).reset();
    EXPECT_FALSE(fake->isOpen());
}

TEST_F(SoundTest, AWalkReachingTheSoundPlaysItAndEndsThere)
{
    TSoundPlay *authored = sound(outside(QStringLiteral("chime.wav")));
    // Made before lessonMode, this object has no executor.
    EXPECT_EQ(authored->Ex(), nullptr);

    lessonMode();
    // Only the bare name is given; the copy the authored object left in the temporary folder is
    // the one that plays.
    TSoundPlay *s = sound(QStringLiteral("chime.wav"));
    TRectangle *b = button(s);
    EXPECT_TRUE(click(*b));
    EXPECT_EQ(fake->Played, QStringList{inTemp(QStringLiteral("chime.wav"))});

    // Nothing runs on from the sound: the walk's list is emptied, and only
    // the button and the sound drew on the walk's budget.
    auto start = MakeObj<TNullObj>(info(), b->BCenter());
    TCircuit circuit;
    circuit.Objs.push_back(start.get());
    // The walk starts from a null object at the button's centre. After it, the list is empty and
    // RunsLeft is kMaxRuns - 2, one run each for the button and the sound. Played reaches 2
    // counting the earlier click.
    EXPECT_TRUE(b->Ex()->Exec(circuit, nullptr));
    EXPECT_TRUE(circuit.Objs.empty());
    EXPECT_EQ(circuit.State->RunsLeft, TCircuit::kMaxRuns - 2);
    EXPECT_EQ(fake->Played.size(), 2);
}

TEST_F(SoundTest, AMissingFileIsSaidOncePerLessonAndTheWalkGoesOn)
{
    lessonMode();
    TSoundPlay *s = sound(QStringLiteral("gone.wav"));
    EXPECT_EQ(s->MediaFile()->FileName(), QStringLiteral("gone.wav"));
    TRectangle *b = button(s);

    EXPECT_TRUE(click(*b));
    // The second click adds no message; only NewLesson lets the same missing name be said again,
    // bringing the count to 2.
    EXPECT_TRUE(click(*b));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("音声ファイルがありません。（gone.wav）")});
    EXPECT_TRUE(fake->Played.isEmpty());

    files->NewLesson();
    EXPECT_TRUE(click(*b));
    EXPECT_EQ(messages.texts().size(), 2);

    // Said while a lesson runs, the message waits until the program is idle.
    TManualScheduler idle(clock);
    // With an idle scheduler set, the message is held back until runIdle, so the list is empty
    // straight after the click.
    files->SetIdle(&idle);
    files->NewLesson();
    messages.clear();
    EXPECT_TRUE(click(*b));
    EXPECT_TRUE(messages.texts().isEmpty());
    idle.runIdle();
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST_F(SoundTest, ASoundTheDeviceCannotPlayLeavesItClosedAndSaysNothing)
{
    lessonMode();
    TSoundPlay *s = sound(outside(QStringLiteral("broken.wav")));
    TRectangle *b = button(s);
    // The device refuses play. The test expects it closed afterwards and no message, unlike a
    // missing file.
    fake->RefusePlay = true;

    EXPECT_TRUE(click(*b));
    EXPECT_FALSE(fake->isOpen());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SoundTest, NamesFromABookAreNeverFollowedOutsideOurFolders)
{
    // Files where each name would lead if it were followed as a path.
    const QString outsideFile = writeFile(work.filePath(QStringLiteral("x.wav")), "outside");
    writeFile(QDir(programDir).filePath(QStringLiteral("a/b.wav")), "below");
    struct TCase {
        QString stored;
        // "../x.wav" and "a/b.wav" keep only their last part, even though a/b.wav exists below
        // programDir. "/etc/passwd", "CON" and "nul.wav" are refused with an empty name.
        QString kept;          // the bare name kept; "" when refused
        // The full path to a real file is only read from a record. Handed to a placed object it
        // would be copied, and the final check expects an empty temporary folder.
        bool chosen = false;   // handed to a placed object, it is a file the teacher chose
    };
    const TCase cases[] = {
        {QStringLiteral("../x.wav"), QStringLiteral("x.wav")},
        {QStringLiteral("/etc/passwd"), QString()},
        {QStringLiteral("C:\\a.wav"), QStringLiteral("a.wav")},
        {QStringLiteral("CON"), QString()},
        {QStringLiteral("nul.wav"), QString()},
        {QStringLiteral("a/b.wav"), QStringLiteral("b.wav")},
        {outsideFile, QStringLiteral("x.wav"), true},
    };
    lessonMode();
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // As stored in a book: the record's text, read back.
        auto record = MakeObj<TSoundPlay>(info());
        record->Param.Text = c.stored;
        // The text is stored and read back through the record, as loading a book would do.
        auto read = readBack(recordOf(*record));
        auto *s = dynamic_cast<TSoundPlay *>(read.get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->MediaFile()->FileName(), c.kept);
        EXPECT_FALSE(s->Param.Text.contains(u'/') || s->Param.Text.contains(u'\\'));
        // No case resolves to a file: the kept bare names exist neither in the temporary folder
        // nor directly in programDir.
        EXPECT_EQ(s->MediaFile()->FilePath(), QString());
        s->MediaFile()->Play();

        if (!c.chosen) {
            // The same handed to an object already placed.
            TSoundPlay *placed = sound();
            placed->Data(QStringLiteral("ファイル名"), c.stored);
            EXPECT_EQ(placed->MediaFile()->FileName(), c.kept);
            placed->MediaFile()->Play();
        }
    }
    // Not one open call across all cases shows that no name led to a file.
    EXPECT_TRUE(fake->Calls.filter(QStringLiteral("open")).isEmpty()) << fake->Calls.join(u',').toStdString();
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(SoundTest, ThePropertyBoxTakesOnlyExistingSoundFiles)
{
    // The property box looks in programDir, so both files are written there.
    writeFile(QDir(programDir).filePath(QStringLiteral("chime.wav")), "chime");
    writeFile(QDir(programDir).filePath(QStringLiteral("notes.txt")), "text");
    TSoundPlay *s = sound();
    const std::shared_ptr<ILmMediaPlay> &file = s->MediaFile();
    struct TCase {
        const char16_t *entry;
        const char16_t *refusal;
    };
    const TCase cases[] = {
        {u"chime.wav", u""},
        {u"CHIME.WAV", u""},
        {u"notes.txt", u"拡張子が正しくありません。（notes.txt）"},
        {u"none.wav", u"ファイルがありません。（none.wav）"},
    };
    for (const TCase &c : cases) {
        const QString entry = QString::fromUtf16(c.entry);
        SCOPED_TRACE(entry.toStdString());
        // An empty result means accepted. Case is ignored, and notes.txt is refused for its
        // extension even though it exists.
        EXPECT_EQ(file->CheckFileName(*s, entry), QString::fromUtf16(c.refusal));
    }
    EXPECT_FALSE(file->IsValidFileName(*s, QStringLiteral("notes.txt")));
    // Only IsValidFileName reported through messages; the loop's CheckFileName calls only returned
    // text, so a single entry remains.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("拡張子が正しくありません。（notes.txt）")});

    // The page's field: a refused entry changes nothing; an accepted one is
    // kept and its file listed in the temporary folder.
    std::vector<TPropPage> pages;
    s->AddCustomPanels(pages);
    ASSERT_EQ(pages.size(), 1u);
    const TPropField &field = pages[0].Fields.at(0);
    EXPECT_EQ(field.Set(*s, QStringLiteral("none.wav")), QStringLiteral("ファイルがありません。（none.wav）"));
    EXPECT_EQ(field.Get(*s).toString(), QString());
    EXPECT_EQ(field.Set(*s, QStringLiteral("chime.WAV")), QString());
    EXPECT_EQ(field.Get(*s).toString(), QStringLiteral("chime.WAV"));
    // The accepted entry is kept as typed, while the temporary copy carries the file's own name on
    // disk, chime.wav.
    EXPECT_EQ(s->Param.Text, QStringLiteral("chime.WAV"));
    EXPECT_EQ(tempFiles(), QStringList{QStringLiteral("chime.wav")});
}

TEST_F(SoundTest, TheRecordKeepsTheNameAndAlwaysTargetIdZero)
{
    TSoundPlay *s = sound(outside(QStringLiteral("chime.wav")));
    TRectangle *target = figure();
    // Neither CanLink nor DoLink lets the sound take a target.
    EXPECT_FALSE(s->GetLink()->CanLink(target));
    EXPECT_FALSE(s->GetLink()->DoLink(target));

    const QByteArray bytes = recordOf(*s);
    TMetaStream in(bytes);
    in.readInt32();
    in.readVersion();
    // The record is an int32 and a version, then the parameter with the bare name. Its last 8
    // bytes are a zero target id.
    EXPECT_EQ(in.readParam().Text, QStringLiteral("chime.wav"));
    EXPECT_EQ(bytes.right(8), QByteArray(8, '\0'));

    auto back = readBack(bytes);
    ASSERT_NE(dynamic_cast<TSoundPlay *>(back.get()), nullptr);
    // Reading back and writing again gives identical bytes.
    EXPECT_EQ(recordOf(*back), bytes);

    // A target id in the record is dropped, and no link comes of it.
    QByteArray linked = bytes;
    TMetaStream patch(linked);
    patch.seek(linked.size() - 8);
    // The zero target id is overwritten with a real object's id; after UpdateLink there is still
    // no link, and writing again restores the zero.
    patch.writeInt64(target->Id());
    auto relinked = readBack(patch.data());
    relinked->UpdateLink(page);
    EXPECT_EQ(relinked->LinkedObj(), nullptr);
    EXPECT_EQ(recordOf(*relinked), bytes);
}

TEST_F(SoundTest, TheBoxShowsItsInPortOnlyAndTheSoundMark)
{
    TSoundPlay *s = sound();
    s->Move({60, 40});
    // SetCenter after Move lets ActionRect({60, 40}) describe the drawn box.
    s->Maker()->SetCenter();
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        s->DrawObj(canvas);
    }
    const QRect box = TCustomActionObj::ActionRect({60, 40});
    // Scans the given rows across the box's width and stops at the first pixel the predicate
    // accepts.
    auto inked = [&](int aTop, int aBottom, auto aWhich) {
        for (int y = aTop; y <= aBottom; ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (aWhich(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    auto black = [](const QColor &c) { return c.lightness() < 80 && c.blue() < 120; };
    auto blue = [](const QColor &c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    // Four rows above the box hold the in-port, four rows below must stay free of dark ink, and
    // the box's interior must hold the blue mark.
    EXPECT_TRUE(inked(box.top() - 4, box.top() - 1, black)) << "the in-port";
    EXPECT_FALSE(inked(box.bottom() + 1, box.bottom() + 4, black)) << "no out-port";
    EXPECT_TRUE(inked(box.top() + 1, box.bottom() - 1, blue)) << "the mark";
}

TEST_F(SoundTest, ObjectsOutlivingTheProgramsMediaFilesKeepTheirNamesAndPlayNothing)
{
    TSoundPlay *s = sound(outside(QStringLiteral("chime.wav")));
    // media.Files is cleared before files is reset, so objects find no media files instead of a
    // destroyed object. Play then does nothing, the name survives and Player is null.
    media.Files = nullptr;
    files.reset();
    s->MediaFile()->Play();
    EXPECT_EQ(s->MediaFile()->FileName(), QStringLiteral("chime.wav"));
    EXPECT_EQ(s->MediaFile()->Player(), nullptr);
}

} // namespace
} // namespace mirtas::test
