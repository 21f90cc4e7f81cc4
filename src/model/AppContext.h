#pragma once
// The application context: the one place that owns the settings object, the
// class registry, the maker context, the three books and the mode-switch
// stream. A test makes one fresh and throws it away; nothing else is global.
#include <memory>

namespace mirtas {

class IClock;
class IMessageService;
class TAuthorBook;
class TExecBook;
class TMakeInfo2;
class TMetaBook;
class TMetaStream;
class TObjClassList;
class TSaveBook;
class TSysInfo;

class TAppContext {
public:
    // Classes are registered by the caller (registerModelClasses and the
    // other libraries' functions) before books are read.
    TAppContext(const IClock &aClock, IMessageService &aMessages);
    ~TAppContext();
    TAppContext(const TAppContext &) = delete;
    TAppContext &operator=(const TAppContext &) = delete;

    TSysInfo &SysInfo() const { return *FSysInfo; }
    TObjClassList &ObjClassList() const { return *FObjClassList; }
    TMakeInfo2 &MakeInfo() const { return *FMakeInfo; }
    TAuthorBook &AuthorBook() const { return *FAuthorBook; }
    TExecBook &ExecBook() const { return *FExecBook; }
    TSaveBook &SaveBook() const { return *FSaveBook; }
    // The book of the current mode (the authoring book at first).
    TMetaBook *CurrentBook() const { return FCurrentBook; }
    void SetCurrentBook(TMetaBook *aBook) { FCurrentBook = aBook; }
    TMetaStream &ModeSwitchStream() const { return *FModeSwitchStream; }

    const IClock &Clock() const { return FClock; }
    IMessageService &Messages() const { return FMessages; }

private:
    const IClock &FClock;
    IMessageService &FMessages;
    // Declared in the order of need: the books go first on destruction,
    // while the context and settings they report to still exist.
    std::unique_ptr<TObjClassList> FObjClassList;
    std::unique_ptr<TMakeInfo2> FMakeInfo;
    std::unique_ptr<TSysInfo> FSysInfo;
    std::unique_ptr<TMetaStream> FModeSwitchStream;
    std::unique_ptr<TAuthorBook> FAuthorBook;
    std::unique_ptr<TExecBook> FExecBook;
    std::unique_ptr<TSaveBook> FSaveBook;
    TMetaBook *FCurrentBook = nullptr;
    // The authoring and lesson undo stacks join the context here.
};

} // namespace mirtas
