// Saving and loading a book of 100 pages with 50 objects each, to and from
// memory and a file, against simply reading the file's bytes.
#include "BookSamples.h"

#include "persist/LoadSave.h"
#include "persist/PictureLists.h"
#include "persist/TempFiles.h"
#include "stream/MetaStream.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

using namespace mirtas;
using namespace mirtas::test;

namespace {

constexpr int kPages = 100;
constexpr int kObjects = 50;

struct TBench {
    // world, temp and pictures are declared before files, so they are built before files is given
    // references to them. The whole book is saved once, kept in bytes and written to bench.kvm2,
    // where the load benchmarks read it.
    TBench() : files({world.messages, &temp, &pictures, &world.ctx->SysInfo()})
    {
        fillSampleBook(world.ctx->AuthorBook(), kPages, kObjects);
        TMetaStream s;
        files.SaveToStream(world.ctx->AuthorBook(), s);
        bytes = s.data();
        file = dir.filePath(QStringLiteral("bench.kvm2"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    TSampleWorld world;
    TTempFileList temp; // media switched off: the book alone is measured
    TKeptPictures pictures;
    TLoadSave files;
    QByteArray bytes;
    QTemporaryDir dir;
    QString file;
};

// Each run handles the whole book once; its size is the bytes processed.
template <typename F>
void runBook(benchmark::State &state, const TBench &b, F aOnce)
{
    // A failing round only marks the benchmark as failed, and the loop goes on.
    for (auto _ : state)
        if (!aOnce())
            state.SkipWithError("failed");
    // Every benchmark, save or load, counts the size of the reference book as its bytes.
    state.SetBytesProcessed(state.iterations() * b.bytes.size());
}

// The 100 filled pages are read back as a page count of 101, so loaded checks for kPages + 1.
bool loaded(const TBookLoadResult &r) { return r.ok && r.pageCount == kPages + 1; }

void BM_SaveToMemory(benchmark::State &state, TBench &b)
{
    runBook(state, b, [&] {
        TMetaStream s;
        return b.files.SaveToStream(b.world.ctx->AuthorBook(), s);
    });
}

void BM_LoadFromMemory(benchmark::State &state, TBench &b)
{
    // Loading goes into ExecBook, so the AuthorBook it was saved from stays untouched.
    runBook(state, b, [&] { return loaded(b.files.LoadFromBytes(b.world.ctx->ExecBook(), b.bytes)); });
}

void BM_SaveToFile(benchmark::State &state, TBench &b)
{
    const QString target = b.dir.filePath(QStringLiteral("saved.kvm2"));
    // Every round overwrites the same file.
    runBook(state, b, [&] { return b.files.SaveToFile(b.world.ctx->AuthorBook(), target); });
}

void BM_LoadFromFile(benchmark::State &state, TBench &b)
{
    runBook(state, b, [&] { return loaded(b.files.LoadFromFile(b.world.ctx->ExecBook(), b.file)); });
}

// The floor: the file's bytes read into memory and nothing else.
void BM_ReadFileBytes(benchmark::State &state, TBench &b)
{
    runBook(state, b, [&] {
        QFile f(b.file);
        // Succeeds only if the file opens and its size equals the reference image.
        return f.open(QIODevice::ReadOnly) && f.readAll().size() == b.bytes.size();
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // One TBench is built after the application exists. It is passed by std::ref, so every
    // benchmark shares it without copying.
    TBench b;
    benchmark::RegisterBenchmark("BM_SaveToMemory", BM_SaveToMemory, std::ref(b))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadFromMemory", BM_LoadFromMemory, std::ref(b))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SaveToFile", BM_SaveToFile, std::ref(b))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadFromFile", BM_LoadFromFile, std::ref(b))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadFileBytes", BM_ReadFileBytes, std::ref(b))->Unit(benchmark::kMicrosecond);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
