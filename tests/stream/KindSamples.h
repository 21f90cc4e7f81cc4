#pragma once
// One sample value of every stream kind, with its writer and a reader that
// checks the value read back.
#include "stream/MetaStream.h"

#include <functional>
#include <vector>

namespace mirtas::test {

struct KindSample {
    const char *kind;
    std::function<int(TMetaStream &)> write;
    std::function<void(TMetaStream &)> readAndCheck; // gtest expectations inside
};

std::vector<KindSample> kindSamples();

} // namespace mirtas::test
