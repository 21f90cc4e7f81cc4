// libFuzzer target over the object-record reader: a child list of object
// records (or, with bit 1 of the first byte, a book's page section), read in
// either mode (bit 0) through the maker context and written back.
// Reading must stay inside the bytes given, and what the model wrote must
// read back whole: every record it announced, every byte consumed.
// (Bytes are not compared: a stored text ending in NUL characters loses one
// on each round, as the string kind drops a trailing 0 byte.)
#include "model/AClassList.h"
#include "model/AuthorBook.h"
#include "model/CustomCompo.h"
#include "model/LeafObj.h"
#include "model/MakeInfo.h"
#include "model/MakeObj.h"
#include "model/ObjectRecord.h"
#include "model/RegisterModel.h"
#include "platform/Clock.h"
#include "stream/MetaStream.h"

#include <cstdint>
#include <cstdlib>

using namespace mirtas;

namespace {

// A leaf with handles and an option block ("テスト図形").
class TFuzzLeaf : public TRepreLeaf {
public:
    using TRepreLeaf::TRepreLeaf;
    static const TObjInfo &ClassInfo()
    {
        static const TObjInfo info = ClassInfoOf(210, QStringLiteral("図形"), QStringLiteral("テスト図形"),
                                                 setOf(otLine), setOf(atShow), &MakeAs<TFuzzLeaf>);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    void CreateMode(TSysMode) override { SetMaker(std::make_unique<TDrawMake>(*this)); }
    void SaveOption(TMetaStream &s) const override
    {
        s.writeInt64(Click);
        s.writeString(Caption);
    }
    void LoadOption(TMetaStream &s) override
    {
        Click = s.readInt64();
        Caption = s.readString();
    }
    std::int64_t Click = 0;
    QString Caption;
};

// A composite ("グループ").
class TFuzzGroup : public TCustomCompo {
public:
    using TCustomCompo::TCustomCompo;
    static const TObjInfo &ClassInfo()
    {
        static const TObjInfo info = ClassInfoOf(1510, QStringLiteral("アクション"), QStringLiteral("グループ"),
                                                 setOf(otLink), setOf(atShow), &MakeAs<TFuzzGroup>);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

struct Context {
    TManualClock clock{1704067200000};
    TObjClassList classes;
    TMakeInfo2 info{classes, clock};
    Context()
    {
        registerModelClasses(classes);
        classes.Add(TFuzzLeaf::ClassInfo());
        classes.Add(TFuzzGroup::ClassInfo());
    }
};

struct TRound {
    QByteArray written;
    int children = 0;
    bool complete = true; // no nesting too deep
    bool consumed = false;
};

TRound readAndWrite(Context &c, const QByteArray &bytes)
{
    TRound round;
    auto holder = MakeObj<TFuzzGroup>(c.info);
    TMetaStream in(bytes);
    try {
        holder->LoadChildList(in);
    } catch (const EStreamError &) {
        round.complete = false; // what was read is kept
    }
    round.consumed = in.remaining() == 0;
    round.children = holder->Count();
    TMetaStream out;
    holder->SaveChildList(out);
    round.written = out.takeData();
    return round;
}

TRound readAndWriteBook(Context &c, const QByteArray &bytes)
{
    TRound round;
    auto book = MakeObj<TAuthorBook>(c.info);
    TMetaStream in(bytes);
    book->LoadFromStream(in);
    round.consumed = in.remaining() == 0;
    round.children = book->PageCount();
    TMetaStream out;
    book->SaveToStream(out);
    round.written = out.takeData();
    return round;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static Context c;
    if (size < 1)
        return 0;
    c.info.SysMode = (data[0] & 1) ? smExec : smAuthor;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const bool pages = data[0] & 2;
    const TRound once = pages ? readAndWriteBook(c, input) : readAndWrite(c, input);
    const TRound twice = pages ? readAndWriteBook(c, once.written) : readAndWrite(c, once.written);
    // Children marked awNoSave are read but not written: compare with the
    // count the writer put down.
    TMetaStream written(once.written);
    const std::int32_t announced = written.readInt32();
    if (!twice.complete || !twice.consumed || twice.children != announced)
        std::abort();
    return 0;
}
