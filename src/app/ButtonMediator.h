#pragma once
// Keeps the tool buttons of a window consistent: buttons of one group (or
// of group 0) release each other, force buttons are released only on
// request, link mode lets only some buttons through, and the page buttons
// follow the page number. The handlers see it as their tool buttons.
#include "interact/ToolHooks.h"
#include "model/ObjKinds.h"

#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace mirtas {

class TGxPicButton;

class TButtonMediator : public IToolButtons {
public:
    TButtonMediator();
    ~TButtonMediator() override;

    // Registers a button with its command, tool mode and group; the button's
    // tag becomes the group, its command the given one.
    void AddNormal(TGxPicButton *aButton, QAction *aAction, TObjMode aMode, int aGIdx);
    void AddForce(TGxPicButton *aButton, QAction *aAction, TObjMode aMode, int aGIdx);
    void Remove(TGxPicButton *aButton);

    // A button was pressed: conflicting colleagues release themselves (see
    // the rules in the source).
    void Click(TGxPicButton *aButton);
    // Every colleague releases itself; force buttons only with aForce.
    void ClearState(bool aForce);
    // Whether a colleague of that tool mode is down.
    bool IsMode(TObjMode aMode) const;
    // A command fired from a button: the check marks of the commands held
    // here follow their buttons (others not down are unchecked).
    void SetActionState(QAction *aAction);
    // Check or uncheck the command and put its button down or up.
    void SetState(QAction *aAction, bool aCheck);
    // The state of the button holding the command (disabled when none does).
    int GetButtonState(QAction *aAction) const;
    void SetButtonState(QAction *aAction, int aState);
    // The button that carries the command, if any.
    TGxPicButton *ButtonOf(QAction *aAction) const;

    // The page buttons ask for the current page and the page count
    // (including the common page).
    std::function<int()> CurrentPage;
    std::function<int()> PageCount;

    // ---- IToolButtons ----
    void ReleaseButtons() override { ClearState(false); }
    bool RotateDown() const override { return IsMode(omRotate); }
    TObjMode Mode() const override;
    void PressLink() override;
    void SetSelectAllChecked(bool aValue) override;
    // The select-all command (its check mark follows the selection).
    QAction *SelectAllAction = nullptr;

private:
    struct TOp;
    void ClearOne(const TOp &aOp, bool aForce);
    std::vector<std::unique_ptr<TOp>> FOps;
};

} // namespace mirtas
