/*
 * Implements the stamp button: a TStampCompo whose first child is a TActionStamp picture and which
 * owns a hidden TCompoAction in FAction that the picture links to. Drawing, hit-testing, grabbing
 * and the button's maker forward to that picture. After anything that may change the picture,
 * FollowStamp copies its points, bounds and rotation centre back onto the button. In a lesson,
 * TStampCompoEx runs the picture's TStampExe, which either acts on a given action or hands the
 * walk to the linked hidden action's executor.
 */
#include "media/StampButton.h"

#include "figures/Rectangles.h"
#include "model/MakeInfo.h"
#include "model/ObjKinds.h"
#include "stream/MetaStream.h"

namespace mirtas {

namespace {

const QString kActionStampName = QStringLiteral("アクションスタンプ");

} // namespace

// ---- the picture ----

TActionStamp::TActionStamp(TMakeInfo2 &aInfo) : TCustomStamp(aInfo)
{
    // Adds atAction to the atShow that stampParam gave; TStampLink holds the picture's link to the
    // hidden action.
    Param.ActType = setOf(atShow, atAction);
    SetLink(std::make_unique<TStampLink>(*this));
}

const TObjInfo &TActionStamp::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(-1, QStringLiteral("スタンプ"), kActionStampName, setOf(otSurface, otStamp),
                                 setOf(atShow, atDrag, atSize, atRotate), &MakeAs<TActionStamp>);
        i.Caption = QStringLiteral("スタンプ");
        i.Hint = QStringLiteral("スタンプのサンプル");
        return i;
    }();
    return info;
}

// Null when the parent is not a TStampCompo.
TStampCompo *TActionStamp::Compo() const { return dynamic_cast<TStampCompo *>(Parent()); }

void TActionStamp::CreateMode(TSysMode aMode)
{
    // A rectangle maker is set in every mode, and the executor only in smExec.
    SetMaker(std::make_unique<TDrawRectMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TStampExe>(*this));
}

void TActionStamp::SetVisible(bool aValue)
{
    // An unchanged value returns early, so the button's FVisible is written only on a real change.
    if (aValue == GetVisible())
        return;
    TCustomStamp::SetVisible(aValue);
    if (TStampCompo *compo = Compo())
        compo->FVisible = aValue;
}

void TActionStamp::SetLinkedId(std::int64_t aId)
{
    // The linked object's id wins. Without one, the given id is clamped at 0, e.g. -5 becomes 0
    // and 12 stays 12.
    EventParam.Click = LinkedObj() ? LinkedObj()->Id() : std::max<std::int64_t>(aId, 0);
}

// ---- executors ----

bool TStampExe::Run(TCircuit &aCircuit, TCommonObj *aAction)
{
    // With an action given, DoAct runs and the method returns true. Without one, the walk goes to
    // the linked hidden object's executor, and the result is false when there is no linked object
    // or executor.
    if (aAction) {
        DoAct(aAction);
        return true;
    }
    TCommonObj *hidden = Obj().LinkedObj();
    TExe *next = hidden ? hidden->Ex() : nullptr;
    return next && next->Exec(aCircuit, nullptr);
}

TStampCompoEx::TStampCompoEx(TStampCompo &aSelf) : TExe(aSelf) {}

bool TStampCompoEx::Run(TCircuit &aCircuit, TCommonObj *aAction)
{
    // Precondition: Self is a TStampCompo.
    auto &button = static_cast<TStampCompo &>(Self());
    TActionStamp *stamp = button.Stamp();
    TExe *ex = stamp ? stamp->Ex() : nullptr;
    // Returns false when there is no picture or the picture has no executor.
    if (!ex)
        return false;
    const bool done = ex->Exec(aCircuit, aAction);
    // An action may have moved, turned or resized the picture.
    button.FollowStamp();
    return done;
}

// ---- the button ----

TObjParam TStampCompo::DefaultParam()
{
    TObjParam p;
    p.ObjName = QStringLiteral("ボタン");
    p.Layer = 10;
    p.Priority = 50;
    p.ActType = setOf(atShow, atAction);
    p.Grabs = 8;
    p.LineColor = clBlack;
    return p;
}

TStampCompo::TStampCompo(TMakeInfo2 &aInfo, const TObjParam &aParam) : TRepreCompo(aInfo, aParam)
{
    // Sizes the grab handles to Param.Grabs, e.g. 8 with the defaults.
    EnsureGrabInfo().SetCount(Param.Grabs);
}

