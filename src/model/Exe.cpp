#include "model/Exe.h"

#include "model/NullObj.h"

namespace mirtas {

TExe::TExe(TCommonObj &aSelf) : FSelf(&aSelf), FInfo(aSelf.Info()) {}

void TExe::Draw(TCanvas &aCanvas)
{
    if (FExtDraw)
        FExtDraw(aCanvas);
    else
        FSelf->DrawObj(aCanvas);
}

void TExe::ExecRoot(const TRealPoint &aPos)
{
    auto start = MakeObj<TNullObj>(FInfo, aPos);
    TObjList circuit{start.get()};
    Exec(circuit, nullptr);
}

void TExe::Exec(TObjList &, TCommonObj *) {}

} // namespace mirtas
