#include "Creator/ProductionBrief.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

namespace oryn {

namespace {

JsonStatus requireObject(const Json& j)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    return {};
}

} // namespace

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

Json toJson(const ProductionBrief& b)
{
    return JsonObjectWriter()
        .put("projectName", b.projectName)
        .put("logline", b.logline)
        .put("targetAudience", b.targetAudience)
        .put("tone", b.tone)
        .put("platform", b.platform)
        .put("duration", b.duration)
        .put("budget", b.budget)
        .put("deliverables", b.deliverables)
        .put("shootingSchedule", b.shootingSchedule)
        .put("technicalSpecs", b.technicalSpecs)
        .put("distributionPlan", b.distributionPlan)
        .put("generatedAt", ReferenceDateSeconds::write(b.generatedAt))
        .take();
}

JsonStatus fromJson(const Json& j, ProductionBrief& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    ProductionBrief b;
    JsonObjectReader reader(j);
    reader.required("projectName", b.projectName)
        .required("logline", b.logline)
        .required("targetAudience", b.targetAudience)
        .required("tone", b.tone)
        .required("platform", b.platform)
        .required("duration", b.duration)
        .required("budget", b.budget)
        .required("deliverables", b.deliverables)
        .required("shootingSchedule", b.shootingSchedule)
        .required("technicalSpecs", b.technicalSpecs)
        .required("distributionPlan", b.distributionPlan);
    if (!reader.ok())
        return reader.status();
    const Json* at = reader.find("generatedAt");
    if (!at)
        return std::unexpected(jsonError(QStringLiteral("missing key")).within(QStringLiteral("generatedAt")));
    if (auto status = ReferenceDateSeconds::read(*at, b.generatedAt); !status)
        return std::unexpected(status.error().within(QStringLiteral("generatedAt")));
    out = std::move(b);
    return {};
}

QString ProductionBrief::markdown() const
{
    QString text;
    const auto line = [&](const QString& l) { text += l + u'\n'; };
    line(QStringLiteral("# PRODUCTION BRIEF: ") + projectName);
    line({});
    line(QStringLiteral("**Logline:** ") + logline);
    line({});
    line(QStringLiteral("**Audience:** ") + targetAudience);
    line({});
    line(QStringLiteral("**Tone:** %1 | **Platform:** %2 | **Duration:** %3").arg(tone, platform, duration));
    line({});
    line(QStringLiteral("## Deliverables"));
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