TStampCompo::~TStampCompo()
{
    // Teardown order: the executor is dropped first, then the children, and the hidden action
    // last, so no child still holds the action's raw pointer when it is freed.
    SetEx(nullptr);
    FPool->Clear();
    FAction.reset();
}

TActionStamp *TStampCompo::Stamp() const
{
    // Only child 0 counts, and only if it is a TActionStamp.
    return Count() > 0 ? dynamic_cast<TActionStamp *>(Objs().GetParts(0)) : nullptr;
}

std::unique_ptr<TActionStamp> TStampCompo::MakeStamp(const TGrabRect *aFrame)
{
    auto stamp = MakeObj<TActionStamp>(Info());
    Info().CreateName(*stamp, Param.ObjName);
    // The picture comes from FPictureName, so that field must be set before this call.
    stamp->Data(QStringLiteral("ファイル名"), FPictureName);
    // The frame is applied only when it has at least 8 points; a null or shorter frame keeps the
    // stamp's own shape.
    if (aFrame && aFrame->size() >= 8)
        stamp->GrabToPolygon(*aFrame);
    if (stamp->Maker())
        stamp->Maker()->SetCenter();
    return stamp;
}

void TStampCompo::CreateStamp(const QString &aPicture, std::unique_ptr<TCompoAction> aAction)
{
    FPictureName = aPicture;
    // Any existing children are cleared before the new picture is added.
    FPool->Clear();
    TCommonObj *stamp = AddObj(MakeStamp(nullptr));
    FAction = std::move(aAction);
    // The picture gets only a raw pointer; FAction keeps ownership of the action.
    stamp->SetLinkedObj(FAction.get());
    FollowStamp();
}

void TStampCompo::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TCompoMaker>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TStampCompoEx>(*this));
}

bool TStampCompo::LoadFromStream(TMetaStream &aStream)
{
    // The children read replace the picture the constructor made.
    const bool ok = TRepreCompo::LoadFromStream(aStream);
    TActionStamp *stamp = Stamp();
    // If the record held no picture child, one is made from FPolygon as read and inserted at index
    // 0.
    if (!stamp)
        stamp = static_cast<TActionStamp *>(FPool->InsertAt(0, MakeStamp(&FPolygon)));
    // FAction can be null when CreateStamp never ran. When it exists, it is not a child, so it is
    // relinked and given the current system mode here.
    if (FAction) {
        stamp->SetLinkedObj(FAction.get());
        FAction->CreateMode(Info().SysMode);
    }
    FollowStamp();
    return ok;
}

void TStampCompo::FollowStamp()
{
    const TActionStamp *stamp = Stamp();
    // Without a picture, FollowStamp does nothing and the button keeps its own geometry.
    if (!stamp)
        return;
    FPolygon = stamp->Points();
    SetBoundsRect(stamp->BoundsRect());
    FRCenter = stamp->RCenter();
}

TRealPoint TStampCompo::BCenter() const
{
    const TActionStamp *stamp = Stamp();
    return stamp ? stamp->BCenter() : TRepreCompo::BCenter();
}

void TStampCompo::Paint(TCanvas &aCanvas)
{
    // An invisible picture is not painted; DrawObj, below, draws the picture without checking
    // visibility.
    if (TActionStamp *stamp = Stamp(); stamp && stamp->GetVisible())
        stamp->Paint(aCanvas);
}

void TStampCompo::DrawObj(TCanvas &aCanvas)
{
    if (TActionStamp *stamp = Stamp())
        stamp->DrawObj(aCanvas);
}

void TStampCompo::ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py)
{
    if (TActionStamp *stamp = Stamp(); stamp && stamp->GetVisible())
        stamp->ZoomDraw(aCanvas, aZoom, px, py);
}

TCommonObj *TStampCompo::Search(const TRealPoint &aPos, TSearch aKind)
{
    // The button's own area must be hit first, and then the picture too. The button, not the
    // picture, is returned, so a click selects the whole button.
    if (!PtinSelf(aPos, aKind))
        return nullptr;
    TActionStamp *stamp = Stamp();
    return stamp && stamp->Search(aPos, aKind) ? this : nullptr;
}

