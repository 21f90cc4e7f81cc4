#pragma once
// The int32 length and count words of the stream.
#include "stream/StreamError.h"

#include <QtGlobal>
#include <cstdint>
#include <limits>

namespace mirtas {

// A length that does not fit its int32 word cannot be stored; saving it
// would write a record that reads back as something else.
inline std::int32_t lengthWord(qint64 n)
{
    if (n > std::numeric_limits<std::int32_t>::max())
        throw EStreamError("Length too large for the stream");
    return static_cast<std::int32_t>(n);
}

} // namespace mirtas
