/*
 * Measures converting a fixed Japanese text between QString and CP932 bytes, in both directions,
 * and reports throughput as bytes processed.
 */
#include "platform/Cp932.h"

#include <benchmark/benchmark.h>

using namespace mirtas;

static QString sampleText()
{
    return QString::fromUtf16(u"ミルタス 小学校算数 三角形の面積を求めましょう。①～⑳ 12㎝×5㎝ abc").repeated(4);
}

static void BM_Cp932Encode(benchmark::State &state)
{
    const QString s = sampleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::encode(s));
    // Throughput is counted as two bytes for each UTF-16 unit of input.
    state.SetBytesProcessed(state.iterations() * s.size() * 2);
}
BENCHMARK(BM_Cp932Encode);

static void BM_Cp932Decode(benchmark::State &state)
{
    const QByteArray b = cp932::encode(sampleText());
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::decode(b));
    // Decoding is measured in encoded bytes.
    state.SetBytesProcessed(state.iterations() * b.size());
}
BENCHMARK(BM_Cp932Decode);

BENCHMARK_MAIN();
