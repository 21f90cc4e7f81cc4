/*
 * Turns page requests into an idle-time queue. GoTo, ClearPage and StartOnPage each become a
 * request, and Post appends it and schedules at most one idle RunQueue. RunQueue pops requests in
 * order, and RunOne checks each against the book in force. Fresh checks each page change against
 * the (kind, page) pairs this run already made. Stop empties the queue and the waiting objects
 * when a chained request repeats a change or the run budget is spent, and waiting objects are
 * watched so ObjectGone drops any that are freed.
 */
#include "actions/PageControl.h"

#include "model/Exe.h"
#include "model/MetaBook.h"
#include "platform/Scheduler.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace mirtas {

TPageControl::TPageControl(IScheduler *aScheduler) : FScheduler(aScheduler)
{
    // Asks Book each time it runs, so it follows whichever book is in force; with no Book callback
    // or no book it does nothing.
    ShowPage = [this](int aPage) {
        if (TMetaBook *book = Book ? Book() : nullptr)
            book->SetPage(aPage);
    };
}

// Unregisters from every waiting object so that none calls ObjectGone on a freed controller.
TPageControl::~TPageControl() { ForgetPool(); }

QString TPageControl::CycleMessage(int aPage)
{
    return QStringLiteral("ページの自動送りが一巡したので止めました（%1 ページ）").arg(aPage);
}

QString TPageControl::BudgetMessage() { return QStringLiteral("ページの自動送りが多すぎるので止めました"); }

void TPageControl::GoTo(std::int64_t aValue, bool aRelative)
{
    // A relative move of 0 becomes a reset request, so the ClearPage cycle check applies to it.
    if (aRelative && aValue == 0)
        ClearPage();
    else
        Post({TKind::GotoPage, aValue, aRelative});
}

void TPageControl::ClearPage() { Post({TKind::ClearPage, 0, false}); }

void TPageControl::StartOnPage(const std::vector<TCommonObj *> &aTargets)
{
    if (!FScheduler)
        return;
    // An object already waiting is neither added nor watched twice. Each call still posts an
    // OnPage request; the first to run starts the whole pool and later ones find it empty.
    for (TCommonObj *obj : aTargets)
        if (obj && std::find(FOnPagePool.begin(), FOnPagePool.end(), obj) == FOnPagePool.end()) {
            FOnPagePool.push_back(obj);
            obj->AddWatcher(this);
        }
    Post({TKind::OnPage, 0, false});
}

void TPageControl::Post(TRequest aRequest)
{
    if (!FScheduler)
        return;
    // Only requests marked Chained can be stopped by Fresh.
    aRequest.Chained = FRunning;
    FQueue.push_back(aRequest);
    // A running loop or an already posted idle call will reach the new request, so at most one
    // idle call waits at a time.
    if (FRunning || FPosted)
        return;
    FPosted = true;
    // The weak pointer expires when the controller is destroyed, so a call posted before then does
    // nothing.
    FScheduler->postIdle([this, alive = std::weak_ptr<int>(FAlive)] {
        if (!alive.expired())
            RunQueue();
    });
}

void TPageControl::Cancel()
{
    FQueue.clear();
    ForgetPool();
}

void TPageControl::RunQueue()
{
    FPosted = false;
    FRunning = true;
    // Pairs of (kind, page) for the page changes made in this idle run; the set starts empty on
    // each run.
    std::set<std::pair<int, int>> done;
    int runs = 0;
    while (!FQueue.empty()) {
        const TRequest request = FQueue.front();
        FQueue.pop_front();
        // Every popped request counts, OnPage ones included; the one beyond kMaxRuns is not
        // carried out.
        if (++runs > TCircuit::kMaxRuns) {
            Stop(BudgetMessage());
            break;
        }
        bool goOn = true;
        try {
            goOn = RunOne(request, done);
        } catch (const std::exception &) {
            // A request that fails leaves the others to run.
        }
        if (!goOn)
            break;
    }
    FRunning = false;
}

bool TPageControl::RunOne(const TRequest &aRequest, std::set<std::pair<int, int>> &aDone)
{
    TMetaBook *book = Book ? Book() : nullptr;
    if (!book)
        return true;
    switch (aRequest.Kind) {
    case TKind::GotoPage: {
        // A relative move counts from the page shown when it runs; the
        // arithmetic is wide enough for any stored or typed value.
        std::int64_t target = aRequest.Page;
        // Clamping the offset before adding the current page keeps the sum within int64. Example:
        // current page 3 and offset -5 give -2, which the next line raises to page 1.
        if (aRequest.Relative)
            target = std::clamp<std::int64_t>(target, INT32_MIN, INT32_MAX) + book->GetPage();
        target = std::max<std::int64_t>(target, 1);
        // Valid pages run from 1 to PageCount()-1. A target at or beyond the count is dropped
        // without stopping the run, so int(target) always fits.
        if (target >= book->PageCount())
            return true;
        const int page = int(target);
        if (!Fresh(aRequest, {int(TKind::GotoPage), page}, aDone))
            return false;
        if (ShowPage)
            ShowPage(page);
        return true;
    }
    case TKind::ClearPage: {
        const int page = book->GetPage();
        if (page < 0)
            return true;
        if (!Fresh(aRequest, {int(TKind::ClearPage), page}, aDone))
            return false;
        if (ResetPage)
            ResetPage();
        return true;
    }
    case TKind::OnPage:
        RunOnPage();
        return true;
    }
    return true;
}

bool TPageControl::Fresh(const TRequest &aRequest, std::pair<int, int> aKey, std::set<std::pair<int, int>> &aDone)
{
    // Requests asked for before the run began are the teacher's and all
    // run; one that a page change of this run asked for must not repeat a
    // page change this run made already.
    if (!aDone.insert(aKey).second && aRequest.Chained) {
        // Example: a teacher's request for page 2 leads to a chained request for page 3, then to a
        // chained request for page 2. That second (GotoPage, 2) is already in the set, so the run
        // stops and the message names page 2.
        Stop(CycleMessage(aKey.second));
        return false;
    }
    return true;
}

void TPageControl::RunOnPage()
{
    // One at a time: a walk may free objects that still wait.
    while (!FOnPagePool.empty()) {
        // Taken out and unwatched before it runs, so a walk that frees other objects only shrinks
        // the pool through ObjectGone.
        TCommonObj *obj = FOnPagePool.front();
        FOnPagePool.erase(FOnPagePool.begin());
        obj->RemoveWatcher(this);
        if (TExe *ex = obj->Ex())
            ex->ExecRoot(TRealPoint(0, 0));
    }
}

void TPageControl::Stop(const QString &aStatus)
{
    // RunQueue breaks out after this, because RunOne returns false or the budget loop breaks.
    FQueue.clear();
    ForgetPool();
    if (OnStatus)
        OnStatus(aStatus);
}

void TPageControl::ForgetPool()
{
    for (TCommonObj *obj : FOnPagePool)
        obj->RemoveWatcher(this);
    FOnPagePool.clear();
}

void TPageControl::ObjectGone(const TCommonObj *aObj)
{
    // Only erases the object from the pool; the object that is going is not asked to remove the
    // watcher.
    FOnPagePool.erase(std::remove(FOnPagePool.begin(), FOnPagePool.end(), aObj), FOnPagePool.end());
}

} // namespace mirtas
