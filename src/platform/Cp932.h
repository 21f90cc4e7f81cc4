#pragma once
// Code page 932 (windows-31j), the text encoding of book files and settings.
// Text in memory is QString; bytes in CP932 exist only at the stream and ini
// boundary, and only through these two functions.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace mirtas::cp932 {

// Characters CP932 cannot hold become '?'.
QByteArray encode(QStringView text);
// Bytes that form no character decode to U+30FB, as the Windows converter does.
QString decode(QByteArrayView bytes);

} // namespace mirtas::cp932
