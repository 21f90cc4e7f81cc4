/*
 * Parses 32-bit integers from text. parseInteger picks decimal or hex from the prefix and hands
 * the digits to accumulate, which checks each digit and checks the running value against a limit.
 */
#include "platform/NumberText.h"


namespace mirtas {
namespace {

bool isDecDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isHexDigit(QChar c)
{
    return isDecDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    // This is only called for digits that were already checked. OR-ing 0x20 lowercases an ASCII
    // letter, so 'F' and 'f' both give 15.
    return u <= u'9' ? u - u'0' : (u | 0x20) - u'a' + 10;
}

// The digits as one number, or nullopt when they are not all digits of the
// base or the number exceeds limit.
std::optional<std::uint64_t> accumulate(QStringView digits, int base, std::uint64_t limit)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (QChar c : digits) {
        if (!(base == 16 ? isHexDigit(c) : isDecDigit(c)))
            return std::nullopt;
        v = v * base + digitValue(c);
        // The check runs after each digit, so v stays at most the limit before the next multiply
        // and cannot wrap in 64 bits.
        if (v > limit)
            return std::nullopt;
    }
    return v;
}

} // namespace

std::optional<std::int32_t> parseInteger(QStringView text)
{
    const QStringView t = text.trimmed();
    const bool dollar = t.startsWith(u'$');
    if (dollar || t.startsWith(u"0x", Qt::CaseInsensitive)) {
        const auto v = accumulate(t.mid(dollar ? 1 : 2), 16, 0xFFFFFFFFu);
        if (!v)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
    }
    const bool negative = t.startsWith(u'-');
    const QStringView digits = (negative || t.startsWith(u'+')) ? t.mid(1) : t;
    // The negative limit is one larger, so "-2147483648" is accepted while "2147483648" is
    // refused; a lone "-" leaves no digits and fails.
    const auto v = accumulate(digits, 10, negative ? 0x80000000u : 0x7FFFFFFFu);
    if (!v)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*v) : static_cast<std::int64_t>(*v));
}

} // namespace mirtas
