#pragma once
// The program's text edit windows: one at a time, over the object edited on
// the page surface or over a memo panel of the authoring window.
#include "model/ModelHooks.h"

#include <QPointer>
#include <functional>

class QWidget;

namespace mirtas {

class TKvEditorWin;

class TTextEditHost final : public ITextEditHost {
public:
    struct TWiring {
        QWidget *Surface = nullptr; // the page surface: windows over objects
        QWidget *Window = nullptr;  // the authoring window: windows over its panels
        // Editing aObj begins (menus off, the object's state recorded).
        std::function<void(TCommonObj &aObj)> Began;
        // Editing aObj ended; aChanged: its text or format changed. aObj is
        // none when the object went while it was edited.
        std::function<void(TCommonObj *aObj, bool aChanged)> Ended;
    };
    explicit TTextEditHost(TWiring aWiring);
    ~TTextEditHost() override;

    bool StartEdit(TCommonObj &aObj, bool aScroll, const QRect *aPlace) override;
    void EndEdit(TCommonObj &aObj) override;
    bool Editing(const TCommonObj &aObj) const override;
    void Forget(const TCommonObj &aObj) override;

    // The open edit window, or none.
    TKvEditorWin *Window() const { return FWindow; }
    // Ends the open edit, whatever it edits (the book closes, a lesson starts).
    void EndAll();

private:
    void Finish();

    TWiring FWiring;
    QPointer<TKvEditorWin> FWindow;
    TCommonObj *FObj = nullptr;
};

} // namespace mirtas
