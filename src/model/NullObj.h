#pragma once
// Small nodes of the tree: the point-sized null node ("空OBJ") that starts
// every lesson walk, and the proxy that stands for another node.
#include "model/CommonObj.h"
#include "model/ModelHooks.h"
#include "model/ObjInfo.h"

namespace mirtas {

class TNullObj : public TCommonObj {
public:
    explicit TNullObj(TMakeInfo2 &aInfo) : TCommonObj(aInfo) {}
    TNullObj(TMakeInfo2 &aInfo, const TRealPoint &aPos);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    bool PtinSelf(const TRealPoint &, TSearch) const override { return false; }
    TCommonObj *Search(const TRealPoint &, TSearch) override { return nullptr; }
};

// Stands for another node (not owned); cleared when that node goes.
class TProxy : public TCommonObj, private IObjWatcher {
public:
    TProxy(TMakeInfo2 &aInfo, TCommonObj *aSelf);
    ~TProxy() override;

    TCommonObj *Self() const { return FSelf; }
    void SetSelf(TCommonObj *aSelf);
    const TObjInfo &GetObjInfo() const override;
    void CreateMode(TSysMode aMode) override;

private:
    void ObjectGone(const TCommonObj *aObj) override;
    TCommonObj *FSelf;
};

} // namespace mirtas
