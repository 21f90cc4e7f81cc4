/*
 * Tests TSettings, which reads a CP932-encoded INI file of Japanese sections and keys on top of
 * TBuiltInDefaults. Any value that is absent, unparsable or out of range falls back to its own
 * default alone.
 */
#include "platform/Cp932.h"
#include "platform/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirtas;
using namespace Qt::StringLiterals;

namespace {

// Builds settings from text as if it had been read from disk: it is encoded to CP932 first and
// then parsed.
TSettings settingsOf(const QString &text)
{
    return TSettings(TIniFile::parse(cp932::encode(text)), TBuiltInDefaults::fromResource());
}

// The full set of values expected when nothing in the file applies, taken from the built-in
// defaults resource.
void expectDefaults(const TSettings &s)
{
    EXPECT_EQ(s.windowWidth(), 800);
    EXPECT_EQ(s.windowHeight(), 600);
    EXPECT_EQ(s.lessonWindowColor(), 13159887);
    EXPECT_EQ(s.authorWindowColor(), 14014425);
    EXPECT_EQ(s.lineWidth(), 1);
    EXPECT_EQ(s.lineColor(), clBlack);
    EXPECT_EQ(s.faceColor(), clWhite);
    EXPECT_EQ(s.saveTitle(), u"小学校算数"_s);
    EXPECT_EQ(s.saveExtension(), u".kvm2"_s);
    EXPECT_EQ(s.tempFolder(), u".\\KV_Temp"_s);
    EXPECT_TRUE(s.tempFolderEnabled());
    EXPECT_EQ(s.labelFontName(), u"ＭＳ ゴシック"_s);
    EXPECT_EQ(s.labelFontSize(), 24);
    EXPECT_EQ(s.labelPlacement(), TVertPlacement::vpCenter);
    EXPECT_EQ(s.textFontName(), u"ＭＳ ゴシック"_s);
    EXPECT_EQ(s.textFontSize(), 24);
    EXPECT_EQ(s.textPlacement(), TVertPlacement::vpCenter);
    EXPECT_FALSE(s.preferMathFont());
    EXPECT_EQ(s.mathFontName(), u"ms mirtas2.0"_s);
}

} // namespace

TEST(Settings, AbsentFileGivesDefaults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file is not an error. It just yields the defaults.
    expectDefaults(TSettings::load(dir.filePath(u"absent.ini"_s), TBuiltInDefaults::fromResource()));

    QFile garbage(dir.filePath(u"garbage.ini"_s));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Bytes that are not a readable settings file also yield every default.
    garbage.write(QByteArray::fromHex("00ff10fe5b5d3d0a8e5a9094"));
    garbage.close();
    expectDefaults(TSettings::load(garbage.fileName(), TBuiltInDefaults::fromResource()));
}

TEST(Settings, ReadsEveryKeyFromCp932File)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(u"mirtas.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp932::encode(u"[スタイル]\r\nウィンド幅=1024\r\nウィンド高=768\r\nウィンド色=12345\r\n"
                          "[初期値]\r\n線の幅=3\r\n線の色=clRed\r\n面の色=$00FFFF\r\n"
                          "[データー]\r\nタイトル=算数の本\r\nファイル拡張子=.kvm\r\n"
                          "[ホルダー]\r\nTemp=NO\r\n"
                          "[ラベル]\r\nフォント名=IPAGothic\r\nフォントサイズ=18\r\n縦位置=上詰め\r\n"
                          "[文字入力]\r\n優先数字フォント=算数フォント\r\n"
                          "[文字編集]\r\nフォント名=IPAMincho\r\nフォントサイズ=32\r\n縦位置=下詰め\r\n"
                          "[フォント]\r\n数字・記号=Math Face\r\n"_s));
    f.close();

    const TSettings s = TSettings::load(f.fileName(), TBuiltInDefaults::fromResource());
    EXPECT_EQ(s.windowWidth(), 1024);
    EXPECT_EQ(s.windowHeight(), 768);
    EXPECT_EQ(s.lessonWindowColor(), 12345);
    // The single key ウィンド色 supplies both window colours.
    EXPECT_EQ(s.authorWindowColor(), 12345);
    EXPECT_EQ(s.lineWidth(), 3);
    EXPECT_EQ(s.lineColor(), clRed);
    // The $-prefixed hexadecimal form is read as a colour number, here equal to clYellow.
    EXPECT_EQ(s.faceColor(), clYellow);
    EXPECT_EQ(s.saveTitle(), u"算数の本"_s);
    EXPECT_EQ(s.saveExtension(), u".kvm"_s);
    EXPECT_FALSE(s.tempFolderEnabled());
    EXPECT_EQ(s.labelFontName(), u"IPAGothic"_s);
    EXPECT_EQ(s.labelFontSize(), 18);
    // 上詰め maps to vpTop. Under 文字編集, 下詰め still gives vpCenter.
    EXPECT_EQ(s.labelPlacement(), TVertPlacement::vpTop);
    EXPECT_TRUE(s.preferMathFont());
    EXPECT_EQ(s.textFontName(), u"IPAMincho"_s);
    EXPECT_EQ(s.textFontSize(), 32);
    EXPECT_EQ(s.textPlacement(), TVertPlacement::vpCenter); // anything but "上詰め"
    EXPECT_EQ(s.mathFontName(), u"Math Face"_s);
}

