/*
 * Supplies the default target arc that the composer measures against, and converts targets to and
 * from JSON through the shared record helpers.
 */
#include "AI/Director/EmotionalArcTarget.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

EmotionalArcTarget EmotionalArcTarget::standardNarrative()
{
    using C = EmotionalChannel;
    // Pairs six bare numbers with their channels by position: curiosity, excitement, satisfaction,
    // tension, humor, empathy. In "climax", for example, t[1] = 0.9 is excitement. Swapping two
    // numbers still compiles, so the order must be kept by hand.
    const auto segment = [](const char* id, double start, double end, std::array<double, 6> t) {
        return EmotionalArcTargetSegment{QString::fromLatin1(id),
                                         start,
                                         end,
                                         {{C::curiosity, t[0]},
                                          {C::excitement, t[1]},
                                          {C::satisfaction, t[2]},
                                          {C::tension, t[3]},
                                          {C::humor, t[4]},
                                          {C::empathy, t[5]}}};
    };
    // Each stretch begins where the one before it ends, from 0 to 1. A gap would leave shots
    // starting there unmeasured, and an overlap would count them twice.
    return {QStringLiteral("standard_narrative"),
            {
                segment("hook", 0, 0.1, {0.9, 0.6, 0.1, 0.3, 0.2, 0.2}),
                segment("setup", 0.1, 0.25, {0.7, 0.3, 0.2, 0.4, 0.3, 0.4}),
                segment("development", 0.25, 0.5, {0.5, 0.5, 0.3, 0.6, 0.4, 0.5}),
                segment("escalation", 0.5, 0.75, {0.4, 0.7, 0.3, 0.8, 0.3, 0.6}),
                segment("climax", 0.75, 0.9, {0.3, 0.9, 0.7, 0.5, 0.2, 0.7}),
                segment("resolution", 0.9, 1.0, {0.2, 0.3, 0.9, 0.1, 0.5, 0.8}),
            }};
}

Json toJson(const EmotionalArcTarget::EmotionalArcTargetSegment& segment)
{
    return RecordJson::write(segment);
}

JsonStatus fromJson(const Json& j, EmotionalArcTarget::EmotionalArcTargetSegment& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const EmotionalArcTarget& target)
{
    return RecordJson::write(target);
}

JsonStatus fromJson(const Json& j, EmotionalArcTarget& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
