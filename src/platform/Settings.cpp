/*
 * Settings come from the ini by section and key through text(), which treats an empty value as a
 * missing one. integer(), color() and placement() parse that text and return the caller's default
 * when parsing fails or the value falls outside the given range. Each public getter is one such
 * call with its own section, key, default and bounds, and it reads the ini again on every call.
 * The save title and extension fall back to the built-in defaults object instead of a literal.
 */
#include "platform/Settings.h"

#include "platform/NumberText.h"

#include <algorithm>

namespace mirtas {
namespace {

constexpr int kMaxPageSide = 5000;
constexpr int kMaxLineWidth = 100;
constexpr int kMaxFontSize = 1000;

constexpr QStringView kDefaultFontName = u"ＭＳ ゴシック";

// ".kvm2": a dot and a few letters or digits, nothing that could act as a path.
bool isPlainExtension(const QString &ext)
{
    // Examples: ".kvm2" passes (5 characters, all letters or digits after the dot). "." fails the
    // size test, and ".a/b" fails because '/' is neither a letter nor a digit. The upper bound
    // allows a dot plus at most 16 characters.
    return ext.size() >= 2 && ext.size() <= 17 && ext.front() == u'.'
        && std::all_of(ext.begin() + 1, ext.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

TSettings::TSettings(TIniFile ini, TBuiltInDefaults defaults) : FIni(std::move(ini)), FDefaults(std::move(defaults)) {}

QString TSettings::text(const char16_t *section, const char16_t *key, const QString &def) const
{
    const QString v = FIni.readString(QString::fromUtf16(section), QString::fromUtf16(key));
    // A missing key and an empty value both give def, so the ini cannot set any of these settings
    // to empty text.
    return v.isEmpty() ? def : v;
}

int TSettings::integer(const char16_t *section, const char16_t *key, int def, int lo, int hi) const
{
    const std::optional<std::int32_t> v = parseInteger(text(section, key, QString()));
    // A value that does not parse, or parses outside lo..hi, gives def. For example, a parsed 6000
    // for ウィンド幅 is above kMaxPageSide and yields 800.
    return v && *v >= lo && *v <= hi ? *v : def;
}

TColor TSettings::color(const char16_t *section, const char16_t *key, TColor def, bool allowNone) const
{
    const std::optional<TColor> c = colorFromText(text(section, key, QString()));
    // Only a colour isRgbColor accepts, or clNone when allowNone is set, is kept. The window
    // colours pass false, so clNone there falls back to the default.
    return c && (isRgbColor(*c) || (allowNone && *c == clNone)) ? *c : def;
}

TVertPlacement TSettings::placement(const char16_t *section) const
{
    // Only the exact text 上詰め selects vpTop; any other value, including a missing key, gives
    // vpCenter.
    return text(section, u"縦位置", QString()) == u"上詰め" ? TVertPlacement::vpTop : TVertPlacement::vpCenter;
}

int TSettings::windowWidth() const { return integer(u"スタイル", u"ウィンド幅", 800, 1, kMaxPageSide); }
int TSettings::windowHeight() const { return integer(u"スタイル", u"ウィンド高", 600, 1, kMaxPageSide); }
TColor TSettings::lessonWindowColor() const { return color(u"スタイル", u"ウィンド色", 13159887, false); }
// Reads the same key as lessonWindowColor; only the default differs.
TColor TSettings::authorWindowColor() const { return color(u"スタイル", u"ウィンド色", 14014425, false); }

int TSettings::lineWidth() const { return integer(u"初期値", u"線の幅", 1, 1, kMaxLineWidth); }
TColor TSettings::lineColor() const { return color(u"初期値", u"線の色", clBlack, true); }
TColor TSettings::faceColor() const { return color(u"初期値", u"面の色", clWhite, true); }

QString TSettings::saveTitle() const { return text(u"データー", u"タイトル", FDefaults.saveTitle()); }

QString TSettings::saveExtension() const
{
    const QString ext = text(u"データー", u"ファイル拡張子", QString());
    // An extension that fails isPlainExtension is replaced by the built-in extension, never by
    // empty text.
    return isPlainExtension(ext) ? ext : FDefaults.defaultSaveExtension();
}

QString TSettings::tempFolder() const { return text(u"ホルダー", u"Temp", QStringLiteral(".\\KV_Temp")); }
// "NO" in any letter case disables temporary files. A missing key yields the default folder, so
// they stay enabled.
bool TSettings::tempFolderEnabled() const { return tempFolder().compare(u"NO", Qt::CaseInsensitive) != 0; }

QString TSettings::labelFontName() const { return text(u"ラベル", u"フォント名", kDefaultFontName.toString()); }
int TSettings::labelFontSize() const { return integer(u"ラベル", u"フォントサイズ", 24, 1, kMaxFontSize); }
TVertPlacement TSettings::labelPlacement() const { return placement(u"ラベル"); }

QString TSettings::textFontName() const { return text(u"文字編集", u"フォント名", kDefaultFontName.toString()); }
int TSettings::textFontSize() const { return integer(u"文字編集", u"フォントサイズ", 24, 1, kMaxFontSize); }
TVertPlacement TSettings::textPlacement() const { return placement(u"文字編集"); }

bool TSettings::preferMathFont() const { return text(u"文字入力", u"優先数字フォント", QString()) == u"算数フォント"; }

QString TSettings::mathFontName() const { return text(u"フォント", u"数字・記号", QStringLiteral("ms mirtas2.0")); }

} // namespace mirtas
