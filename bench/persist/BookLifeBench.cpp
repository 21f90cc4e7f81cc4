// A book's whole life on the command line: read from the file image, written
// back, freed. Each page holds figures, actions pointing at figures and
// figures whose click runs an action, as lesson books do, so every freed
// object has link holders watching it. Run for 100 and 1,500 pages: the time
// per page (the "page" counter) must stay the same.
#include "actions/ForAction.h"
#include "actions/RegisterActions.h"
#include "figures/Rectangles.h"
#include "figures/RegisterFigures.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/Link.h"
#include "model/MakeInfo.h"
#include "model/RegisterModel.h"
#include "model/SysInfo.h"
#include "persist/LoadSave.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "stream/MetaStream.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace mirtas;

namespace {

constexpr int kFigures = 20;  // figures on each page
constexpr int kActions = 5;   // actions on each page, each with a button

class TWorld {
public:
    TWorld() : FContext(FClock, FMessages), FFiles({FMessages, nullptr, nullptr, &FContext.SysInfo()})
    {
        registerModelClasses(FContext.ObjClassList());
        registerFigureClasses(FContext.ObjClassList());
        registerActionClasses(FContext.ObjClassList());
        installActionLinks(FContext.MakeInfo());
    }

    TAppContext &Context() { return FContext; }
    TLoadSave &Files() { return FFiles; }

    // The file image of a book of aPages user pages.
    QByteArray BookOf(int aPages)
    {
        TAuthorBook &book = FContext.AuthorBook();
        book.NewPageCreate();
        for (int p = 2; p <= aPages; ++p)
            book.AddPage();
        for (int p = 1; p <= aPages; ++p)
            FillPage(*book.Pages(p));
        QByteArray bytes = FFiles.BookBytes(book, QString(), QString());
        book.CloseBook();
        return bytes;
    }

private:
    void FillPage(TMetaPage &aPage)
    {
        TMakeInfo2 &info = FContext.MakeInfo();
        std::vector<TCommonObj *> figures;
        for (int i = 0; i < kFigures; ++i) {
            auto r = MakeObj<TRectangle>(info);
            r->Maker()->CreateName(false);
            r->Move({double(i % 5) * 150, double(i / 5) * 100});
            r->Maker()->SetCenter();
            figures.push_back(aPage.AddObj(std::move(r)));
        }
        for (int i = 0; i < kActions; ++i) {
            auto a = MakeObj<TFor_Action>(info);
            a->Maker()->CreateName(false);
            a->ActParam.ExeType = TExeType(1u << exAlt);
            a->SetLinkedObj(figures[size_t(i)]);
            TCommonObj *action = aPage.AddObj(std::move(a));
            figures[size_t(kFigures - 1 - i)]->GetLink()->DoLink(action);
        }
    }

    TManualClock FClock{1704067200000};
    TScriptedMessages FMessages;
    TAppContext FContext;
    TLoadSave FFiles;
};

void BM_ReadWriteFree(benchmark::State &state, TWorld &w)
{
    const int pages = int(state.range(0));
    const QByteArray bytes = w.BookOf(pages);
    TMetaBook &book = w.Context().AuthorBook();
    for (auto _ : state) {
        if (w.Files().LoadFromBytes(book, bytes).pageCount != pages + 1) {
            state.SkipWithError("not read");
            break;
        }
        TMetaStream out;
        if (!w.Files().SaveToStream(book, out)) {
            state.SkipWithError("not written");
            break;
        }
        book.CloseBook();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["page"] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate
                                                                   | benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TWorld world;
    benchmark::RegisterBenchmark("BM_ReadWriteFree", BM_ReadWriteFree, std::ref(world))
        ->Arg(100)
        ->Arg(1500)
        ->Unit(benchmark::kMillisecond);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
