// Buttons made from a stamp, through the sound button: the picture and the
// hidden action it leads to, the record (the file's bare name, no hidden
// action, older records), a lesson click that plays the file, actions that
// reach the button, and the button following its picture's frame.
#include "actions/ForAction.h"
#include "media/MediaFixture.h"
#include "media/SoundButton.h"
#include "media/StampButton.h"
#include "model/NullObj.h"
#include "persist/TempFiles.h"
#include "platform/Canvas.h"
#include "platform/FakeSoundDevice.h"

#include <QPainter>

namespace mirtas::test {
namespace {

class StampButtonTest : public MediaTest {
protected:
    StampButtonTest()
        : programDir(dir.filePath(QStringLiteral("prog"))),
          temp(dir.filePath(QStringLiteral("KV_Temp")), QString(), programDir)
    {
        QDir().mkpath(programDir);
        auto device = std::make_unique<TFakeSoundDevice>();
        fake = device.get();
        files = std::make_unique<TMediaFiles>(&temp, programDir, &messages, std::move(device));
        media.Files = files.get();
        // The library's picture for the class (any picture will do).
        file(QStringLiteral("Stamp/sound_btn.EMF"), pngOf({32, 32}, Qt::blue));
        chosen = file(QStringLiteral("chosen/chime.wav"), "RIFF sound");
    }

    TSoundButton *soundButton()
    {
        auto *b = dynamic_cast<TSoundButton *>(place(QStringLiteral("ボタンサウンド"), chosen));
        EXPECT_NE(b, nullptr);
        return b;
    }
    TMetaPage *page() { return book().WorkPage(); }
    void lessonMode() { ctx->SysInfo().SetSysMode(smExec); }
    // The button read back from its record, on the page.
    TSoundButton *reread(const QByteArray &aRecord)
    {
        auto back = readBack(aRecord);
        auto *b = dynamic_cast<TSoundButton *>(back.get());
        EXPECT_NE(b, nullptr);
        back.release();
        page()->AddObj(std::unique_ptr<TCommonObj>(b));
        return b;
    }
    static TSoundAction *hiddenOf(const TStampCompo &aButton)
    {
        return dynamic_cast<TSoundAction *>(aButton.Stamp() ? aButton.Stamp()->LinkedObj() : nullptr);
    }
    // The button's own record (without its child list).
    static QByteArray ownRecord(const QByteArray &aRecord)
    {
        TMetaStream in(aRecord);
        return aRecord.left(4 + in.readInt32());
    }
    QString inTemp(const QString &aName) const { return QDir(temp.tempPath()).filePath(aName); }

    QString programDir;
    TTempFileList temp;
    TFakeSoundDevice *fake = nullptr;
    std::unique_ptr<TMediaFiles> files;
    QString chosen;
};

TEST_F(StampButtonTest, PlacedItShowsItsStampAndLeadsToAHiddenSoundAction)
{
    // The palette hands over the class's picture file, which is no sound;
    // the sound comes next (a dropped file, the property box).
    auto *b = dynamic_cast<TSoundButton *>(place(QStringLiteral("ボタンサウンド"), QStringLiteral("sound_btn.EMF")));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FileName(), QString());
    EXPECT_TRUE(b->Data(QStringLiteral("ファイル名"), chosen));
    EXPECT_EQ(b->FileName(), QStringLiteral("chime.wav"));
    EXPECT_EQ(b->MediaFile()->FilePath(), inTemp(QStringLiteral("chime.wav")));
    QVariant v;
    ASSERT_TRUE(b->Value(QStringLiteral("ファイル名"), v));
    EXPECT_EQ(v.toString(), QStringLiteral("chime.wav"));
    EXPECT_TRUE(b->Param.Text.isEmpty()); // a stamp name there would be counted as a picture

    // The only child is the picture of the class's stamp, named after the button.
    ASSERT_EQ(b->Count(), 1);
    TActionStamp *stamp = b->Stamp();
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->Param.ObjName, QStringLiteral("アクションスタンプ"));
    EXPECT_EQ(stamp->Param.Text, QStringLiteral("sound_btn.EMF"));
    EXPECT_TRUE(stamp->Name.startsWith(QStringLiteral("ボタンサウンド[")));
    ASSERT_NE(stamp->Entry(), nullptr);
    EXPECT_EQ(stamp->Compo(), b);
    EXPECT_EQ(b->Points(), stamp->Points());
    EXPECT_EQ(b->BoundsRect(), stamp->BoundsRect());

    // The picture points at the hidden action, which the teacher cannot change.
    TSoundAction *hidden = hiddenOf(*b);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->Param.ObjName, QStringLiteral("音声"));
    EXPECT_EQ(hidden->Name, QStringLiteral("音声ボタン"));
    EXPECT_FALSE(hidden->GetVisible());
    EXPECT_EQ(b->GetLink(), stamp->GetLink());
    EXPECT_EQ(b->LinkObjFrom(nullptr, 0, 0), b);
    EXPECT_FALSE(b->GetLink()->CanLink(stamp));
    EXPECT_FALSE(b->GetLink()->DoLink(hidden));
    EXPECT_EQ(stamp->LinkedObj(), hidden);
}