TEST(Settings, BadValuesTakeTheirDefaults)
{
    struct Case { const char16_t *section; const char16_t *key; const char16_t *value; };
    // Each case is a lone bad line, so a rejected value must leave every other setting at its
    // default too. Width 5001, line width 101, an extension without a leading dot or with a path
    // separator, and numbers past 32 bits are all refused.
    const Case cases[] = {
        {u"スタイル", u"ウィンド幅", u"abc"},
        {u"スタイル", u"ウィンド幅", u"0"},
        {u"スタイル", u"ウィンド幅", u"5001"},
        {u"スタイル", u"ウィンド幅", u"1000000000000"},
        {u"スタイル", u"ウィンド高", u"-600"},
        {u"スタイル", u"ウィンド高", u""},
        {u"スタイル", u"ウィンド色", u"clNone"},
        {u"スタイル", u"ウィンド色", u"-16777201"}, // a system colour
        {u"スタイル", u"ウィンド色", u"1000000000000"},
        {u"初期値", u"線の幅", u"0"},
        {u"初期値", u"線の幅", u"101"},
        {u"初期値", u"線の幅", u"1.5"},
        {u"初期値", u"線の色", u"clPink"},
        {u"初期値", u"線の色", u"$FF00000F"},
        {u"初期値", u"面の色", u"1000000000000"},
        {u"データー", u"タイトル", u""},
        {u"データー", u"ファイル拡張子", u"kvm2"},
        {u"データー", u"ファイル拡張子", u"../../x"},
        {u"データー", u"ファイル拡張子", u".k/v"},
        {u"ホルダー", u"Temp", u""},
        {u"ラベル", u"フォント名", u""},
        {u"ラベル", u"フォントサイズ", u"0"},
        {u"文字編集", u"フォントサイズ", u"1000000000000"},
        {u"フォント", u"数字・記号", u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString() + "=" + QString::fromUtf16(c.value).toStdString());
        // Wraps the one key in its section header with CRLF line ends.
        expectDefaults(settingsOf(u"["_s + QString::fromUtf16(c.section) + u"]\r\n"_s + QString::fromUtf16(c.key)
                                  + u"="_s + QString::fromUtf16(c.value) + u"\r\n"_s));
    }
}

TEST(Settings, SpecialValues)
{
    // Without "ウィンド色" the program's colour is the authoring builder's default.
    EXPECT_EQ(settingsOf(u"[スタイル]\r\nウィンド幅=900\r\n"_s).authorWindowColor(), 14014425);
    // clNone is a valid face colour even though it was refused as a window colour.
    EXPECT_EQ(settingsOf(u"[初期値]\r\n面の色=clNone\r\n"_s).faceColor(), clNone);
    EXPECT_EQ(settingsOf(u"[スタイル]\r\nウィンド色=clSilver\r\n"_s).authorWindowColor(), clSilver);
    // NO matches regardless of case. Any other value, such as a path, leaves the temp folder
    // enabled.
    EXPECT_FALSE(settingsOf(u"[ホルダー]\r\nTemp=no\r\n"_s).tempFolderEnabled());
    EXPECT_TRUE(settingsOf(u"[ホルダー]\r\nTemp=.\\Other\r\n"_s).tempFolderEnabled());
    // 5000 is the highest width accepted, and 1 is an accepted height.
    EXPECT_EQ(settingsOf(u"[スタイル]\r\nウィンド幅=5000\r\nウィンド高=1\r\n"_s).windowWidth(), 5000);

    // The save extension follows the built-in grade when the settings file is silent.
    const TBuiltInDefaults graded = TBuiltInDefaults::fromBytes(cp932::encode(
        u"[プログラム]\r\n学年=1\r\n[教科]\r\nA=a\r\nB=b\r\n[拡張子]\r\n甲=.kva\r\n乙=.kvb\r\n共通2=.kvm2\r\n"_s));
    // With 学年=1 the expected title and extension are the second entries of their lists, b and
    // .kvb.
    EXPECT_EQ(TSettings(TIniFile(), graded).saveExtension(), u".kvb"_s);
    EXPECT_EQ(TSettings(TIniFile(), graded).saveTitle(), u"b"_s);
}
