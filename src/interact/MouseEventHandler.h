#pragma once
// The mouse handler of a page view: it receives all mouse input for the
// page and forwards it to its one current interaction state, builds the
// following state through the state's maker, owns the handle set of the
// selection and the drag engine, and paints the handles and outlines over
// the page after the page itself.
#include "interact/CustomEvent.h"
#include "interact/InputEvent.h"
#include "interact/ToolHooks.h"
#include "model/ModelHooks.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace mirtas {

class IMessageService;
class TClassBehaviours;
class IPageView;
class TCanvas;
class TCustomCompo;
class TDrag;
class TGripGrabs;
class TMakeInfo2;
class IPropertyBox;

// An error whose message the window shows to the teacher.
class EInteractError : public std::exception {
public:
    explicit EInteractError(QString aMessage) : FMessage(std::move(aMessage)), FBytes(FMessage.toUtf8()) {}
    const QString &message() const { return FMessage; }
    const char *what() const noexcept override { return FBytes.constData(); }

private:
    QString FMessage;
    QByteArray FBytes;
};

class TMouseEventHandler : public IGrabHandle, private IObjWatcher {
public:
    using TButtonEvent = std::function<void(TMouseButton, TShiftState, int, int)>;
    using TMoveEvent = std::function<void(TShiftState, int, int)>;
    using TNotify = std::function<void()>;

    TMouseEventHandler(IPageView &aView, TMakeInfo2 &aInfo);
    ~TMouseEventHandler() override;
    TMouseEventHandler(const TMouseEventHandler &) = delete;
    TMouseEventHandler &operator=(const TMouseEventHandler &) = delete;

    // Builds the handle set, the drag engine and the first state; aHandler,
    // when given, is a previous handler whose clipboard is carried over.
    virtual void Construct(TMouseEventHandler *aHandler) = 0;

