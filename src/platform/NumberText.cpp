#include "platform/NumberText.h"

#include <algorithm>
#include <limits>

namespace mirtas {
namespace {

bool isDecDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isHexDigit(QChar c)
{
    return isDecDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

template <typename Pred>
bool allOf(QStringView s, Pred p)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), p);
}

} // namespace

std::optional<std::int32_t> parseInteger(QStringView text)
{
    const QStringView t = text.trimmed();
    const bool dollar = t.startsWith(u'$');
    if (dollar || t.startsWith(u"0x", Qt::CaseInsensitive)) {
        const QStringView digits = t.mid(dollar ? 1 : 2);
        if (!allOf(digits, isHexDigit))
            return std::nullopt;
        bool ok = false;
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFull)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    const QStringView digits = (t.startsWith(u'-') || t.startsWith(u'+')) ? t.mid(1) : t;
    if (!allOf(digits, isDecDigit))
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

} // namespace mirtas
