// Writing and reading back drawable-sized object records in memory, the
// inner loop of saving and loading a book.
#include "stream/MetaStream.h"

#include <benchmark/benchmark.h>

using namespace mirtas;

namespace {

constexpr int kRecords = 10000;

// One fixed record, used for all 10,000 writes.
struct Sample {
    QString ClassName = QStringLiteral("直線");
    TObjParam Param;
    QString Name = QStringLiteral("直線[bFx3kQ1]");
    TGrabRect Points{{10.5, 20.25}, {110.5, 20.25}, {110.5, 80.0}, {10.5, 80.0}};
    std::vector<std::uint8_t> Forms{1, 1, 2, 2};
    Sample()
    {
        Param.ObjName = ClassName;
        Param.Layer = 2;
        Param.Priority = 7;
        Param.ActType = 0x15;
        Param.Width = 3;
        Param.Grabs = 4;
        Param.LineColor = 0x0000FF;
        Param.FaceColor = clNone;
        Param.setObjValue(42);
        Param.Text = QStringLiteral("ABC");
    }
};

// A zero placeholder is written first, then patched with the full record length, which includes
// the placeholder's own 4 bytes.
void writeRecord(TMetaStream &s, const Sample &r, std::int64_t id)
{
    const qint64 start = s.position();
    s.writeInt32(0); // record length, patched below
    s.writeVersion(2.11f);
    s.writeZString(r.ClassName);
    s.writeParam(r.Param);
    s.writeInt32(10);
    s.writeInt64(id);
    s.writeString(r.Name);
    s.writePoints(r.Points);
    s.writeGrabForms(r.Forms);
    s.writeInt32(1);
    s.writeInt32(0);
    s.writeBool(true);
    s.patchInt32(start, std::int32_t(s.position() - start));
}

// Fields must be read in the order writeRecord wrote them. The final seek to start + length skips
// any bytes the reader did not use.
std::int64_t readRecord(TMetaStream &s)
{
    const qint64 start = s.position();
    const std::int32_t length = s.readInt32();
    s.readVersion();
    const QString cls = s.readZString();
    const TObjParam param = s.readParam();
    s.readInt32();
    const std::int64_t id = s.readInt64();
    const QString name = s.readString();
    const TGrabRect points = s.readPoints();
    const std::vector<std::uint8_t> forms = s.readGrabForms();
    s.readInt32();
    s.readInt32();
    s.readBool();
    s.seek(start + length);
    benchmark::DoNotOptimize(cls);
    benchmark::DoNotOptimize(param);
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(points);
    benchmark::DoNotOptimize(forms);
    return id;
}

// Record ids run from 1000 to 10,999.
QByteArray writeAll(const Sample &r)
{
    TMetaStream s;
    for (int i = 0; i < kRecords; ++i)
        writeRecord(s, r, 1000 + i);
    return s.takeData();
}

} // namespace

static void BM_WriteRecords(benchmark::State &state)
{
    const Sample r;
    for (auto _ : state)
        benchmark::DoNotOptimize(writeAll(r));
    // Reports records per second over all rounds.
    state.counters["records/s"] = benchmark::Counter(double(state.iterations()) * kRecords, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);

static void BM_ReadRecords(benchmark::State &state)
{
    const QByteArray bytes = writeAll(Sample());
    for (auto _ : state) {
        TMetaStream s(bytes);
        std::int64_t sum = 0;
        // Reads until the stream has no bytes left.
        while (s.remaining() > 0)
            sum += readRecord(s);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records/s"] = benchmark::Counter(double(state.iterations()) * kRecords, benchmark::Counter::kIsRate);
    // The average size of one record in bytes.
    state.counters["bytes/record"] = double(bytes.size()) / kRecords;
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