    // ---- input, in the order the page widget delivers it ----
    virtual void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y);
    virtual void MouseMove(TShiftState aShift, int X, int Y);
    virtual void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y);
    virtual void DblClick();

    // ---- states ----
    virtual void SetActiveObj(TCommonObj *aValue);
    TCommonObj *ActiveObj() const override { return FActiveObj; }
    // Makes an object of a palette class on aPool, opened in the drag engine.
    virtual TCommonObj *CreateObject(const QString &aClass, TCustomCompo *aPool);
    virtual void CreateNullEvent();
    // The normal way to switch state: through the current state's maker.
    virtual void CreateEvent(TEventClass aEvent, TCommonObj *aObj);
    // The tool-mode switch of the commands.
    virtual void CreateEvent(IToolAction *aAction, TObjMode aObjMode) = 0;
    virtual void CreateNormalEvent() = 0;
    // Handles (or the multiple selection) over the page.
    virtual void PaintGrab(TCanvas &aCanvas) = 0;
    // Everything drawn over the page: the handles, then the outlines and
    // bands of the state in force.
    virtual void PaintOver(TCanvas &aCanvas);
    virtual void ClearActive() = 0;
    TCommonObj *ParentUseObj(TCommonObj *) const override { return nullptr; }
    // Replaces the current state by a new aEvent on FObj, unless it is one already.
    void ChangeEvent(TEventClass aEvent);
    // Makes aEvent the current state, freeing the old one (after the
    // dispatch in progress, if any).
    void SetMouseEvent(std::unique_ptr<TCustomEvent> aEvent);
    // The current state leaves: its destroy hook runs and it is freed
    // (after the dispatch in progress, if any).
    void EndMouseEvent();

    // ---- IGrabHandle ----
    TGrabState GrabState() const override { return FGrabState; }
    void SetGrabState(TGrabState aState) override { FGrabState = aState; }
    TObjMode ObjMode() const override { return FObjMode; }
    void SetObjMode(TObjMode aMode) override { FObjMode = aMode; }
    void DropActive() override { ClearActive(); }
    void ClosePage() override;

    // ---- parts ----
    TCustomEvent *MouseEvent() const { return FMouseEvent.get(); }
    TGripGrabs *GripGrabs() const { return FGripGrabs.get(); }
    TDrag *Drag() const { return FDrag.get(); }
    IPageView &View() const { return FView; }
    TMakeInfo2 &Info() const { return FInfo; }
    // The page shown (the container searched and edited).
    TCustomCompo *Root() const { return RootObj ? RootObj() : nullptr; }
    TCommonObj *Obj() const { return FObj; }
    void SetObj(TCommonObj *aObj) { FObj = aObj; }
    void SetCursor(TCursor aCursor);
    TCursor Cursor() const;

    // Where changes are recorded; a recorder that keeps nothing by default.
    IAuthorRecord &Undo() const { return *FUndo; }
    void SetUndo(IAuthorRecord *aUndo);
    IToolButtons &Buttons() const { return *FButtons; }
    void SetButtons(IToolButtons *aButtons);
    // Whether a window's tool buttons were given.
    bool HasButtons() const;
    // The property box of the window (none until it exists).
    IPropertyBox *PropertyBox = nullptr;
    // Where errors are shown (none: they are dropped).
    IMessageService *Messages = nullptr;
    // Shows an error's message.
    void ShowError(const QString &aMessage) const;
    // What the classes offer in place of the engine's states (none offered
    // until the program gives its registry; not owned).
    const TClassBehaviours &Behaviours() const { return *FBehaviours; }
    void SetBehaviours(const TClassBehaviours *aBehaviours);

    // The state classes this handler uses.
    TEventClass Create1Class = nullptr;
    TEventClass Create2Class = nullptr;
    TEventClass NormalClass = nullptr;
    TEventClass CreateClass = nullptr;
    TEventClass TakeObjClass = nullptr;
    TEventClass MultiObjClass = nullptr;
    TEventClass CoatingClass = nullptr;
    TEventClass SpoitClass = nullptr;

    // The object chosen on the palette, made on the page; none: nothing to place.
    std::function<TCommonObj *()> RequestNewObj;
    std::function<TCustomCompo *()> RootObj;
    // The command that put the handler into its tool mode.
    IToolAction *Action = nullptr;
    TColorSample ColorSample;

    // The mouse events, bound by the current state and cleared when it
    // leaves; nothing else keeps them.
    TButtonEvent OnMouseDown;
    TMoveEvent OnMouseMove;
    TButtonEvent OnMouseUp;
    TNotify OnDblClick;
    const void *EventsOwner = nullptr;
    // The context menu was asked for by the last press.
    bool ShowPopupMenu = false;

protected:
    // The handler's own press, move and release handling: the bound events.
    void FireMouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y);
    void FireMouseMove(TShiftState aShift, int X, int Y);
    void FireMouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y);
    // The next state at a press.
    virtual TEventClass ChooseEvent(TShiftState aShift, int X, int Y) = 0;
    // A state that takes the mouse over the current one while it lives (the
    // property box's); the current state keeps its own events meanwhile.
    virtual TCustomEvent *Overlay() const { return nullptr; }
    // The follower asked for at a release, built through the state's maker.
    void FollowChangeClass();

    // Keeps states replaced during a dispatch alive until it ends.
    class TDispatch {
    public:
        explicit TDispatch(TMouseEventHandler &aHandler) : FHandler(aHandler) { ++FHandler.FDispatchDepth; }
        ~TDispatch();
    private:
        TMouseEventHandler &FHandler;
    };

    void ObjectGone(const TCommonObj *aObj) override;

    TGrabState FGrabState = gsNormal;
    TObjMode FObjMode = omNon;
    TCommonObj *FObj = nullptr;
    TCommonObj *FActiveObj = nullptr;
    std::unique_ptr<TCustomEvent> FMouseEvent;
    std::unique_ptr<TGripGrabs> FGripGrabs;
    std::unique_ptr<TDrag> FDrag;
    IPageView &FView;
    TMakeInfo2 &FInfo;

private:
    void Retire(std::unique_ptr<TCustomEvent> aEvent);

    IAuthorRecord *FUndo;
    IToolButtons *FButtons;
    const TClassBehaviours *FBehaviours;
    int FDispatchDepth = 0;
    std::vector<std::unique_ptr<TCustomEvent>> FRetired;
};

} // namespace mirtas
