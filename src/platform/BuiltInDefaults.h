#pragma once
// The program-wide defaults carried inside the program (":/DEFAULT.ini", an
// ini text in code page 932): subject, book extensions, product folder,
// titles. Values missing from the text take the defaults noted below.
#include "platform/Ini.h"

#include <QString>
#include <QStringList>

namespace mirtas {

class TBuiltInDefaults {
public:
    static constexpr const char *kResourcePath = ":/DEFAULT.ini";

    // From an ini; an empty ini gives every fallback.
    explicit TBuiltInDefaults(const TIniFile &ini = TIniFile());
    static TBuiltInDefaults fromResource();
    static TBuiltInDefaults fromBytes(QByteArrayView bytes) { return TBuiltInDefaults(TIniFile::parse(bytes)); }

    // "プログラム"/"学年", 0 when absent, negative or beyond the "教科" keys.
    int grade() const { return FGrade; }
    // The value of the grade-th key of "教科" ("小学校算数"); "" when there is none.
    QString subject() const { return FSubject; }
    // Every value of "拡張子" in order (".kvm", ".kvm2"); never empty.
    QStringList bookExtensions() const { return FBookExtensions; }
    // "拡張子"/"共通2" (".kvm2"), or the grade-th extension when grade is not 0.
    QString defaultSaveExtension() const { return FSaveExtension; }
    // "専用拡張子"/"iPad用" (".kvm3").
    QString tabletExtension() const { return FTabletExtension; }
    // "ホルダー"/"トップ" reduced to a bare folder name ("ミルタス算数").
    QString productFolder() const { return FProductFolder; }
    // "プログラム"/"タイトル" (default "ミルタス"), a blank and the subject.
    QString applicationTitle() const { return FApplicationTitle; }
    // "ダイヤログ"/"OPENタイトル1" (default "ミルタス").
    QString openDialogTitle() const { return FOpenDialogTitle; }
    // "ダイヤログ"/"Saveタイトル1" (default: the subject).
    QString saveTitle() const { return FSaveTitle; }

private:
    int FGrade = 0;
    QString FSubject;
    QStringList FBookExtensions;
    QString FSaveExtension;
    QString FTabletExtension;
    QString FProductFolder;
    QString FApplicationTitle;
    QString FOpenDialogTitle;
    QString FSaveTitle;
};

} // namespace mirtas
