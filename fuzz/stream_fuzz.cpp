// Runs every typed-stream reader over arbitrary bytes. Damage may only ever
// surface as EStreamError; anything else (a crash, a sanitizer report, an
// oversized allocation, a read that leaves the data) is a finding. What a
// reader accepts must also survive being written and read again unchanged.
#include "stream/MetaStream.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace mirtas;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool endsWithNul(const QString &s) { return !s.isEmpty() && s.back() == QChar(0); }

// Writing a value read from damaged data, then reading and writing it again,
// gives the same bytes (a string ending in U+0000 loses it: the stored form
// cannot tell it from a terminator).
template <typename T>
void checkStable(const T &v, int (TMetaStream::*write)(const T &), T (TMetaStream::*read)())
{
    TMetaStream first;
    (first.*write)(v);
    TMetaStream again(first.data());
    const T w = (again.*read)();
    check(again.remaining() == 0);
    TMetaStream second;
    (second.*write)(w);
    check(second.data() == first.data());
}

using Reader = std::function<void(TMetaStream &)>;

std::vector<Reader> readers()
{
    using S = TMetaStream;
    return {
        [](S &s) { s.readBool(); },
        [](S &s) { s.readWord(); },
        [](S &s) { s.readInt64(); },
        [](S &s) { s.readVersion(); },
        [](S &s) { s.readDouble(); },
        [](S &s) {
            const QString t = s.readString();
            if (!endsWithNul(t))
                checkStable<QString>(t, &S::writeString, &S::readString);
        },
        [](S &s) { checkStable<QString>(s.readZString(), &S::writeZString, &S::readZString); },
        [](S &s) { s.readStringLimited(100000); },
        [](S &s) { checkStable<std::optional<TFontRecord>>(s.readFont(), &S::writeFont, &S::readFont); },
        [](S &s) {
            const TPictureBlock p = s.readPicture();
            if (!endsWithNul(p.Tag))
                checkStable<TPictureBlock>(p, &S::writePicture, &S::readPicture);
        },
        [](S &s) { checkStable<TGrabRect>(s.readPoints(), &S::writePoints, &S::readPoints); },
        [](S &s) {
            checkStable<std::vector<std::uint8_t>>(s.readGrabForms(), &S::writeGrabForms, &S::readGrabForms);
        },
        [](S &s) { checkStable<TLineType>(s.readLineType(), &S::writeLineType, &S::readLineType); },
        [](S &s) {
            const TObjParam p = s.readParam();
            if (!endsWithNul(p.Text))
                checkStable<TObjParam>(p, &S::writeParam, &S::readParam);
        },
        [](S &s) { s.readParam15(); },
        [](S &s) {
            const TActParam a = s.readActParam();
            if (!endsWithNul(a.Text))
                checkStable<TActParam>(a, &S::writeActParam, &S::readActParam);
        },
        [](S &s) { s.readActParamOld(); },
        [](S &s) { s.skip(s.readInt32()); },
    };
}

// One reader after another until the data ends, is damaged or stops moving.
void drain(const QByteArray &bytes, const Reader &read)
{
    TMetaStream s(bytes);
    while (s.remaining() > 0) {
        const qint64 before = s.position();
        try {
            read(s);
        } catch (const EStreamError &) {
            break;
        }
        check(s.position() <= s.size());
        if (s.position() == before)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static const std::vector<Reader> all = readers();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    for (const Reader &r : all)
        drain(bytes, r);

    // A mixed record: each byte picks the reader of the field that follows.
    TMetaStream s(bytes);
    try {
        while (s.remaining() > 0)
            all[s.readByte() % all.size()](s);
    } catch (const EStreamError &) {
    }
    check(s.position() <= s.size());
    return 0;
}
