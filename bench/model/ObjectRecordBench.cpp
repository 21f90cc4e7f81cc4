// Writing and reading back drawable-sized object records in memory through
// the maker context: the inner loop of saving and loading a book, a copy and
// a mode switch.
#include "model/AClassList.h"
#include "model/CustomCompo.h"
#include "model/MakeInfo.h"
#include "model/MakeObj.h"
#include "model/MetaObj.h"
#include "model/ObjectRecord.h"
#include "platform/Clock.h"
#include "stream/MetaStream.h"

#include <benchmark/benchmark.h>

using namespace mirtas;

namespace {

// 10,000 records are written and read in each timed round.
constexpr int kRecords = 10000;

// A drawable object (its records carry the option block: click id,
// snapping distance and two option words).
class TBenchLeaf : public TDrawObj {
public:
    using TDrawObj::TDrawObj;
    // The info is built once, on the first call. MakeAs<TBenchLeaf> is the factory that reading
    // uses to recreate the class.
    static const TObjInfo &ClassInfo()
    {
        static const TObjInfo info = ClassInfoOf(210, QStringLiteral("図形"), QStringLiteral("直線"),
                                                 setOf(otAtLine), setOf(atShow, atDrag), &MakeAs<TBenchLeaf>);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

class TBenchPage : public TCustomCompo {
public:
    using TCustomCompo::TCustomCompo;
    static const TObjInfo &ClassInfo()
    {
        static const TObjInfo info = ClassInfoOf(-1, QStringLiteral("ウィンドウ"), QStringLiteral("頁"), 0, 0,
                                                 &MakeAs<TBenchPage>);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

struct Fixture {
    // clock and classes are declared before info, so they are built before info takes references
    // to them.
    TManualClock clock{1704067200000};
    TObjClassList classes;
    TMakeInfo2 info{classes, clock};
    std::vector<std::unique_ptr<TCommonObj>> objects;
    QByteArray stored;

    // Only TBenchLeaf is registered in classes. Each object is an 80.5 x 40.25 box at (i % 700, i
    // % 500), so i = 701 sits at (1, 201). stored keeps the byte image that every benchmark reads
    // and sizes against.
    Fixture()
    {
        classes.Add(TBenchLeaf::ClassInfo());
        for (int i = 0; i < kRecords; ++i) {
            auto o = MakeObj<TBenchLeaf>(info);
            o->Param.Layer = 2;
            o->Param.Width = 3;
            o->Param.Grabs = 4;
            o->Param.LineColor = 0x0000FF;
            o->Param.FaceColor = clNone;
            o->EnsureGrabInfo().SetCount(4);
            const double x = i % 700, y = i % 500;
            o->SetPoints({{x, y}, {x + 80.5, y}, {x + 80.5, y + 40.25}, {x, y + 40.25}});
            o->Maker()->CreateName(false);
            objects.push_back(std::move(o));
        }
        TMetaStream s;
        for (const auto &o : objects)
            writeObject(s, *o);
        stored = s.data();
    }
};

Fixture &fixture()
{
    // Being a function-local static, the fixture is built once, on the first call, outside any
    // timed loop, and all benchmarks share it.
    static Fixture f;
    return f;
}

void BM_WriteObjectRecords(benchmark::State &state)
{
    Fixture &f = fixture();
    TMetaStream s;
    for (auto _ : state) {
        // The stream is reused: it is emptied each round, so only writing is timed.
        s.clear();
        for (const auto &o : f.objects)
            writeObject(s, *o);
        benchmark::DoNotOptimize(s.data().constData());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    // Each round is counted as the size of the stored image.
    state.SetBytesProcessed(state.iterations() * f.stored.size());
}
BENCHMARK(BM_WriteObjectRecords)->Unit(benchmark::kMillisecond);

void BM_ReadObjectRecords(benchmark::State &state)
{
    Fixture &f = fixture();
    std::vector<std::unique_ptr<TCommonObj>> read;
    read.reserve(kRecords);
    for (auto _ : state) {
        TMetaStream s(f.stored);
        // The comma expression pushes every result, including the last one, whose obj is null and
        // ends the loop. read therefore ends with kRecords + 1 entries, as the check below
        // expects.
        while (TCommonObj *o = (read.push_back(readObject(s, f.info).obj), read.back().get()))
            benchmark::DoNotOptimize(o);
        state.PauseTiming();
        if (read.size() != size_t(kRecords) + 1)
            state.SkipWithError("records lost");
        // Freeing the read objects is paused, so only reading is timed.
        read.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * f.stored.size());
}
BENCHMARK(BM_ReadObjectRecords)->Unit(benchmark::kMillisecond);

// The same records as one page's child list, placed in the pool in order
// (freeing the previous round's children included).
void BM_ReadChildList(benchmark::State &state)
{
    Fixture &f = fixture();
    TMetaStream list;
    // A child list is a 32-bit count followed by the records themselves.
    list.writeInt32(kRecords);
    list.writeRaw(f.stored);
    auto page = MakeObj<TBenchPage>(f.info);
    for (auto _ : state) {
        TMetaStream s(list.data());
        // The same page loads the list again every round.
        page->LoadChildList(s);
        benchmark::DoNotOptimize(page->Count());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadChildList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
