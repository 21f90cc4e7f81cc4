#include "app/ButtonMediator.h"

#include "app/CommandNames.h"
#include "app/PicButton.h"

#include <QAction>
#include <QPointer>

#include <algorithm>

namespace mirtas {

namespace {
const QString kPrePage = cmd::PrePage;
const QString kNextPage = cmd::NextPage;
const QString kAdsorbMode = cmd::AdsorbMode;
} // namespace

// One registered button (a colleague): a normal button, a page button (the
// previous/next page commands, which follow the page number) or a force
// button (released only when the release is forced).
struct TButtonMediator::TOp {
    enum TKind { kNormal, kPage, kForce };

    TKind Kind;
    QPointer<TGxPicButton> Button;
    QPointer<QAction> Action;
    TObjMode Mode;

    int Group() const { return Button ? Button->tag() : 0; }
    bool Down() const { return Button && Button->isDown(); }
    bool ButtonDisabled() const { return !Button || Button->state() == TGxPicButton::bsDisabled; }

    void UncheckAndEnable() const
    {
        if (!Action)
            return;
        Action->setChecked(false);
        Action->setEnabled(true);
    }
    // The button goes up (unless it shows disabled); its command is
    // unchecked and enabled.
    void Release() const
    {
        if (Button && !ButtonDisabled())
            Button->setState(TGxPicButton::bsUp);
        UncheckAndEnable();
    }
    // Whether this colleague gives way to a click on aClicked.
    bool Conflicts(const TOp &aClicked) const
    {
        if (!Down() || Button == aClicked.Button)
            return false;
        return Group() == 0 || Group() == aClicked.Group();
    }
};

TButtonMediator::TButtonMediator() = default;
TButtonMediator::~TButtonMediator() = default;

void TButtonMediator::AddNormal(TGxPicButton *aButton, QAction *aAction, TObjMode aMode, int aGIdx)
{
    const bool page = aAction && (aAction->objectName() == kPrePage || aAction->objectName() == kNextPage);
    Remove(aButton);
    FOps.push_back(std::make_unique<TOp>(TOp{page ? TOp::kPage : TOp::kNormal, aButton, aAction, aMode}));
    aButton->setTag(aGIdx);
    aButton->setCommand(aAction);
}

void TButtonMediator::AddForce(TGxPicButton *aButton, QAction *aAction, TObjMode aMode, int aGIdx)
{
    Remove(aButton);
    FOps.push_back(std::make_unique<TOp>(TOp{TOp::kForce, aButton, aAction, aMode}));
    aButton->setTag(aGIdx);
    aButton->setCommand(aAction);
}

void TButtonMediator::Remove(TGxPicButton *aButton)
{
    std::erase_if(FOps, [aButton](const std::unique_ptr<TOp> &op) { return op->Button == aButton; });
}

// Rules of a click:
// - in link mode (the link button down) a click on any other button does
//   not reach the others: a force button is let through, except snapping,
//   which is switched off; any other button is released at once;
// - otherwise every colleague that is down in group 0 or in the clicked
//   button's group is released; a normal button never releases a force one.
void TButtonMediator::Click(TGxPicButton *aButton)
{
    auto it = std::find_if(FOps.begin(), FOps.end(), [aButton](const auto &op) { return op->Button == aButton; });
    if (it == FOps.end())
        return;
    const TOp &clicked = **it;
    if (clicked.Mode != omLink && IsMode(omLink)) {
        if (clicked.Action && clicked.Action->objectName() == kAdsorbMode) {
            SetState(clicked.Action, false);
            return;
        }
        if (clicked.Kind != TOp::kForce) {
            ClearOne(clicked, false);
            return;
        }
    }
    for (const auto &op : FOps) {
        if (clicked.Kind != TOp::kForce && op->Kind == TOp::kForce)
            continue;
        if (op->Conflicts(clicked))
            op->Release();
    }
}

void TButtonMediator::ClearState(bool aForce)
{
    for (const auto &op : FOps)
        ClearOne(*op, aForce);
}

// Normal buttons go up with their commands unchecked and enabled; page
// buttons likewise, but their commands are enabled only where there is a
// page to go to, and the button then shows disabled; force buttons only
// when aForce.
void TButtonMediator::ClearOne(const TOp &aOp, bool aForce)
{
    if (aOp.Kind == TOp::kForce) {
        if (aForce)
            aOp.Release();
        return;
    }
    aOp.UncheckAndEnable();
    if (aOp.Kind == TOp::kPage && aOp.Action && CurrentPage && PageCount) {
        const int page = CurrentPage();
        if (aOp.Action->objectName() == kPrePage)
            aOp.Action->setEnabled(page > 1);
        else
            aOp.Action->setEnabled(page < PageCount() - 1);
    }
    if (!aOp.Button || aOp.Button->state() == TGxPicButton::bsUp)
        return;
    const bool commandOff = aOp.Action && !aOp.Action->isEnabled();
    aOp.Button->setState(commandOff ? TGxPicButton::bsDisabled : TGxPicButton::bsUp);
}

bool TButtonMediator::IsMode(TObjMode aMode) const
{
    return std::any_of(FOps.begin(), FOps.end(), [aMode](const auto &op) { return op->Mode == aMode && op->Down(); });
}

// A command fired from a tool button: the check marks of the commands held
// here follow their buttons, so every other command whose button is not down
// is unchecked, and the fired one shows its button's state. (Unchecking a
// command whose button stays down, such as snapping, would make its menu
// entry turn it on again instead of off.)
void TButtonMediator::SetActionState(QAction *aAction)
{
    for (const auto &op : FOps) {
        if (!op->Action || !op->Action->isCheckable())
            continue;
        if (op->Action == aAction && !op->Button)
            continue;
        op->Action->setChecked(op->Down());
    }
}

void TButtonMediator::SetState(QAction *aAction, bool aCheck)
{
    for (const auto &op : FOps) {
        if (op->Action != aAction || !aAction)
            continue;
        aAction->setChecked(aCheck);
        if (op->Button && !op->ButtonDisabled())
            op->Button->setState(aCheck ? TGxPicButton::bsDown : TGxPicButton::bsUp);
        return;
    }
}

int TButtonMediator::GetButtonState(QAction *aAction) const
{
    TGxPicButton *b = ButtonOf(aAction);
    return b ? b->state() : TGxPicButton::bsDisabled;
}

void TButtonMediator::SetButtonState(QAction *aAction, int aState)
{
    if (TGxPicButton *b = ButtonOf(aAction))
        b->setState(static_cast<TGxPicButton::TState>(aState));
}

TGxPicButton *TButtonMediator::ButtonOf(QAction *aAction) const
{
    if (!aAction)
        return nullptr;
    for (const auto &op : FOps)
        if (op->Action == aAction)
            return op->Button;
    return nullptr;
}

// The tool mode the buttons stand for, in this order: link, dropper, paint,
// rotate; omNon when none of those buttons is down (the property button does
// not stay down, so it never makes a mode here).
TObjMode TButtonMediator::Mode() const
{
    for (TObjMode m : {omLink, omSpoit, omCoating, omRotate})
        if (IsMode(m))
            return m;
    return omNon;
}

void TButtonMediator::PressLink()
{
    for (const auto &op : FOps) {
        if (op->Mode != omLink)
            continue;
        if (op->Action)
            SetState(op->Action, true);
        else if (op->Button)
            op->Button->setState(TGxPicButton::bsDown);
        return;
    }
}

void TButtonMediator::SetSelectAllChecked(bool aValue)
{
    if (SelectAllAction)
        SelectAllAction->setChecked(aValue);
}

} // namespace mirtas
