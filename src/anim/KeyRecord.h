#pragma once
// The stored form of one key of an animator: the record of its copy (a
// container copy with its child list) followed by the key's int32 time in
// milliseconds. For a leaf copy the record's length word counts the time.
#include "model/CommonObj.h"

#include <cstdint>
#include <memory>

namespace mirtas {

class TMakeInfo2;
class TMetaStream;

struct TKeyRead {
    std::unique_ptr<TCommonObj> copy; // none: no key here (the record is empty or left out)
    std::int32_t time = 0;
    bool stop = false;                // nothing more can be read from the list
};

// Reads the key record at the stream's position; the stream is left after
// it. A time that is negative is replaced by the default. A leaf record too
// short to hold its time takes its last 4 bytes as the time; a still
// picture's record is then mended once (its last 4 bytes become a zero byte
// and the time) and read again, and left out when that does not help.
TKeyRead readKey(TMetaStream &aStream, TMakeInfo2 &aInfo);

// Writes aCopy's record with aTime.
void writeKey(TMetaStream &aStream, const TCommonObj &aCopy, std::int32_t aTime);

} // namespace mirtas
