#include "Core/Models/Audio/TempoPoint.h"
#include "Core/Models/Audio/TimeSignatureChange.h"

#include "Core/Models/JsonRecord.h"

namespace oryn {

Json toJson(const TempoPoint& p)
{
    return JsonObjectWriter()
        .put("id", p.id)
        .put("barNumber", p.barNumber)
        .put("bpm", p.bpm)
        .put("isRamp", p.isRamp)
        .put("timeSeconds", p.timeSeconds)
        .take();
}

JsonStatus fromJson(const Json& j, TempoPoint& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, TempoPoint& p) {
        r.required("id", p.id)
            .required("barNumber", p.barNumber)
            .required("bpm", p.bpm)
            .required("isRamp", p.isRamp)
            .required("timeSeconds", p.timeSeconds);
    });
}

Json toJson(const TimeSignatureChange& c)
{
    return JsonObjectWriter()
        .put("id", c.id)
        .put("barNumber", c.barNumber)
        .put("numerator", c.numerator)
        .put("denominator", c.denominator)
        .take();
}

JsonStatus fromJson(const Json& j, TimeSignatureChange& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, TimeSignatureChange& c) {
        r.required("id", c.id)
            .required("barNumber", c.barNumber)
            .required("numerator", c.numerator)
            .required("denominator", c.denominator);
    });
}

} // namespace oryn
