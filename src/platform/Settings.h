#pragma once
// The settings file (the program path with ".ini", never written by us) read
// key by key, each with its default. A value that is malformed, empty or out
// of its sensible range takes its default as well, so that a damaged settings
// file can never stop the program from starting.
#include "platform/BuiltInDefaults.h"
#include "platform/Color.h"
#include "platform/Ini.h"

namespace mirtas {

// Vertical placement of new labels and text boxes ("縦位置").
enum class TVertPlacement { vpCenter, vpTop };

class TSettings {
public:
    explicit TSettings(TIniFile ini = TIniFile(), TBuiltInDefaults defaults = TBuiltInDefaults());
    static TSettings load(const QString &iniPath, const TBuiltInDefaults &defaults)
    {
        return TSettings(TIniFile::load(iniPath), defaults);
    }

    // "スタイル": page size of new books (1..5000 pixels) and the window colour.
    int windowWidth() const;
    int windowHeight() const;
    // "ウィンド色" as the lesson builder and the authoring builder read it; they
    // differ only in the default. The authoring builder reads last, so the
    // program's window colour is authorWindowColor().
    TColor lessonWindowColor() const;
    TColor authorWindowColor() const;

    // "初期値": line width (1..100), line and face colour of new figures.
    int lineWidth() const;
    TColor lineColor() const;
    TColor faceColor() const;

    // "データー": the save dialog's title and the extension of saved books.
    QString saveTitle() const;
    QString saveExtension() const;

    // "ホルダー"/"Temp": the temporary-file folder name; "NO" switches
    // temporary files off.
    QString tempFolder() const;
    bool tempFolderEnabled() const;

    // "ラベル" and "文字編集": defaults of new labels and text boxes.
    QString labelFontName() const;
    int labelFontSize() const;
    TVertPlacement labelPlacement() const;
    QString textFontName() const;
    int textFontSize() const;
    TVertPlacement textPlacement() const;
    // "文字入力"/"優先数字フォント" = "算数フォント": typed digits prefer the math font.
    bool preferMathFont() const;
    // "フォント"/"数字・記号": face name of the math font.
    QString mathFontName() const;

    const TIniFile &ini() const { return FIni; }
    const TBuiltInDefaults &builtIn() const { return FDefaults; }

private:
    QString text(const char16_t *section, const char16_t *key, const QString &def) const;
    int integer(const char16_t *section, const char16_t *key, int def, int lo, int hi) const;
    TColor color(const char16_t *section, const char16_t *key, TColor def, bool allowNone) const;
    TVertPlacement placement(const char16_t *section) const;

    TIniFile FIni;
    TBuiltInDefaults FDefaults;
};

} // namespace mirtas
