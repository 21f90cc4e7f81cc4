#pragma once
// The object record as a stream kind: a node written with its children, and
// a node read back by the display name stored in its record, made through
// the maker context for the current mode.
#include "model/CommonObj.h"

#include <memory>

namespace mirtas {

class TMakeInfo2;
class TMetaStream;

struct TObjRead {
    std::unique_ptr<TCommonObj> obj; // none for an empty record or at a stop
    bool stop = false;               // no record can follow: the list ends here
};

// Reads the object record at the stream's position (and, for a composite,
// its child list). A record of length 0 gives no node and is passed over; a
// negative length, one past the end, or fewer than 4 bytes left stop the
// list. An unknown class, a leaf whose record is damaged, or a book (which
// is never a child) becomes the placeholder, which keeps the stored bytes
// (and the child list of a class that stores one). The stream is left at
// the end of what was read. Nesting deeper than the context allows raises
// EStreamError.
TObjRead readObject(TMetaStream &aStream, TMakeInfo2 &aInfo);

// Passes over a child list without making its nodes: int32 count, then the
// records, each followed by its own child list when its class stores one
// (TMakeInfo2::StoresChildList). False when the list is not whole (a count
// or length that cannot be, records missing, nesting too deep); the
// position is then unspecified.
bool skipChildList(TMetaStream &aStream, TMakeInfo2 &aInfo);

// The display name stored in the object record at the stream's position,
// or "" when no whole record is there. The position is left as it was.
QString peekRecordName(TMetaStream &aStream);

// Writes a node's record (and, for a composite, its child list).
void writeObject(TMetaStream &aStream, const TCommonObj &aObj);

} // namespace mirtas
