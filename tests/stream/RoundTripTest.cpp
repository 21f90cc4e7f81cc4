// Every kind read back as written, in one stream, and written the same over
// old bytes as into a fresh stream.
#include "KindSamples.h"
#include "StreamBytes.h"

#include <gtest/gtest.h>

using namespace mirtas;
using namespace mirtas::test;

TEST(RoundTrip, EveryKindInOneStream)
{
    const auto samples = kindSamples();
    TMetaStream s;
    std::vector<qint64> ends;
    for (const KindSample &k : samples) {
        const qint64 before = s.position();
        const int n = k.write(s);
        EXPECT_EQ(n, s.position() - before) << k.kind << ": bytes reported";
        ends.push_back(s.position());
    }
    s.seek(0);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i].readAndCheck(s);
        EXPECT_EQ(s.position(), ends[i]) << samples[i].kind << ": read exactly what was written";
    }
}

TEST(RoundTrip, WritingOverOldBytesGivesTheSameBytes)
{
    // Padding and slots are written, not skipped: saving twice gives the same file.
    for (const KindSample &k : kindSamples()) {
        const QByteArray fresh = bytesOf([&](TMetaStream &s) { k.write(s); });
        TMetaStream s(QByteArray(fresh.size() + 3, '\xEE'));
        k.write(s);
        EXPECT_EQ(spaced(s.data().left(fresh.size())), spaced(fresh)) << k.kind;
        EXPECT_EQ(s.size(), fresh.size() + 3) << k.kind;
    }
}
