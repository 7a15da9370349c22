#include "Creator/ProductionBrief.h"

#include "Platform/Foundation/JsonCodec.h"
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

Json toJson(const ProductionBrief::ScheduleDay& d)
{
    return JsonObjectWriter()
        .put("date", d.date)
        .put("location", d.location)
        .put("shots", d.shots)
        .put("crew", d.crew)
        .take();
}

JsonStatus fromJson(const Json& j, ProductionBrief::ScheduleDay& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    ProductionBrief::ScheduleDay d;
    JsonObjectReader reader(j);
    reader.required("date", d.date)
        .required("location", d.location)
        .required("shots", d.shots)
        .required("crew", d.crew);
    if (!reader.ok())
        return reader.status();
    out = std::move(d);
    return {};
}

Json toJson(const ProductionBrief::TechnicalSpecs& s)
{
    return JsonObjectWriter()
        .put("camera", s.camera)
        .put("resolution", s.resolution)
        .put("frameRate", s.frameRate)
        .put("audio", s.audio)
        .put("lighting", s.lighting)
        .take();
}

JsonStatus fromJson(const Json& j, ProductionBrief::TechnicalSpecs& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    ProductionBrief::TechnicalSpecs s;
    JsonObjectReader reader(j);
    reader.required("camera", s.camera)
        .required("resolution", s.resolution)
        .required("frameRate", s.frameRate)
        .required("audio", s.audio)
        .required("lighting", s.lighting);
    if (!reader.ok())
        return reader.status();
    out = std::move(s);
    return {};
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
