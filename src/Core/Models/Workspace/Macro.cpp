/*
 * Converts macros and their steps to and from JSON through field lists, with a lenient reader for
 * the two whole numbers, the delay and the use count. A macro's steps are records of their own,
 * described by the first list; the macro's list then names them as one field.
 */
#include "Core/Models/Workspace/Macro.h"

#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

// A whole count or delay that a hand-edited file may have pushed past the 64-bit
// range: any number reads, clamped into [Low, High]; fractions are dropped.
template <qint64 Low, qint64 High>
struct ClampedWhole {
    // Writes the value unclamped, since the limits belong to reading: a delay of 90000 is written
    // as such and reads back as 60000.
    static qint64 write(qint64 value) { return value; }
    static JsonStatus read(const Json& value, qint64& out)
    {
        // Tested before the signed case because the library counts unsigned numbers as integers
        // too. Read as signed, 18446744073709551615 would turn into -1 and miss the upper limit.
        if (value.is_number_unsigned()) {
            const auto wide = value.get<quint64>();
            // Compares in the unsigned type, which needs a High that is not negative; past this
            // test the cast to signed cannot overflow.
            out = wide > quint64(High) ? High : std::max(Low, qint64(wide));
            return {};
        }
        if (value.is_number_integer()) {
            out = std::clamp(value.get<qint64>(), Low, High);
            return {};
        }
        // NaN has no place in the range, so it falls through to the mismatch below, as text and
        // booleans do.
        if (value.is_number_float() && !std::isnan(value.get<double>())) {
            const double v = std::trunc(value.get<double>());
            // Compares before casting, as casting an out-of-range double is undefined. The largest
            // 64-bit value rounds up to 2^63 as a double, so >= is needed to catch exactly that
            // number. For a delay, 1500.9 gives 1500 and 1e30 gives 60000; for a use count, -2.5
            // gives 0.
            out = v >= double(High) ? High : v <= double(Low) ? Low : qint64(v);
            return {};
        }
        return std::unexpected(jsonTypeMismatch("number", value));
    }
    static qint64 hashKey(qint64 value) { return value; }
};

using Delay = ClampedWhole<std::numeric_limits<qint64>::min(), MacroStep::kMaxDelayMs>;
using UseCount = ClampedWhole<0, std::numeric_limits<qint64>::max()>;

} // namespace

constexpr auto recordFields(std::type_identity<MacroStep>)
{
    using S = MacroStep;
    // Delay narrows just the upper end: 70000 reads as 60000, and -5 stays -5.
    return std::tuple{field("id", &S::id), field("actionName", &S::actionName), field("parameters", &S::parameters),
                      fieldAs<Delay>("delayBeforeMs", &S::delayBeforeMs), field("description", &S::description)};
}

Json toJson(const MacroStep& step)
{
    return RecordJson::write(step);
}

JsonStatus fromJson(const Json& j, MacroStep& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<Macro>)
{
    // Both dates go through ReferenceDateSeconds and the count through UseCount, which raises a
    // negative number to 0.
    return std::tuple{field("id", &Macro::id),
                      field("name", &Macro::name),
                      field("description", &Macro::description),
                      field("steps", &Macro::steps),
                      field("shortcutKey", &Macro::shortcutKey),
                      field("category", &Macro::category),
                      fieldAs<ReferenceDateSeconds>("lastUsedDate", &Macro::lastUsedDate),
                      fieldAs<UseCount>("useCount", &Macro::useCount),
                      fieldAs<ReferenceDateSeconds>("createdDate", &Macro::createdDate)};
}

Json toJson(const Macro& m)
{
    return RecordJson::write(m);
}

JsonStatus fromJson(const Json& j, Macro& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
