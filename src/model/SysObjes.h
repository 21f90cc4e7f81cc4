#pragma once
// The hidden system objects of a page ("SysObjesホルダ"): two text editors
// ("Sys文字編集") and, on the common page, the print settings ("印刷設定").
// Those classes come from the text and print libraries; the holder makes
// them through the registry when they are registered.
#include "model/CustomCompo.h"
#include "model/ObjInfo.h"

namespace mirtas {

class TSysObjes : public TCustomCompo {
public:
    static inline const QString kDisplayName = QStringLiteral("SysObjesホルダ");
    static inline const QString kEditorName = QStringLiteral("Sys文字編集");
    static inline const QString kPrintName = QStringLiteral("印刷設定");

    explicit TSysObjes(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // Adds the two text editors when their class is registered.
    void MakeEditors();
    // The print-settings object, made when missing (none when its class is
    // not registered).
    TCommonObj *AddPrintObj();
};

} // namespace mirtas
