/*
 * Converts the two record types of a tempo map to JSON and back. Each recordFields overload pairs
 * a type's keys with its members, and the toJson and fromJson functions hand their value to
 * RecordJson, so reading and writing follow one list.
 */
#include "Core/Models/Audio/TempoPoint.h"
#include "Core/Models/Audio/TimeSignatureChange.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The std::type_identity argument carries no data and only picks the overload, so a field list can
// be had without a TempoPoint.
constexpr auto recordFields(std::type_identity<TempoPoint>)
{
    return std::tuple{field("id", &TempoPoint::id), field("barNumber", &TempoPoint::barNumber),
                      field("bpm", &TempoPoint::bpm), field("isRamp", &TempoPoint::isRamp),
                      field("timeSeconds", &TempoPoint::timeSeconds)};
}

constexpr auto recordFields(std::type_identity<TimeSignatureChange>)
{
    using C = TimeSignatureChange;
    return std::tuple{field("id", &C::id), field("barNumber", &C::barNumber), field("numerator", &C::numerator),
                      field("denominator", &C::denominator)};
}

Json toJson(const TempoPoint& p)
{
    return RecordJson::write(p);
}

JsonStatus fromJson(const Json& j, TempoPoint& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const TimeSignatureChange& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, TimeSignatureChange& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
