#pragma once
// The stored text block of a text box: int32 length of what follows, the
// text (int32 length and CP932 bytes, each line ended by CR LF), int32 line
// count and per line entry: int32 LineId, byte EOLAttr, float32 HeightRate,
// float32 CharExtra and the font record.
#include "text/TextLine.h"

namespace mirtas {

class TMetaStream;

void writeTextBlock(TMetaStream &aStream, const TTextLines &aLines);

// Reads a text block into aLines; the fonts of the entries are copies of
// aTemplate set from their records. Returns false when the block is
// damaged (a length below 1 or past the end, a count the bytes cannot hold,
// a text whose lines do not match the records, a bad font record): aLines
// is then empty. A block with a valid length leaves the stream behind it,
// whatever its content; otherwise the stream is left behind the length.
bool readTextBlock(TMetaStream &aStream, const TMetaFont &aTemplate, TTextLines &aLines);

// Old books drew some arithmetic symbols through user-defined codes: in
// entries in "CP算数用KT" or "ＭＳ ゴシック", each stretch of those codes
// becomes a run of the letters that stand for them in the arithmetic font
// aMathFace; the text between keeps the entry's font.
void convertLegacySymbols(TTextLines &aLines, const QString &aMathFace);

} // namespace mirtas
