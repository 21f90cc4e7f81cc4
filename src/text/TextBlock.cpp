/*
 * Writes and reads the stored text block of a text box, and turns old symbol codes into the
 * arithmetic font. writeTextBlock writes a placeholder length, the text joined with CR LF in
 * CP932, and one record per line, then patches the length. readTextBlock reads the length and
 * copies that many bytes into a stream of their own for readLines, so a damaged block cannot read
 * past its bytes and the outer stream always ends up behind it.
 */
#include "text/TextBlock.h"

#include "platform/Cp932.h"
#include "stream/MetaStream.h"
#include "text/CharTables.h"

namespace mirtas {

namespace {

// The least bytes one line record takes: id, end, two floats, absent font.
constexpr qint64 kMinLineRecord = 4 + 1 + 4 + 4 + 4;

// CR, LF and CR LF each end a line; a text ending in a break gives no empty last line. So
// "a\r\nb\r\n" gives two lines, matching the count that writeTextBlock writes.
QStringList splitStoredText(const QString &aText)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < aText.size(); ++i) {
        if (aText[i] != u'\r' && aText[i] != u'\n')
            continue;
        lines.append(aText.mid(start, i - start));
        if (aText[i] == u'\r' && i + 1 < aText.size() && aText[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < aText.size())
        lines.append(aText.mid(start));
    return lines;
}

void readLines(TMetaStream &aBlock, const TMetaFont &aTemplate, TTextLines &aLines)
{
    const std::int32_t textBytes = aBlock.readInt32();
    const QStringList texts = splitStoredText(cp932::decode(aBlock.readRaw(textBytes)));
    const std::int32_t count = aBlock.readInt32();
    // The count must fit the remaining bytes at 17 bytes a record, so a huge count cannot reserve
    // memory; 34 bytes allow at most 2. It must also equal the number of text lines.
    if (count < 0 || count > aBlock.remaining() / kMinLineRecord || count != texts.size())
        throw EStreamError("Illegal line count");
    aLines.reserve(size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // Each entry starts from defaults with a copy of aTemplate, so an absent font record keeps
        // the template font.
        TTextLine line{texts[i], TStrAttr{0, eaEof, 1.0f, 0.0f, aTemplate}};
        line.Attr.LineId = aBlock.readInt32();
        line.Attr.EOLAttr = TEOLAttr(aBlock.readByte());
        line.Attr.HeightRate = aBlock.readSingle();
        line.Attr.CharExtra = aBlock.readSingle();
        const std::optional<TFontRecord> font = aBlock.readFont();
        if (font) {
            if (font->Face.isEmpty())
                throw EStreamError("Illegal Font");
            line.Attr.Font.SetFontSpec(*font);
        }
        aLines.push_back(std::move(line));
    }
}

} // namespace

void writeTextBlock(TMetaStream &aStream, const TTextLines &aLines)
{
    const qint64 start = aStream.position();
    // The placeholder is patched at the end with the number of bytes after the length field
    // itself.
    aStream.writeInt32(0);
    QString text;
    for (const TTextLine &line : aLines)
        text += line.Text + QStringLiteral("\r\n");
    const QByteArray bytes = cp932::encode(text);
    aStream.writeInt32(std::int32_t(bytes.size()));
    aStream.writeRaw(bytes);
    aStream.writeInt32(std::int32_t(aLines.size()));
    for (const TTextLine &line : aLines) {
        aStream.writeInt32(line.Attr.LineId);
        aStream.writeByte(line.Attr.EOLAttr);
        aStream.writeSingle(line.Attr.HeightRate);
        aStream.writeSingle(line.Attr.CharExtra);
        aStream.writeFont(line.Attr.Font.FontSpec());
    }
    aStream.patchInt32(start, std::int32_t(aStream.position() - start - 4));
}

bool readTextBlock(TMetaStream &aStream, const TMetaFont &aTemplate, TTextLines &aLines)
{
    aLines.clear();
    // With no room for a length, the stream is moved to its end, so no later read in this record
    // finds data.
    if (aStream.remaining() < 4) {
        aStream.seek(aStream.size());
        return false;
    }
    const std::int32_t length = aStream.readInt32();
    if (length < 1 || length > aStream.remaining())
        return false;
    TMetaStream block(aStream.readRaw(length));
    try {
        readLines(block, aTemplate, aLines);
        return true;
    } catch (const EStreamError &) {
        aLines.clear();
        return false;
    }
}

void convertLegacySymbols(TTextLines &aLines, const QString &aMathFace)
{
    static const QString kOldFaces[] = {QStringLiteral("CP算数用KT"), QStringLiteral("ＭＳ ゴシック")};
    TTextLines result;
    result.reserve(aLines.size());
    for (TTextLine &line : aLines) {
        // Only entries in the two old faces that hold at least one legacy code are split; the
        // others move over whole.
        const bool oldFace = line.Attr.Font.Name() == kOldFaces[0] || line.Attr.Font.Name() == kOldFaces[1];
        const bool hasOld = oldFace && std::any_of(line.Text.begin(), line.Text.end(),
                                                   [](QChar c) { return !textchars::legacyLetter(c).isNull(); });
        if (!hasOld) {
            result.push_back(std::move(line));
            continue;
        }
        TStrAttr mathAttr = line.Attr;
        mathAttr.Font.SetName(aMathFace);
        qsizetype start = 0;
        while (start < line.Text.size()) {
            const bool symbols = !textchars::legacyLetter(line.Text[start]).isNull();
            qsizetype end = start + 1;
            // A run grows while each character's legacy state matches that of the run's first
            // character.
            while (end < line.Text.size() && !textchars::legacyLetter(line.Text[end]).isNull() == symbols)
                ++end;
            TTextLine run{line.Text.mid(start, end - start), symbols ? mathAttr : line.Attr};
            if (symbols)
                for (QChar &c : run.Text)
                    c = textchars::legacyLetter(c);
            // For an entry "x?y" whose middle character is a legacy code, the runs are "x", the
            // mapped letter in aMathFace, and "y". Only "y" keeps the entry's end attribute; the
            // earlier runs get eaUnKnown.
            run.Attr.EOLAttr = end == line.Text.size() ? line.Attr.EOLAttr : eaUnKnown;
            result.push_back(std::move(run));
            start = end;
        }
    }
    aLines = std::move(result);
}

} // namespace mirtas
