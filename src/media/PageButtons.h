#pragma once
// The page buttons of a lesson: next page ("次ページボタン"), previous page
// ("前ページボタン") and page reset ("ページクリア"). Each is a button made
// from a stamp whose hidden action asks the lesson's page controller for
// the move; the page reset button can also reset its page whenever the
// page is shown again.
#include "actions/PageActions.h"
#include "media/StampButton.h"

namespace mirtas {

// ---- hidden actions and their executors ----

class TForwardActEx : public TPageEx {
public:
    using TPageEx::TPageEx;

protected:
    // One page on.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;
};

class TBackActEx : public TPageEx {
public:
    using TPageEx::TPageEx;

protected:
    // One page back (page 1 is shown again on page 1).
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;
};

class TClearActEx : public TPageEx {
public:
    using TPageEx::TPageEx;

protected:
    // The current page is reset.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;
};

// The class of the hidden actions ("ページ制御", made by the buttons only).
const TObjInfo &PageButtonActionInfo();

// A button's hidden page action: object name "ページ制御", its executor
// only in a lesson.
template <typename TEx>
class TPageButtonAction : public TCompoAction {
public:
    TPageButtonAction(TMakeInfo2 &aInfo, const QString &aName) : TCompoAction(aInfo)
    {
        Param.ObjName = QStringLiteral("ページ制御");
        if (!aName.isEmpty())
            Name = aName;
    }
    const TObjInfo &GetObjInfo() const override { return PageButtonActionInfo(); }
    void CreateMode(TSysMode aMode) override
    {
        if (aMode == smExec)
            SetEx(std::make_unique<TEx>(*this));
    }
};

using TForwardAction = TPageButtonAction<TForwardActEx>;
using TBackAction = TPageButtonAction<TBackActEx>;

// Its own kinds also hold atShow and awPage.
class TClearAction : public TPageButtonAction<TClearActEx> {
public:
    explicit TClearAction(TMakeInfo2 &aInfo);
};

// ---- the buttons ----

class TForwardButton : public TStampCompo {
public:
    explicit TForwardButton(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

class TBackButton : public TStampCompo {
public:
    explicit TBackButton(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

class TPageClearButton : public TStampCompo {
public:
    // The option "ON頁で作動" is kept in ObjValue: this when set, 0 when not.
    static constexpr std::int32_t kResetOnOpen = 9;

    explicit TPageClearButton(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    bool ResetOnOpen() const { return Param.objValue() > 0; }
    void SetResetOnOpen(bool aValue) { Param.setObjValue(aValue ? kResetOnOpen : 0); }
    // Whether its page was opened once since the button was made.
    bool Opened() const { return FOpend; }

    // Authoring: as any container. Lesson: when opened before and
    // "ON頁で作動" is set, the page is reset (which makes a new button);
    // otherwise the children open and the button remembers it.
    void Open(int aPNo) override;
    // The page "実 行": "ON頁で作動".
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;

private:
    bool FOpend = false;
};

// Registers the three page buttons.
void registerPageButtonClasses(TObjClassList &aList);

} // namespace mirtas