TEST_F(StampButtonTest, TheRecordKeepsTheBareNameAndNeverTheHiddenAction)
{
    TSoundButton *b = soundButton();
    const QByteArray record = recordOf(*b);

    // The option field is the bare name; the child list holds the picture only.
    TMetaStream name;
    name.writeString(QStringLiteral("chime.wav"));
    EXPECT_TRUE(ownRecord(record).endsWith(name.data()));
    TMetaStream rest(record.mid(ownRecord(record).size()));
    EXPECT_EQ(rest.readInt32(), 1);

    TSoundButton *back = reread(record);
    EXPECT_EQ(back->FileName(), QStringLiteral("chime.wav"));
    EXPECT_EQ(back->Count(), 1);
    ASSERT_NE(hiddenOf(*back), nullptr);
    EXPECT_EQ(hiddenOf(*back), back->Action());
    EXPECT_EQ(back->Points(), b->Points());
    EXPECT_EQ(recordOf(*back), record);
    // Resolving the page's links leaves the picture with its hidden action.
    page()->UpdateLink(page());
    EXPECT_EQ(hiddenOf(*back), back->Action());
    EXPECT_TRUE(inSet(back->Stamp()->Param.ActType, atAction));

    // A button of an older file, whose kinds lack awSound, gains it.
    b->Param.ActType = exclude(b->Param.ActType, awSound);
    TSoundButton *old = reread(recordOf(*b));
    EXPECT_TRUE(inSet(old->Param.ActType, awSound));
    EXPECT_EQ(old->FileName(), QStringLiteral("chime.wav"));
}

TEST_F(StampButtonTest, InALessonAClickOnThePicturePlaysTheFile)
{
    const QByteArray record = recordOf(*soundButton());
    page()->Objs().Clear();

    // The lesson reads the book afresh, its objects made for the lesson.
    lessonMode();
    TSoundButton *b = reread(record);
    const TRealPoint centre = b->Stamp()->BCenter();
    ASSERT_EQ(page()->Search(centre, k_Visible), b);
    EXPECT_EQ(page()->Search({centre.rx + 40, centre.ry}, k_Visible), nullptr);

    ASSERT_NE(b->Ex(), nullptr);
    EXPECT_TRUE(b->Ex()->ExecRoot(centre));
    EXPECT_EQ(fake->Played, QStringList{inTemp(QStringLiteral("chime.wav"))});

    // The walk ends at the hidden action.
    auto start = MakeObj<TNullObj>(info(), centre);
    TCircuit circuit;
    circuit.Objs.push_back(start.get());
    EXPECT_TRUE(b->Ex()->Exec(circuit, nullptr));
    EXPECT_TRUE(circuit.Objs.empty());
    EXPECT_EQ(fake->Played.size(), 2);
}

TEST_F(StampButtonTest, AnActionReachingTheButtonMovesOrHidesItAndPlaysNothing)
{
    lessonMode();
    TSoundButton *b = soundButton();
    const TGrabRect before = b->Points();
    auto a = MakeObj<TFor_Action>(info());
    a->ActParam.ExeType = TExeType((1u << exMove) | (1u << exHide));
    a->ActParam.MovePosX = 10;
    a->SetLinkedObj(b);
    TFor_Action *action = static_cast<TFor_Action *>(page()->AddObj(std::move(a)));

    EXPECT_TRUE(action->Ex()->ExecRoot({0, 0}));
    EXPECT_TRUE(fake->Played.isEmpty());
    EXPECT_FALSE(b->Stamp()->GetVisible());
    EXPECT_FALSE(b->GetVisible());
    ASSERT_EQ(b->Points().size(), before.size());
    EXPECT_DOUBLE_EQ(b->Points()[0].rx, before[0].rx + 10);
    EXPECT_EQ(b->Points(), b->Stamp()->Points());
    EXPECT_EQ(b->BoundsRect(), b->Stamp()->BoundsRect());

    // Shown again, the button shows its picture.
    b->SetVisible(true);
    EXPECT_TRUE(b->Stamp()->GetVisible());
}

TEST_F(StampButtonTest, TheButtonMovesAndResizesWithItsPicture)
{
    TSoundButton *b = soundButton();
    TActionStamp *stamp = b->Stamp();

    b->Move({100, 80});
    EXPECT_EQ(stamp->Points(), TPictureFrame::FrameOf(QRect(100, 80, 32, 32)));
    EXPECT_EQ(b->Points(), stamp->Points());
    EXPECT_EQ(b->BoundsRect(), stamp->BoundsRect());

    // Handles dragged in authoring come back through the button's maker.
    const TGrabRect grown = TPictureFrame::FrameOf(QRect(100, 80, 64, 64));
    b->Maker()->ReMake(&grown);
    EXPECT_EQ(stamp->Points(), grown);
    EXPECT_EQ(b->Points(), grown);
    EXPECT_EQ(b->BoundsRect(), stamp->BoundsRect());
    EXPECT_EQ(b->BCenter(), stamp->BCenter());

    // It is drawn where its picture is, and only while that is shown.
    auto inked = [&] {
        QImage image(240, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas(painter);
        b->Paint(canvas);
        painter.end();
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ++(QRect(98, 78, 68, 68).contains(x, y) ? inside : outside);
        return std::pair{inside, outside};
    };
    const auto [inside, outside] = inked();
    EXPECT_GT(inside, 64 * 64 / 2);
    EXPECT_EQ(outside, 0);
    stamp->SetVisible(false);
    EXPECT_FALSE(b->GetVisible());
    EXPECT_EQ(inked().first, 0);
}

} // namespace
} // namespace mirtas::test
