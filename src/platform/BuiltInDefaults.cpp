/*
 * Builds the program-wide defaults from a parsed ini, reading each value from its section and key
 * and falling back to fixed values when the text lacks it. The grade is read first: it picks which
 * 教科 key gives the subject and can replace the common save extension with one of the book
 * extensions.
 */
#include "platform/BuiltInDefaults.h"

#include "platform/NamePolicy.h"

namespace mirtas {
namespace {

// Used only when the built-in text lacks the value, so that a damaged text
// never leaves the program without book extensions or a product folder.
constexpr QStringView kFallbackExtensions[] = {u".kvm", u".kvm2"};
constexpr QStringView kFallbackSaveExtension = u".kvm2";
constexpr QStringView kFallbackTabletExtension = u".kvm3";
constexpr QStringView kFallbackProductFolder = u"ミルタス算数";
constexpr QStringView kFallbackTitle = u"ミルタス";

// Only an empty string counts as missing, so a value made of blanks is kept as it stands.
QString nonEmptyOr(const QString &value, QStringView def) { return value.isEmpty() ? def.toString() : value; }

} // namespace

TBuiltInDefaults::TBuiltInDefaults(const TIniFile &ini)
{
    // The keys of 教科 in order; the grade is an index into them.
    const QStringList subjects = ini.readSection(QStringLiteral("教科"));
    FGrade = ini.readInteger(QStringLiteral("プログラム"), QStringLiteral("学年"), 0);
    // The upper bound is at least 1, so grade 0 stays allowed when 教科 has no keys. With three
    // keys, grades 0 to 2 are kept and 3 or -1 resets to 0.
    if (FGrade < 0 || FGrade >= qMax<qsizetype>(subjects.size(), 1))
        FGrade = 0;
    // subjects[FGrade] is read only when there is a key, and the check above keeps FGrade inside
    // the list.
    if (!subjects.isEmpty())
        FSubject = ini.readString(QStringLiteral("教科"), subjects[FGrade]);

    // Empty values are dropped, so a section holding only empty values falls through to the fixed
    // list below.
    for (const TIniEntry &e : ini.readSectionValues(QStringLiteral("拡張子"))) {
        if (!e.value.isEmpty())
            FBookExtensions << e.value;
    }
    if (FBookExtensions.isEmpty()) {
        for (QStringView e : kFallbackExtensions)
            FBookExtensions << e.toString();
    }

    FSaveExtension = nonEmptyOr(ini.readString(QStringLiteral("拡張子"), QStringLiteral("共通2")),
                                kFallbackSaveExtension);
    // Grade 0 keeps the 共通2 value. With .kvm, .kvm2 and .kvm3 listed, grade 2 gives .kvm3; a grade
    // past the end of the list also keeps 共通2.
    if (FGrade != 0 && FGrade < FBookExtensions.size())
        FSaveExtension = FBookExtensions[FGrade];
    FTabletExtension = nonEmptyOr(ini.readString(QStringLiteral("専用拡張子"), QStringLiteral("iPad用")),
                                  kFallbackTabletExtension);

    // When bareFileName returns no value, the fixed folder name is used.
    FProductFolder = bareFileName(ini.readString(QStringLiteral("ホルダー"), QStringLiteral("トップ")))
                         .value_or(kFallbackProductFolder.toString());

    const QString title = nonEmptyOr(ini.readString(QStringLiteral("プログラム"), QStringLiteral("タイトル")),
                                     kFallbackTitle);
    // The subject is appended only when present, so an empty subject leaves no trailing blank.
    FApplicationTitle = FSubject.isEmpty() ? title : title + u' ' + FSubject;
    FOpenDialogTitle = nonEmptyOr(ini.readString(QStringLiteral("ダイヤログ"), QStringLiteral("OPENタイトル1")),
                                  kFallbackTitle);
    // The fallback is the subject itself, which may be empty, so saveTitle can be "".
    FSaveTitle = nonEmptyOr(ini.readString(QStringLiteral("ダイヤログ"), QStringLiteral("Saveタイトル1")), FSubject);
}

TBuiltInDefaults TBuiltInDefaults::fromResource()
{
    return TBuiltInDefaults(TIniFile::load(QString::fromLatin1(kResourcePath)));
}

} // namespace mirtas
