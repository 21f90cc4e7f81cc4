#pragma once
// What the handlers need of the window's commands: the command that put a
// handler into a tool mode (checked or not), the tool buttons, and the
// colour sample that painting reads and the dropper writes. The authoring
// window's command set implements them; without a window the plain ones
// below stand in.
#include "model/ObjKinds.h"
#include "platform/Color.h"

namespace mirtas {

// A checkable command.
class IToolAction {
public:
    virtual ~IToolAction() = default;
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool aValue) = 0;
};

// The tool buttons of the window and their mediator.
class IToolButtons {
public:
    virtual ~IToolButtons() = default;
    // Every tool button goes up.
    virtual void ReleaseButtons() {}
    // Whether the rotate tool button is down.
    virtual bool RotateDown() const { return false; }
    // The mode the mediator is in (omLink while the link button is down,
    // omSpoit while the dropper's is).
    virtual TObjMode Mode() const { return omNon; }
    virtual void PressLink() {}
    // The select-all command's check mark.
    virtual void SetSelectAllChecked(bool) {}
    // The colour picker shows a new sample colour.
    virtual void SampleChanged(TColor) {}
};

// A checkable command with no window behind it.
class TPlainToolAction : public IToolAction {
public:
    bool Checked() const override { return FChecked; }
    void SetChecked(bool aValue) override { FChecked = aValue; }

private:
    bool FChecked = false;
};

// The colour sample panel: the dropper sets it, painting uses it.
struct TColorSample {
    TColor Color = 0x00FFFFFF;
};

} // namespace mirtas
