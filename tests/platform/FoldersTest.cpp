/*
 * Tests for TFolders, which derives the program folder, the settings file and every shared-folder
 * path from a TFolderInputs record. Each test builds its inputs with the helper below, so only the
 * override or a temporary folder can exist on disk. The tests check how paths are composed and the
 * fallback order for the shared folder: override, then documents, then home. They also check that
 * ensureBookFolder builds the whole folder chain or fails without harm, and when checkSharedFolder
 * posts the missing-folder message through TScriptedMessages.
 */
#include "platform/Folders.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirtas;
using namespace Qt::StringLiterals;

namespace {

// The documents and home folders point nowhere, so the shared folder comes from the argument
// whenever it is non-empty; an empty argument leaves the override unset.
TFolderInputs inputs(const QString &shared)
{
    TFolderInputs in;
    in.executablePath = u"/opt/mirtas/bin/mirtas"_s;
    in.sharedDirOverride = shared;
    in.documentsDir = u"/nonexistent/Documents"_s;
    in.homeDir = u"/nonexistent/home"_s;
    return in;
}

} // namespace

TEST(Folders, ProgramAndSettingsFile)
{
    TFolderInputs in = inputs(QString());
    const TFolders plain(in);
    EXPECT_EQ(plain.programDir(), u"/opt/mirtas/bin"_s);
    EXPECT_EQ(plain.settingsFile(), u"/opt/mirtas/bin/mirtas.ini"_s);

    // The ".." is resolved, so the program folder is "/x", and the settings file takes the
    // executable's base name with ".ini".
    in.executablePath = u"/x/y/../mirtas.bin"_s;
    EXPECT_EQ(TFolders(in).settingsFile(), u"/x/mirtas.ini"_s);

    // An explicit ini override replaces the derived settings path.
    in.iniOverride = u"/etc/mirtas/school.ini"_s;
    EXPECT_EQ(TFolders(in).settingsFile(), u"/etc/mirtas/school.ini"_s);
}

TEST(Folders, SharedFolderSources)
{
    TFolderInputs in = inputs(u"/srv/shared/"_s);
    TFolders f(in);
    // The trailing slash of the override is dropped; an override counts as a system-provided
    // shared folder.
    EXPECT_EQ(f.sharedDocumentsDir(), u"/srv/shared"_s);
    EXPECT_TRUE(f.sharedDirFromSystem());
    EXPECT_EQ(f.topDir(), u"ミルタス算数"_s);
    EXPECT_EQ(f.topPath(), u"/srv/shared/ミルタス算数"_s);
    EXPECT_EQ(f.bookFolder(), u"/srv/shared/ミルタス算数/教材"_s);
    EXPECT_EQ(f.userOriginalDir(), u"ミルタス算数/ユーザーオリジナル"_s);
    EXPECT_EQ(f.sharedPath(f.stillDir()), u"/srv/shared/ミルタス算数/静止画"_s);
    EXPECT_EQ(f.sharedPath(f.soundDir()), u"/srv/shared/ミルタス算数/音"_s);

    f.setMirtasHolder(u"\\別の算数"_s); // the Windows form of the product folder text
    EXPECT_EQ(f.materialDir(), u"別の算数/教材"_s);
    // A holder of ".." does not take effect; the previously set holder stays in place.
    f.setMirtasHolder(u".."_s);
    EXPECT_EQ(f.topDir(), u"別の算数"_s);

    // With no override, the documents folder is used and still counts as coming from the system.
    in.sharedDirOverride.clear();
    EXPECT_EQ(TFolders(in).sharedDocumentsDir(), u"/nonexistent/Documents"_s);
    EXPECT_TRUE(TFolders(in).sharedDirFromSystem());
    // With documents empty too, home is used, and sharedDirFromSystem turns false.
    in.documentsDir.clear();
    EXPECT_EQ(TFolders(in).sharedDocumentsDir(), u"/nonexistent/home"_s);
    EXPECT_FALSE(TFolders(in).sharedDirFromSystem());
}

TEST(Folders, EnsureBookFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // "new/shared" does not exist yet, so ensureBookFolder has to create every level down to the
    // book folder.
    const TFolders f(inputs(root.filePath(u"new/shared"_s)));
    EXPECT_TRUE(f.ensureBookFolder());
    EXPECT_TRUE(QDir(f.bookFolder()).exists());
    EXPECT_TRUE(f.ensureBookFolder()); // already there

    // A shared "folder" that is a file: nothing can be made, nothing breaks.
    QFile blocker(root.filePath(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TFolderInputs in = inputs(QString());
    in.documentsDir.clear();
    // Home is a plain file, so no folder can be created beneath it.
    in.homeDir = blocker.fileName();
    TFolders blocked(in);
    EXPECT_FALSE(blocked.ensureBookFolder());
    TScriptedMessages msgs;
    EXPECT_FALSE(blocked.checkSharedFolder(msgs));
    EXPECT_EQ(msgs.texts(), QStringList{TFolders::missingFolderMessage(blocked.topPath())});
}

TEST(Folders, MissingFolderMessageRule)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // fromSystem chooses documents (true) or home (false) as the shared source. The message is
    // expected only for a home-based source, before startup has finished, with the top folder
    // missing.
    struct Case { bool fromSystem; bool startupFinished; bool exists; bool told; };
    const Case cases[] = {
        {false, false, false, true},
        {false, false, true, false},
        {false, true, false, false},
        {true, false, false, false},
        {true, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromSystem << c.startupFinished << c.exists);
        // Each case gets a fresh folder, so a mkpath from an earlier case cannot make a later one
        // look as if it exists.
        QTemporaryDir shared(root.filePath(u"s-XXXXXX"_s));
        TFolderInputs in = inputs(QString());
        if (c.fromSystem) {
            in.documentsDir = shared.path();
        } else {
            in.documentsDir.clear();
            in.homeDir = shared.path();
        }
        TFolders f(in);
        if (c.exists) {
            ASSERT_TRUE(QDir().mkpath(f.topPath()));
        }
        if (c.startupFinished)
            f.setStartupFinished();
        TScriptedMessages msgs;
        EXPECT_EQ(f.checkSharedFolder(msgs), c.exists);
        // The second call returns the same result but must not add a second message.
        EXPECT_EQ(f.checkSharedFolder(msgs), c.exists); // told at most once
        const QStringList want = c.told
            ? QStringList{u"共有フォルダー\""_s + shared.path() + u"/ミルタス算数\"が見つかりません。"_s}
            : QStringList();
        EXPECT_EQ(msgs.texts(), want);
    }
}
