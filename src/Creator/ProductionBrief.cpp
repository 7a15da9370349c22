/*
 * Converts production briefs to and from JSON and renders them as Markdown text. Each record type
 * has a recordFields() overload listing its keys, and the toJson() and fromJson() pairs hand the
 * work to RecordJson. The Markdown is built separately, straight from the members.
 */
#include "Creator/ProductionBrief.h"

#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

namespace oryn {

// The type_identity parameter carries no data; it only selects the overload for a type. The return
// type is deduced, so the body has to stand above the code that uses it.
constexpr auto recordFields(std::type_identity<ProductionBrief::ScheduleDay>)
{
    return std::tuple{
        field("date", &ProductionBrief::ScheduleDay::date), field("location", &ProductionBrief::ScheduleDay::location),
        field("shots", &ProductionBrief::ScheduleDay::shots), field("crew", &ProductionBrief::ScheduleDay::crew)};
}

Json toJson(const ProductionBrief::ScheduleDay& d)
{
    return RecordJson::write(d);
}

JsonStatus fromJson(const Json& j, ProductionBrief::ScheduleDay& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<ProductionBrief::TechnicalSpecs>)
{
    return std::tuple{field("camera", &ProductionBrief::TechnicalSpecs::camera),
                      field("resolution", &ProductionBrief::TechnicalSpecs::resolution),
                      field("frameRate", &ProductionBrief::TechnicalSpecs::frameRate),
                      field("audio", &ProductionBrief::TechnicalSpecs::audio),
                      field("lighting", &ProductionBrief::TechnicalSpecs::lighting)};
}

Json toJson(const ProductionBrief::TechnicalSpecs& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, ProductionBrief::TechnicalSpecs& out)
{
    return RecordJson::read(j, out);
}

// A member added to the brief needs a row here to reach the JSON, and a line in markdown() to
// reach the text. The date alone goes through a named conversion type, ReferenceDateSeconds,
// instead of the plain field form.
constexpr auto recordFields(std::type_identity<ProductionBrief>)
{
    using P = ProductionBrief;
    return std::tuple{field("projectName", &P::projectName),
                      field("logline", &P::logline),
                      field("targetAudience", &P::targetAudience),
                      field("tone", &P::tone),
                      field("platform", &P::platform),
                      field("duration", &P::duration),
                      field("budget", &P::budget),
                      field("deliverables", &P::deliverables),
                      field("shootingSchedule", &P::shootingSchedule),
                      field("technicalSpecs", &P::technicalSpecs),
                      field("distributionPlan", &P::distributionPlan),
                      fieldAs<ReferenceDateSeconds>("generatedAt", &P::generatedAt)};
}

Json toJson(const ProductionBrief& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, ProductionBrief& out)
{
    return RecordJson::read(j, out);
}

// Gives a reading copy, not a full export: budget, shooting schedule, generation date, frame rate
// and lighting are left out, so a brief cannot be rebuilt from it.
QString ProductionBrief::markdown() const
{
    QString text;
    // Ends each line with a newline, the last one included. Called with {}, it adds the blank line
    // that sets Markdown blocks apart.
    const auto line = [&](const QString& l) { text += l + u'\n'; };
    line(QStringLiteral("# PRODUCTION BRIEF: ") + projectName);
    line({});
    line(QStringLiteral("**Logline:** ") + logline);
    line({});
    line(QStringLiteral("**Audience:** ") + targetAudience);
    line({});
    // Passing all three texts to one arg() call fills the places in a single pass. With chained
    // calls, a tone containing "%2" would have the platform put into it.
    line(QStringLiteral("**Tone:** %1 | **Platform:** %2 | **Duration:** %3").arg(tone, platform, duration));
    line({});
    line(QStringLiteral("## Deliverables"));
    // An empty list leaves the heading in place with no items under it.
    for (const QString& d : deliverables)
        line(QStringLiteral("- ") + d);
    line({});
    line(QStringLiteral("## Technical Specs"));
    line(QStringLiteral("Camera: ") + technicalSpecs.camera);
    line(QStringLiteral("Resolution: ") + technicalSpecs.resolution);
    line(QStringLiteral("Audio: ") + technicalSpecs.audio);
    line({});
    line(QStringLiteral("## Distribution Plan"));
    for (const QString& d : distributionPlan)
        line(QStringLiteral("- ") + d);
    return text;
}

} // namespace oryn
