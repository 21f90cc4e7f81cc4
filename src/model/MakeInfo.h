#pragma once
// The maker context: the current mode, the view objects are made for, the id
// generator, and making a node from a stored object record by its class
// display name.
#include "model/CommonObj.h"
#include "model/ModelHooks.h"
#include "model/Nesting.h"
#include "model/NameParent.h"
#include "model/ObjInfo.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace mirtas {

class IClock;
class IScheduler;
class TCanvas;
class TCommonObj;
class TCustomCompo;
class TLink;
class TMetaStream;
class TObjClassList;
class TSysInfo;

class TMakeInfo {
public:
    TSysMode SysMode = smAuthor;     // written through TSysInfo::SetSysMode
    IPageSurface *Base = nullptr;     // the page surface (not owned)
    TCanvas *Canvas = nullptr;        // its canvas while painting (not owned)
    IGrabHandle *GrabHandle = nullptr; // the mouse handler in force (not owned)
    TCustomCompo *RootObj = nullptr;  // the root composite (not owned)
};

class TMakeInfo2 : public TMakeInfo {
public:
    // Nesting of composites a reader follows before it gives up.
    static constexpr int kMaxNesting = mirtas::kMaxNesting;

    TMakeInfo2(TObjClassList &aClasses, const IClock &aClock);
    TMakeInfo2(const TMakeInfo2 &) = delete;
    TMakeInfo2 &operator=(const TMakeInfo2 &) = delete;

    void Assign(const TMakeInfo &aSource);
    void Construct(IPageSurface *aBase, TCanvas *aCanvas, IGrabHandle *aGrabHandle, TCustomCompo *aRoot);

    TObjClassList &ClassList() const { return FClasses; }
    // The clock of the program (objects that run measure time on it).
    const IClock &Clock() const { return FClock; }
    TSysInfo *SysInfo() const { return FSysInfo; }
    void SetSysInfo(TSysInfo *aSysInfo) { FSysInfo = aSysInfo; }

    TNameParent NameParent;
    // The lesson history while a lesson runs (not owned); none: nothing recorded.
    ILessonRecord *LessonRecord = nullptr;
    // The media services (not owned); none: pictures and sounds are not shown.
    IMediaServices *Media = nullptr;
    // The scheduler the lesson's timers tick on (not owned); none: nothing
    // runs on its own.
    IScheduler *Scheduler = nullptr;
    // The lesson's page controller (not owned); none: page actions and
    // page buttons do nothing.
    IPageControl *PageControl = nullptr;
    // The text edit windows (not owned); none: text objects are not edited.
    ITextEditHost *TextEdit = nullptr;
    // True while a record being read tells its object the file name it
    // stored: that name is looked up among the book's own pictures and
    // media, never opened as a path.
    bool TellingStoredName = false;
    // Text of a fresh id.
    QString CreateId();
    // Gives aObj a fresh id and the name aName (its display name when empty)
    // + "[" + id text + "]"; returns the name.
    QString CreateName(TCommonObj &aObj, const QString &aName = QString());

    // The class info of a display name in the current mode.
    TObjInfo GetInfo(const QString &aName) const;
    // A fresh, named node of a display name in the current mode; none when unknown.
    std::unique_ptr<TCommonObj> CreateObject(const QString &aName);

    // How the node for a record was made.
    enum TMadeAs : std::uint8_t {
        maClass,       // as the class its record names
        maUnknown,     // placeholder: no class of that name in this mode
        maUnnamed,     // placeholder: the record is too damaged to name its class
        maFailed       // placeholder: the class could not be made
    };
    struct TRecordClass {
        QString name;  // the display name stored in the record
        TMadeAs madeAs = maClass;
    };

    // Makes the node for the object record at the stream's position: the
    // class of its display name in the current mode, told its file name
    // ("ファイル名") before it reads; the placeholder ("仮オブジェクト") when
    // the class is unknown or cannot be made. None when the stream is at its
    // end. The stream is left just after the record's length word. aClass,
    // when given, learns the stored name and how the node was made.
    std::unique_ptr<TCommonObj> LoadFromStream(TMetaStream &aStream, TRecordClass *aClass = nullptr);
    // The placeholder for a record that cannot be read as its own class.
    std::unique_ptr<TCommonObj> MakePlaceholder();

    // Rebuilds the visible objects that lie over aObj in aObjList's pool (the
    // root's when none), collecting them into aOverTopList (a list of its own
    // when none); nothing when that list already holds the root.
    void ReMakeFrontObj(TCommonObj &aObj, TCustomCompo *aObjList, TObjList *aOverTopList);

    // Readers of nested child lists hold one of these per level; past
    // kMaxNesting levels the constructor raises EStreamError.
    class TNestGuard {
    public:
        explicit TNestGuard(TMakeInfo2 &aInfo);
        ~TNestGuard() { --FInfo.FLoadDepth; }
        TNestGuard(const TNestGuard &) = delete;
        TNestGuard &operator=(const TNestGuard &) = delete;
    private:
        TMakeInfo2 &FInfo;
    };

    // Whether the record of a display name is followed by a child list: the
    // table of known classes first, then a class registered under that name
    // (asked once, by making one), otherwise not.
    bool StoresChildList(const QString &aName);

    // Told of every record a reader drops, cuts short or keeps only as the
    // placeholder: the record's position in the stream being read (the book
    // reader reads from the whole file image, so there it is the offset in
    // the file), what was wrong, as a text for the teacher, and whether
    // something was lost (false: the placeholder keeps the stored bytes and
    // writes them back unchanged).
    std::function<void(qint64 aOffset, const QString &aWhat, bool aLost)> OnDamage;
    void ReportDamage(qint64 aOffset, const QString &aWhat) const
    {
        if (OnDamage)
            OnDamage(aOffset, aWhat, true);
    }
    void ReportKept(qint64 aOffset, const QString &aWhat) const
    {
        if (OnDamage)
            OnDamage(aOffset, aWhat, false);
    }

    // The link holder every drawable object is made with (a single link that
    // also keeps the click and drag actions). The actions library installs
    // it; until then drawable objects have no link and walks end at them.
    std::function<std::unique_ptr<TLink>(TCommonObj &aOwner)> MakeDrawLink;

    // Watchers of every node: the few that live as long as a window (the
    // settings object, the mouse handler, the history) and may point at any
    // node. A reference to one node registers with that node instead
    // (TCommonObj::AddWatcher), so that freeing a book stays linear.
    void AddWatcher(IObjWatcher *aWatcher);
    void RemoveWatcher(IObjWatcher *aWatcher);
    void NotifyGone(const TCommonObj *aObj);

private:
    // The class name at the start of a parameter record (either string form).
    QString ReadClassName(TMetaStream &aStream);

    TObjClassList &FClasses;
    const IClock &FClock;
    QHash<QString, bool> FRegisteredComposite; // answers of StoresChildList
    QByteArray FLastNameBytes;
    QString FLastName;
    TSysInfo *FSysInfo = nullptr;
    int FLoadDepth = 0;
    std::vector<IObjWatcher *> FWatchers;
};

} // namespace mirtas
