#pragma once
// The lesson's page controller: page actions, page buttons and page-open
// events ask it to turn to a page, to reset the current page or to start
// what a page starts when it opens. Nothing runs inside the mouse or timer
// handler that asks: requests wait in a queue for the program's next idle
// moment, and that idle run carries them out one after the other. A request
// made while the queue runs (a page-open event of the page just shown, a
// page action that page starts) joins the end of the queue; no page change
// ever runs inside another.
//
// One idle run is bounded: a request made during the run never turns to a
// page, or resets a page, that the run turned to or reset already, and the
// run carries out at most TCircuit::kMaxRuns requests. Pages
// whose open events turn to each other therefore go round once and stop,
// and the controller says so through OnStatus.
#include "model/CommonObj.h"
#include "model/ModelHooks.h"

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace mirtas {

class IScheduler;
class TMetaBook;

class TPageControl final : public IPageControl, private IObjWatcher {
public:
    // Idle work goes to aScheduler; without one nothing deferred ever runs,
    // so every request is dropped.
    explicit TPageControl(IScheduler *aScheduler);
    ~TPageControl() override;
    TPageControl(const TPageControl &) = delete;
    TPageControl &operator=(const TPageControl &) = delete;

    // The book whose pages are turned (the lesson book in force); none:
    // requests are dropped when they run.
    std::function<TMetaBook *()> Book;
    // Shows page aPage (already checked: 1 .. item count - 1), also when it
    // is the current page, which is then opened again. Default: the book's
    // SetPage.
    std::function<void(int aPage)> ShowPage;
    // Resets the current page. Default: nothing.
    std::function<void()> ResetPage;
    // A word for the status line (a chain of page changes was stopped).
    std::function<void(const QString &)> OnStatus;

    // ---- IPageControl ----
    // Relative 0: ClearPage. Relative: the current page + aValue. Below 1
    // becomes page 1; a page at or beyond the book's item count is refused
    // when the request runs. Any int64 is safe.
    void GoTo(std::int64_t aValue, bool aRelative) override;
    void ClearPage() override;
    void StartOnPage(const std::vector<TCommonObj *> &aTargets) override;

    // Drops what waits (the lesson ends): queued requests and the objects
    // waiting to start.
    void Cancel();
    // Requests waiting for the idle run.
    int Pending() const { return int(FQueue.size()); }
    bool Running() const { return FRunning; }
    // The objects waiting for the next page-open run.
    const TObjList &OnPagePool() const { return FOnPagePool; }

    // What the status line is told when an idle run is stopped.
    static QString CycleMessage(int aPage);
    static QString BudgetMessage();

private:
    enum class TKind { GotoPage, ClearPage, OnPage };
    struct TRequest {
        TKind Kind;
        std::int64_t Page;     // GotoPage: the page, or the offset when Relative
        bool Relative;
        bool Chained = false;  // asked for while the queue ran
    };

    void Post(TRequest aRequest);
    // The idle run: the queue, in order, until it is empty or stopped.
    void RunQueue();
    // One request; false: the run stops here.
    bool RunOne(const TRequest &aRequest, std::set<std::pair<int, int>> &aDone);
    // Whether a page change may run in this idle run (aKey: kind and page);
    // false stops the run.
    bool Fresh(const TRequest &aRequest, std::pair<int, int> aKey, std::set<std::pair<int, int>> &aDone);
    void RunOnPage();
    void Stop(const QString &aStatus);
    void ForgetPool();
    void ObjectGone(const TCommonObj *aObj) override;

    IScheduler *FScheduler;
    std::deque<TRequest> FQueue;
    TObjList FOnPagePool; // each registered once with its object
    bool FRunning = false;
    bool FPosted = false;
    // Lets an idle call posted before the controller went see that it went.
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

} // namespace mirtas
