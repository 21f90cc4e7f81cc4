#pragma once
// Read-only ini text, as the settings file and the built-in defaults are
// written: "[section]" lines, "key=value" lines, ';' comment lines. Sections
// and keys keep their order of appearance and match without regard to case;
// when a section or a key repeats, the first one wins and the later ones are
// ignored. Keys and values are trimmed, and a value wrapped in one pair of
// single or double quotes loses them.
//
// QSettings is not used: its ini dialect (escapes, '#' comments, "General"
// group, no key order) differs from the files this program reads.
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace mirtas {

struct TIniEntry {
    QString key;
    QString value;
    friend bool operator==(const TIniEntry &, const TIniEntry &) = default;
};

class TIniFile {
public:
    // Files larger than this are read only up to the last line break inside
    // the limit; a settings text is a few kilobytes.
    static constexpr qint64 kMaxBytes = 1 << 20;

    TIniFile() = default;
    // An absent or unreadable file gives an empty ini.
    static TIniFile load(const QString &path);
    // Text in UTF-8 (with or without BOM), UTF-16LE with BOM, else code page
    // 932. Bytes holding NUL that are not UTF-16 are taken as binary: empty ini.
    static TIniFile parse(QByteArrayView bytes);

    bool isEmpty() const { return FSections.isEmpty(); }
    QStringList sections() const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    // Decimal, "$hex" or "0xhex"; an empty, malformed or out-of-range text gives def.
    std::int32_t readInteger(const QString &section, const QString &key, std::int32_t def) const;
    // The keys of a section, in order.
    QStringList readSection(const QString &section) const;
    // The entries of a section, in order.
    QList<TIniEntry> readSectionValues(const QString &section) const;

private:
    struct TSection {
        QString name;
        QList<TIniEntry> entries;
        QHash<QString, qsizetype> index; // case-folded key -> entry
    };
    void parseText(QStringView text);
    const TSection *find(const QString &section) const;
    const TIniEntry *find(const QString &section, const QString &key) const;

    QList<TSection> FSections;
    QHash<QString, qsizetype> FIndex; // case-folded section name -> section
};

} // namespace mirtas
