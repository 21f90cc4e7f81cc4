#pragma once
// The typed binary stream every saved byte goes through: book files, the
// hand-over between the two modes, copies, undo records and the clipboard.
// An in-memory buffer with a position; little-endian; texts in CP932.
//
// Every read is bounded by the bytes that remain: a read past the end, or a
// length that is negative or larger than what remains, raises EStreamError
// before anything is allocated. Writes overwrite at the position and grow the
// buffer as needed. Padding is always written as zeros.
#include "platform/RealPoint.h"
#include "stream/ObjParam.h"
#include "stream/StreamError.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace mirtas {

class TMetaStream {
public:
    TMetaStream() = default;
    explicit TMetaStream(QByteArray data) : FData(std::move(data)) {}

    const QByteArray &data() const { return FData; }
    QByteArray takeData();
    qint64 size() const { return FData.size(); }
    qint64 position() const { return FPos; }
    qint64 remaining() const { return FData.size() - FPos; }
    void seek(qint64 pos);          // 0..size, else EStreamError
    void skip(qint64 count);        // bounded by remaining()
    void clear();                   // empty buffer, position 0
    void truncate(qint64 size);     // drops the bytes past size

    // Raw bytes, no length word.
    int writeRaw(const void *data, qint64 count);
    int writeRaw(const QByteArray &bytes) { return writeRaw(bytes.constData(), bytes.size()); }
    QByteArray readRaw(qint64 count);
    void readRaw(void *dest, qint64 count);

    // Numbers. Each returns the bytes written; readers return the value.
    int writeBool(bool v);
    int writeByte(std::uint8_t v);
    int writeWord(std::uint16_t v);
    int writeInt32(std::int32_t v);
    int writeUInt32(std::uint32_t v);
    int writeInt64(std::int64_t v);
    int writeSingle(float v);
    int writeDouble(double v);
    int writeVersion(float v);
    bool readBool();                // any non-zero byte is true
    std::uint8_t readByte();
    std::uint16_t readWord();
    std::int32_t readInt32();
    std::uint32_t readUInt32();
    std::int64_t readInt64();
    float readSingle();
    double readDouble();
    float readVersion();

    // int32 N + N CP932 bytes; empty text = N 0 only.
    int writeString(const QString &s);
    // int32 N + text + 0 byte (N = length + 1); empty text = N 0 only.
    int writeZString(const QString &s);
    // Reads either form: N <= 0 gives ""; a trailing 0 byte is dropped.
    QString readString();
    QString readZString() { return readString(); }
    // Like readString, but when N >= size() or N > maxLen the stream is put
    // back before the length word and "" is returned.
    QString readStringLimited(qint64 maxLen);

    // Font record; std::nullopt = absent font (written as the empty string).
    // A font without a face or a size is written as absent too: the reader
    // rejects such a record, which would cost the whole object.
    int writeFont(const std::optional<TFontRecord> &font);
    // Absent font: nullopt. A first string other than "Font" is put back and
    // a default-constructed present font is returned (face empty, size 0).
    std::optional<TFontRecord> readFont();

    // Picture block: tag string, int32 size, bytes; empty picture = N 0 only.
    int writePicture(const TPictureBlock &pict);
    TPictureBlock readPicture();     // unknown tags are kept verbatim too

    // Point list: int32 16n, then n float64 pairs.
    int writePoints(const TGrabRect &points);
    TGrabRect readPoints();

    // Grab-form list: int32 n, then n bytes.
    int writeGrabForms(const std::vector<std::uint8_t> &forms);
    std::vector<std::uint8_t> readGrabForms();

    int writeLineType(const TLineType &lt);
    TLineType readLineType();

    // Parameter record: zstring name, int32 48, 48-byte image, string text.
    // The reader falls back to the old 64-byte form (readParam15) when the
    // size is not 48.
    int writeParam(const TObjParam &param);
    TObjParam readParam();
    TObjParam readParam15();

    // Action parameter record: int32 56 + image + string text. The reader
    // accepts the 88 and 48-byte older forms; other sizes are skipped.
    int writeActParam(const TActParam &param);
    TActParam readActParam();
    // The oldest 80-byte form, used only for records older than the class's
    // current version.
    TActParam readActParamOld();

    // Writes the current position as int32 at `at`, then returns to it.
    void patchOffset(qint64 at);
    // Writes `value` as int32 at `at` and returns to the current position.
    void patchInt32(qint64 at, std::int32_t value);

private:
    void need(qint64 count) const;  // EStreamError unless 0 <= count <= remaining()
    char *reserveWrite(qint64 count);   // room for count bytes at the position, position moved past it
    const char *consume(qint64 count);  // need(count), then the bytes at the position, position moved past it
    int writeText(QStringView s, bool zeroTerminated);
    QByteArrayView readTextBytes();     // length word and text, a trailing 0 dropped; N <= 0 is empty
    QByteArray FData;
    qint64 FPos = 0;
};

// The kind of a file by its extension (case-insensitive): "BMP", "ICON",
// "JPEG", "EMF", "SVG", "PNG", "MOVI", "MPEG", "SOUND", "TEXT", or "".
QString fileKindOfExtension(const QString &fileName);

} // namespace mirtas