void TStampCompo::Move(const TRealPoint &aOffset)
{
    // The base moves the children; FollowStamp then copies the picture's new geometry onto the
    // button.
    TRepreCompo::Move(aOffset);
    FollowStamp();
}

void TStampCompo::Scaling(double aRate, const TRealPoint &aOrg)
{
    TRepreCompo::Scaling(aRate, aOrg);
    FollowStamp();
}

void TStampCompo::ReMake()
{
    if (TActionStamp *stamp = Stamp())
        stamp->ReMake();
    FollowStamp();
}

void TStampCompo::GrabToPolygon(const TGrabRect &aGrab)
{
    // Without a picture, FPolygon takes the grab rectangle directly.
    if (TActionStamp *stamp = Stamp()) {
        stamp->GrabToPolygon(aGrab);
        FPolygon = stamp->Points();
    } else {
        FPolygon = aGrab;
    }
}

void TStampCompo::SetVisible(bool aValue)
{
    FVisible = aValue;
    // FVisible is set on the button, and the same value goes to every child.
    for (TCommonObj *child : *FPool)
        child->SetVisible(aValue);
}

void TStampCompo::ZoomPolygon(double aRate)
{
    for (TCommonObj *child : *FPool)
        if (auto *drawn = dynamic_cast<TDrawObj *>(child))
            drawn->ZoomPolygon(aRate);
    FollowStamp();
}

bool TStampCompo::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    TActionStamp *stamp = Stamp();
    // Returns false when there is no picture.
    return stamp && stamp->CheckForm(pNo, pRect, pOffset);
}

TGrabRect TStampCompo::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth)
{
    TActionStamp *stamp = Stamp();
    // Without a picture, the drag rectangle is returned unchanged.
    return stamp ? stamp->FormatGrab(pNo, pOffset, pDragRect, pWidth) : pDragRect;
}

void TStampCompo::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (TActionStamp *stamp = Stamp())
        stamp->DrawDragImage(aCanvas, aPoints);
}

TLink *TStampCompo::GetLink() const
{
    const TActionStamp *stamp = Stamp();
    // The button's link is the picture's link, or null when there is no picture.
    return stamp ? stamp->GetLink() : nullptr;
}

// ---- the button's maker ----

TCustomMaker *TCompoMaker::StampMaker() const
{
    // Null when the button has no picture or the picture has no maker.
    TActionStamp *stamp = Button().Stamp();
    return stamp ? stamp->Maker() : nullptr;
}

TCanvas *TCompoMaker::Canvas() const
{
    TCustomMaker *maker = StampMaker();
    // Falls back to the button maker's own canvas.
    return maker ? maker->Canvas() : TCustomMaker::Canvas();
}

void TCompoMaker::Open()
{
    if (TCustomMaker *maker = StampMaker())
        maker->Open();
}

void TCompoMaker::Close()
{
    if (TCustomMaker *maker = StampMaker())
        maker->Close();
}

void TCompoMaker::Paint(TCanvas &aCanvas) { Button().Paint(aCanvas); }

void TCompoMaker::SetCenter()
{
    if (TCustomMaker *maker = StampMaker())
        maker->SetCenter();
    // The button follows the picture after it is centred, even when there is no picture maker.
    Button().FollowStamp();
}

void TCompoMaker::Update()
{
    if (TCustomMaker *maker = StampMaker())
        maker->Update();
}

void TCompoMaker::ReMake(const TGrabRect *aGrab)
{
    if (TCustomMaker *maker = StampMaker())
        maker->ReMake(aGrab);
    // The button follows the picture after every remake, even when there is no picture maker.
    Button().FollowStamp();
}

void TCompoMaker::Refresh()
{
    // The area is invalidated before and after the change, so both the old and the new areas are
    // repainted.
    Invalidate(false);
    SetCenter();
    Update();
    Invalidate(false);
}

void TCompoMaker::ReleaseProperty()
{
    if (TActionStamp *stamp = Button().Stamp()) {
        // The button's transparency is pushed to the picture, and its cached render is dropped so
        // the new value shows. The picture's maker then releases too, and FollowStamp runs even
        // without a picture.
        stamp->Param.Transparency = Button().Param.Transparency;
        stamp->ForgetRender();
        if (stamp->Maker())
            stamp->Maker()->ReleaseProperty();
    }
    Button().FollowStamp();
}

} // namespace mirtas
