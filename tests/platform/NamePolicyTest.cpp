/*
 * Tests three name rules over file names: reducing a name to its last path component with
 * bareFileName, matching its extension against a list with hasAllowedExtension, and finding it
 * within one folder with findCaseInsensitive. The first two work on strings alone. The third runs
 * against a real temporary folder that the test fills with files, a subfolder and a symbolic link.
 */
#include "platform/NamePolicy.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirtas;
using namespace Qt::StringLiterals;

TEST(NamePolicy, BareFileName)
{
    // A want of nullopt means the name is refused outright rather than reduced.
    struct Case { QString name; std::optional<QString> want; };
    // Both slash kinds count as separators, so "C:\a/mixed\音.wav" keeps only "音.wav". Refusals
    // cover names with no final component ("", ".", "..", "a\..", "dir/"), a NUL or tab, any colon
    // left in the final part ("C:", "C:x.wav", "x.wav:stream"), '?', and a length of 256. A length
    // of 255 is still accepted.
    const Case cases[] = {
        {u"ok.wav"_s, u"ok.wav"_s},
        {u"../x.wav"_s, u"x.wav"_s},
        {u"/tmp/x.wav"_s, u"x.wav"_s},
        {u"..\\x.wav"_s, u"x.wav"_s},
        {u"C:\\a\\b.WAV"_s, u"b.WAV"_s},
        {u"C:\\a/mixed\\音.wav"_s, u"音.wav"_s},
        {u""_s, std::nullopt},
        {u"."_s, std::nullopt},
        {u".."_s, std::nullopt},
        {u"a\\.."_s, std::nullopt},
        {u"dir/"_s, std::nullopt},
        {QString::fromUtf16(u"a\0b", 3), std::nullopt},
        {u"a\tb.wav"_s, std::nullopt},
        {u"C:"_s, std::nullopt},
        {u"C:x.wav"_s, std::nullopt},
        {u"x.wav:stream"_s, std::nullopt},
        {u"what?.wav"_s, std::nullopt},
        {QString(256, u'a'), std::nullopt},
        {QString(255, u'a'), QString(255, u'a')},
    };
    // The name is streamed after the check so a failure shows which case it was.
    for (const auto &c : cases)
        EXPECT_EQ(bareFileName(c.name), c.want) << c.name.toStdString();
}

TEST(NamePolicy, AllowedExtension)
{
    // Entries mix dotted upper-case forms with an undotted one. All three of the following matches
    // show that case and the leading dot do not matter.
    const QStringList sounds{u".WAV"_s, u".MP3"_s, u"wma"_s};
    EXPECT_TRUE(hasAllowedExtension(u"b.wav"_s, sounds));
    EXPECT_TRUE(hasAllowedExtension(u"B.Mp3"_s, sounds));
    EXPECT_TRUE(hasAllowedExtension(u"x.WMA"_s, sounds));
    // Only the last extension counts, so ".exe" decides.
    EXPECT_FALSE(hasAllowedExtension(u"b.wav.exe"_s, sounds));
    // A bare name equal to an extension has no extension at all.
    EXPECT_FALSE(hasAllowedExtension(u"wav"_s, sounds));
    // A name ending in a dot has an empty extension, which matches neither "." nor "".
    EXPECT_FALSE(hasAllowedExtension(u"b."_s, {u"."_s, u""_s}));
}

TEST(NamePolicy, FindsCaseInsensitivelyInsideFolderOnly)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir top(root.path());
    ASSERT_TRUE(top.mkpath(u"media/sub"_s));
    const auto touch = [](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // This file sits outside the searched folder and is the target of the link below.
    touch(top.filePath(u"secret.wav"_s));
    touch(top.filePath(u"media/Sound.WAV"_s));
    touch(top.filePath(u"media/A.wav"_s));
    touch(top.filePath(u"media/a.wav"_s));
    ASSERT_TRUE(QFile::link(top.filePath(u"secret.wav"_s), top.filePath(u"media/link.wav"_s)));
    const QDir media(top.filePath(u"media"_s));

    EXPECT_EQ(findCaseInsensitive(media, u"sound.wav"_s), media.filePath(u"Sound.WAV"_s));
    EXPECT_EQ(findCaseInsensitive(media, u"Sound.WAV"_s), media.filePath(u"Sound.WAV"_s));
    EXPECT_EQ(findCaseInsensitive(media, u"a.wav"_s), media.filePath(u"a.wav"_s)); // exact first
    EXPECT_EQ(findCaseInsensitive(media, u"A.wav"_s), media.filePath(u"A.wav"_s));
    // Refused: climbing out with either separator, a link even when named with another case, a
    // subdirectory, an absent name, an empty name and "..". Each gives an empty string.
    for (const QString &refused : {u"../secret.wav"_s, u"..\\secret.wav"_s, u"link.wav"_s, u"LINK.WAV"_s,
                                   u"sub"_s, u"missing.wav"_s, u""_s, u".."_s})
        EXPECT_EQ(findCaseInsensitive(media, refused), QString()) << refused.toStdString();
    // A folder that does not exist gives an empty result instead of an error.
    EXPECT_EQ(findCaseInsensitive(QDir(top.filePath(u"absent"_s)), u"x.wav"_s), QString());
}
