/*
 * Tests TBuiltInDefaults, which reads a sectioned key=value text in code page 932 with CRLF line
 * ends, either from a linked resource or from given bytes. From it the class derives the grade,
 * subject, book extensions, product folder and titles. Missing or unusable values fall back to
 * fixed defaults. fromText encodes test text to CP932 first, so test input is decoded the same way
 * as the resource.
 */
#include "platform/BuiltInDefaults.h"
#include "platform/Cp932.h"

#include <QFile>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace mirtas;
using namespace Qt::StringLiterals;

namespace {
TBuiltInDefaults fromText(const QString &text) { return TBuiltInDefaults::fromBytes(cp932::encode(text)); }
} // namespace

TEST(BuiltInDefaults, ResourceValues)
{
    // Failing to open kResourcePath means the resource is not linked into the test binary.
    QFile f(QString::fromLatin1(TBuiltInDefaults::kResourcePath));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "resource not linked";
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\r\n"));
    // hasError only reports something after the decoder has run over the bytes, so the decoded
    // value itself is not used.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes); // decoding happens on conversion
    EXPECT_TRUE(utf8.hasError()) << "the built-in text is code page 932";

    const TBuiltInDefaults d = TBuiltInDefaults::fromResource();
    EXPECT_EQ(d.grade(), 0);
    EXPECT_EQ(d.subject(), u"小学校算数"_s);
    EXPECT_EQ(d.bookExtensions(), QStringList({u".kvm"_s, u".kvm2"_s}));
    EXPECT_EQ(d.defaultSaveExtension(), u".kvm2"_s);
    EXPECT_EQ(d.tabletExtension(), u".kvm3"_s);
    EXPECT_EQ(d.productFolder(), u"ミルタス算数"_s);
    EXPECT_EQ(d.applicationTitle(), u"ミルタス 小学校算数"_s);
    EXPECT_EQ(d.openDialogTitle(), u"ミルタス"_s);
    EXPECT_EQ(d.saveTitle(), u"小学校算数"_s);
}

// Grade 1 selects entries by position from 0. The subject is the second value under the subject
// section. The default save extension is the value at position 1 under the extension section,
// which is ".kvmc" here, whatever its key. The application title joins the title and the subject
// with a space. All extension values, in order, form bookExtensions.
TEST(BuiltInDefaults, GradeSelectsSubjectAndSaveExtension)
{
    const TBuiltInDefaults d = fromText(u"[プログラム]\r\nタイトル=ミルタス\r\n学年=1\r\n*版=2\r\n"
                                        "[教科]\r\n算数=小学校算数\r\n数学=中学校数学\r\n"
                                        "[拡張子]\r\n共通1=.kvm\r\n中学=.kvmc\r\n共通2=.kvm2\r\n"_s);
    EXPECT_EQ(d.grade(), 1);
    EXPECT_EQ(d.subject(), u"中学校数学"_s);
    EXPECT_EQ(d.applicationTitle(), u"ミルタス 中学校数学"_s);
    EXPECT_EQ(d.defaultSaveExtension(), u".kvmc"_s); // position 1 of the list, not "共通2"
    EXPECT_EQ(d.bookExtensions(), QStringList({u".kvm"_s, u".kvmc"_s, u".kvm2"_s}));
    EXPECT_EQ(d.saveTitle(), u"中学校数学"_s); // no "Saveタイトル1": the subject

    // A grade beyond the subjects is taken as 0.
    const TBuiltInDefaults wild = fromText(u"[プログラム]\r\n学年=7\r\n[教科]\r\n算数=小学校算数\r\n"_s);
    EXPECT_EQ(wild.grade(), 0);
    EXPECT_EQ(wild.subject(), u"小学校算数"_s);
}

TEST(BuiltInDefaults, MissingValuesFallBack)
{
    // With no text at all, grade is 0, the subject is empty, and titles, folder and extensions
    // take their fixed defaults.
    const TBuiltInDefaults empty;
    EXPECT_EQ(empty.grade(), 0);
    EXPECT_EQ(empty.subject(), QString());
    EXPECT_EQ(empty.applicationTitle(), u"ミルタス"_s);
    EXPECT_EQ(empty.openDialogTitle(), u"ミルタス"_s);
    EXPECT_EQ(empty.productFolder(), u"ミルタス算数"_s);
    EXPECT_EQ(empty.bookExtensions(), QStringList({u".kvm"_s, u".kvm2"_s}));
    EXPECT_EQ(empty.defaultSaveExtension(), u".kvm2"_s);
    EXPECT_EQ(empty.tabletExtension(), u".kvm3"_s);

    // Neither a top folder starting with a backslash nor ".." is used as given; both give the
    // default folder name.
    EXPECT_EQ(fromText(u"[ホルダー]\r\nトップ=\\ミルタス算数\r\n"_s).productFolder(), u"ミルタス算数"_s);
    EXPECT_EQ(fromText(u"[ホルダー]\r\nトップ=..\r\n"_s).productFolder(), u"ミルタス算数"_s);
}
