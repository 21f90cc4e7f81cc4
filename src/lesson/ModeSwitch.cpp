#include "lesson/ModeSwitch.h"

#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/KvIterator.h"
#include "model/OpenBook.h"
#include "model/SysInfo.h"
#include "persist/LoadSave.h"
#include "platform/MessageService.h"
#include "stream/MetaStream.h"

#include <algorithm>
#include <exception>

namespace mirtas {

namespace {

const QString kStill = QStringLiteral("静止画");

} // namespace

void TModeSwitch::ToLesson(int aPage)
{
    TSysInfo &sys = FContext.SysInfo();
    TAuthorBook &author = FContext.AuthorBook();
    TExecBook &exec = FContext.ExecBook();
    TMetaStream &stream = FContext.ModeSwitchStream();
    // The hand-over goes through the book writer and reader only: no media
    // unpacked again, the file in use and its version left as they are.
    // Whatever the reader would say goes into the error instead.
    TScriptedMessages quiet;
    TLoadSave files(TBookFileServices{quiet, nullptr, nullptr, nullptr});
    FAuthorZoom = sys.Zoom();
    try {
        // Without a current page the previous hand-over is used again.
        if (author.GetPage() >= 0 && !files.SaveToStream(author, stream))
            throw EModeSwitchError(QStringLiteral("本を実行用に書き出せませんでした。"));
        if (stream.size() == 0)
            throw EModeSwitchError(QStringLiteral("実行する本がありません。"));
        FInLesson = true;
        FContext.SetCurrentBook(&exec);
        sys.SetSysMode(smExec);
        sys.SetZoom(1.0);
        exec.WinWidth = author.WinWidth;
        exec.WinHeight = author.WinHeight;
        const TBookLoadResult read = files.LoadFromBytes(exec, stream.data(), sys.FileName);
        if (!read.ok)
            throw EModeSwitchError(read.error.isEmpty() ? QStringLiteral("本を実行用に読み込めませんでした。") : read.error);
        exec.FilePath = author.FilePath;
        TSaveBook &saved = FContext.SaveBook();
        TOpenExecBook(exec, saved.ClearFlag ? &saved : nullptr).Open();
        // Still pictures take their bounds from their outline again.
        auto stills = exec.CreateIterator(kStill);
        while (stills->HasNext()) {
            try {
                if (TCustomMaker *maker = stills->GetObject()->Maker())
                    maker->SetCenter();
            } catch (const std::exception &) {
                // one picture that cannot be laid out keeps its stored bounds
            }
        }
        TOpenExecBook(exec, nullptr).SetPage(std::clamp(aPage, 1, std::max(1, exec.PageCount() - 1)));
    } catch (const EModeSwitchError &) {
        Restore();
        throw;
    } catch (const std::exception &e) {
        Restore();
        throw EModeSwitchError(QStringLiteral("実行モードに切り替えられませんでした：") + QString::fromUtf8(e.what()));
    }
}

int TModeSwitch::ToAuthoring()
{
    const int page = FContext.ExecBook().GetPage();
    Restore();
    return page;
}

void TModeSwitch::Restore()
{
    TSysInfo &sys = FContext.SysInfo();
    FContext.ExecBook().CloseBook();
    FContext.SaveBook().CloseBook();
    sys.SetSysMode(smAuthor);
    sys.SetZoom(FAuthorZoom);
    FContext.SetCurrentBook(&FContext.AuthorBook());
    FInLesson = false;
}

} // namespace mirtas
