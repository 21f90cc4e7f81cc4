/*
 * Tests TIniFile, which parses INI bytes in CP932, UTF-8 with or without BOM, or UTF-16 with BOM
 * into sections and keys that are read case-insensitively. kText pins down the line rules: comment
 * lines are skipped, and a key before any section belongs to none. Keys and values are trimmed,
 * and quotes are stripped. Only the first '=' splits a line, and the first of a repeated key or
 * section wins. Further tests cover integer parsing with a fallback, rejection of binary or
 * unreadable input, and cutting a file larger than kMaxBytes at a line boundary.
 */
#include "platform/Cp932.h"
#include "platform/Ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirtas;
using namespace Qt::StringLiterals;

namespace {

// Encodes test text to CP932 bytes, the default encoding the parser must handle without a
// byte-order mark.
QByteArray sjis(const QString &text) { return cp932::encode(text); }

// Lines end in CRLF, and several of them break a rule on purpose.
const QString kText = QStringLiteral(
    "; comment line\r\n"
    "orphan=before any section\r\n"
    "[スタイル]\r\n"
    "  ウィンド幅 =  1024  \r\n"
    "ウィンド幅=1\r\n"
    "no equals sign\r\n"
    "=empty key\r\n"
    "  ; indented comment=1\r\n"
    "名前=\"ＭＳ ゴシック\"\r\n"
    "式=a=b\r\n"
    "空=\r\n"
    "[Second]\r\n"
    "Key=v\r\n"
    "[スタイル]\r\n"
    "ウィンド高=700\r\n");

} // namespace

TEST(Ini, ParsesCp932InOrderFirstWins)
{
    // Sections appear in order of first appearance; the second [スタイル] does not add a second entry.
    const TIniFile ini = TIniFile::parse(sjis(kText));
    EXPECT_EQ(ini.sections(), QStringList({u"スタイル"_s, u"Second"_s}));
    // Keys come in file order. Lines without '=', with an empty key, or starting with ';' after
    // indentation are skipped, and ウィンド幅 is listed once.
    EXPECT_EQ(ini.readSection(u"スタイル"_s), QStringList({u"ウィンド幅"_s, u"名前"_s, u"式"_s, u"空"_s}));
    // The spaces around "1024" are trimmed, and the first ウィンド幅 wins over the later "1".
    EXPECT_EQ(ini.readString(u"スタイル"_s, u"ウィンド幅"_s), u"1024"_s);
    EXPECT_EQ(ini.readInteger(u"スタイル"_s, u"ウィンド幅"_s, 0), 1024);
    EXPECT_EQ(ini.readString(u"スタイル"_s, u"名前"_s), u"ＭＳ ゴシック"_s);
    EXPECT_EQ(ini.readString(u"スタイル"_s, u"式"_s), u"a=b"_s);
    // A key with an empty value exists and reads as empty, not as the default.
    EXPECT_TRUE(ini.valueExists(u"スタイル"_s, u"空"_s));
    EXPECT_EQ(ini.readString(u"スタイル"_s, u"空"_s, u"def"_s), QString(""));
    // The repeated section is ignored as a whole.
    EXPECT_FALSE(ini.valueExists(u"スタイル"_s, u"ウィンド高"_s));
    EXPECT_EQ(ini.readInteger(u"スタイル"_s, u"ウィンド高"_s, 600), 600);
    // Names match without regard to case.
    EXPECT_TRUE(ini.sectionExists(u"SECOND"_s));
    EXPECT_EQ(ini.readString(u"second"_s, u"KEY"_s), u"v"_s);
    EXPECT_FALSE(ini.sectionExists(u"orphan"_s));
    EXPECT_EQ(ini.readString(u"なし"_s, u"Key"_s, u"d"_s), u"d"_s);
    EXPECT_EQ(ini.readSectionValues(u"Second"_s), QList<TIniEntry>({{u"Key"_s, u"v"_s}}));
}

TEST(Ini, DetectsEncoding)
{
    const QString text = u"[教科]\n算数=小学校算数\n"_s;
    const QByteArray utf16 = QByteArray("\xFF\xFE")
        + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // The same text in four encodings. Plain CP932 and plain UTF-8 carry no mark, so the parser
    // has to tell them apart by their bytes.
    const QByteArray forms[] = {sjis(text), text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), utf16};
    for (const QByteArray &bytes : forms)
        EXPECT_EQ(TIniFile::parse(bytes).readString(u"教科"_s, u"算数"_s), u"小学校算数"_s) << bytes.toHex().toStdString();
}

TEST(Ini, ReadIntegerFallsBack)
{
    struct Case { const char *value; int want; };
    // Decimal, "$" hex and "0x" hex are accepted, down to the lowest 32-bit value. An empty value,
    // trailing junk, or anything beyond 32 bits, such as 2147483648, gives the default.
    const Case cases[] = {
        {"12", 12}, {"-5", -5}, {"$1F", 31}, {"0x1f", 31}, {"-2147483648", -2147483647 - 1},
        {"", 99}, {"abc", 99}, {"12abc", 99}, {"1000000000000", 99}, {"2147483648", 99},
    };
    for (const auto &c : cases) {
        const TIniFile ini = TIniFile::parse(QByteArray("[s]\nk=") + c.value + "\n");
        EXPECT_EQ(ini.readInteger(u"s"_s, u"k"_s, 99), c.want) << c.value;
    }
}

TEST(Ini, GarbageAndMissingFilesGiveEmpty)
{
    QByteArray garbage;
    // A repeating spread of byte values that includes NUL.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919 + 13) & 0xFF));
    // Any NUL byte makes the whole input parse as empty.
    EXPECT_TRUE(TIniFile::parse(garbage).isEmpty()); // holds NUL bytes
    garbage.replace('\0', '[');
    const TIniFile odd = TIniFile::parse(garbage); // no NUL: parsed, whatever it makes of it
    EXPECT_EQ(odd.readInteger(u"スタイル"_s, u"ウィンド幅"_s, 800), 800);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file, a folder, an empty path and a device that yields only NUL bytes all give an
    // empty result and no error.
    EXPECT_TRUE(TIniFile::load(dir.filePath("absent.ini")).isEmpty());
    EXPECT_TRUE(TIniFile::load(dir.path()).isEmpty()); // a folder
    EXPECT_TRUE(TIniFile::load(QString()).isEmpty());
    EXPECT_TRUE(TIniFile::load(u"/dev/zero"_s).isEmpty());
}

TEST(Ini, LargeFileIsCutAtLastLineInsideLimit)
{
    QByteArray bytes = "[s]\r\na=1\r\n";
    const QByteArray filler = "; " + QByteArray(98, 'x') + "\r\n";
    // Comment lines of 102 bytes fill the file until the next 13-byte line has to cross kMaxBytes.
    while (bytes.size() + filler.size() < TIniFile::kMaxBytes - 4)
        bytes += filler;
    bytes += "c=123456789\r\n"; // straddles the limit
    bytes += "d=2\r\n";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("big.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    // Only complete lines inside the limit are read, so c is dropped entirely and never read as a
    // shorter number; d lies beyond the limit and is gone too.
    const TIniFile ini = TIniFile::load(f.fileName());
    EXPECT_EQ(ini.readInteger(u"s"_s, u"a"_s, 0), 1);
    EXPECT_FALSE(ini.valueExists(u"s"_s, u"c"_s)); // no half value
    EXPECT_FALSE(ini.valueExists(u"s"_s, u"d"_s));
}
