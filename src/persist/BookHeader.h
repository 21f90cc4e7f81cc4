#pragma once
// The start of a book file: the header text and the main index of section
// offsets that follows it.
#include <QString>
#include <array>
#include <cstdint>

namespace mirtas {

class TMetaStream;

namespace bookfile {

inline const QString kMagic = QStringLiteral("Mirtas");
// Our product name in the header. Readers find the version after the first
// " V ", so the name must never contain one.
inline const QString kProductName = QStringLiteral("ミルタス");
inline const QString kFormatVersion = QStringLiteral("2.01");
// The longest header the reader accepts.
constexpr qint64 kMaxHeaderBytes = 100000;
// Files of a version below this are of an older layout.
constexpr double kCurrentLayout = 2.0;
// Older layouts of this version or below cannot be read at all.
constexpr double kOldestReadable = 1.19;
// The save option of pages saved during a lesson: unused pictures are kept.
inline const QString kPageSaveOption = QStringLiteral("頁保存");

// "Mirtas ミルタス V 2.01 \r\n" followed by the save option.
QString headerText(const QString &aOption);
// The save option at the end of a header (after its "\r\n"); "" when none.
QString headerOption(const QString &aHeader);

// The version a current reader takes from a header: 0 without the magic
// text; otherwise the five characters after " V ", trimmed (the part after a
// blank when they hold one), as a number, 0 when not a number; 2 when the
// header has the magic text but no " V ".
float headerVersion(const QString &aHeader);
// The version the older-layout reader takes: the number after the first "V"
// (at most nine characters, up to a blank); 0 when there is none.
float oldHeaderVersion(const QString &aHeader);

// The main index: seven int32 offsets, 0 for a section that is absent.
enum TSection : int {
    secDescription = 0,
    secThumbnail = 1,
    secPages = 2,
    secStamps = 3,
    secSecondStamps = 4,
    secStills = 5,
    secMedia = 6,
};
constexpr int kSectionCount = 7;

struct TMainIndex {
    std::array<std::int32_t, kSectionCount> offsets{};
    std::int32_t operator[](TSection s) const { return offsets[size_t(s)]; }
};

} // namespace bookfile
} // namespace mirtas
