#include "Creator/CreatorBrief.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QHashFunctions>
#include <QStringList>

#include <cmath>

namespace oryn {

QString briefDurationText(double seconds)
{
    // Beyond this the whole minutes no longer fit a 64-bit count.
    constexpr double kLimit = 9.0e18;
    if (!std::isfinite(seconds) || std::fabs(seconds / 60.0) >= kLimit)
        return QString::fromUtf8("—");
    const auto minutes = static_cast<qint64>(std::trunc(seconds / 60.0));
    const auto rest = static_cast<qint64>(std::trunc(std::fmod(seconds, 60.0)));
    if (minutes < 1)
        return QStringLiteral("%1s").arg(rest);
    if (rest == 0)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1m %2s").arg(minutes).arg(rest);
}

QString CreatorBrief::summary() const
{
    return QStringList{displayName(videoGoal), displayName(platform), briefDurationText(durationSeconds),
                       displayName(language)}
        .join(QString::fromUtf8(" · "));
}

size_t qHash(const CreatorBrief& b, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    const double duration = b.durationSeconds == 0 ? 0.0 : b.durationSeconds;
    seed = combine(seed, rawValue(b.videoGoal));
    seed = combine(seed, b.targetAudience);
    seed = combine(seed, rawValue(b.platform));
    seed = combine(seed, rawValue(b.tone));
    seed = combine(seed, duration);
    seed = combine(seed, rawValue(b.contentType));
    seed = combine(seed, b.keyMessage);
    seed = combine(seed, b.cta);
    seed = combine(seed, rawValue(b.visualStyle));
    seed = combine(seed, rawValue(b.editingStyle));
    seed = combine(seed, b.brandPackID.has_value());
    seed = combine(seed, b.brandPackID.value_or(QString()));
    seed = combine(seed, rawValue(b.language));
    seed = combine(seed, b.rawIdea);
    return seed;
}

Json toJson(const CreatorBrief& b)
{
    return JsonObjectWriter()
        .put("videoGoal", b.videoGoal)
        .put("targetAudience", b.targetAudience)
        .put("platform", b.platform)
        .put("tone", b.tone)
        .put("durationSeconds", b.durationSeconds)
        .put("contentType", b.contentType)
        .put("keyMessage", b.keyMessage)
        .put("cta", b.cta)
        .put("visualStyle", b.visualStyle)
        .put("editingStyle", b.editingStyle)
        .put("brandPackID", b.brandPackID)
        .put("language", b.language)
        .put("rawIdea", b.rawIdea)
        .take();
}

JsonStatus fromJson(const Json& j, CreatorBrief& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    CreatorBrief b;
    JsonObjectReader reader(j);
    reader.required("videoGoal", b.videoGoal)
        .required("targetAudience", b.targetAudience)
        .required("platform", b.platform)
        .required("tone", b.tone)
        .required("durationSeconds", b.durationSeconds)
        .required("contentType", b.contentType)
        .required("keyMessage", b.keyMessage)
        .required("cta", b.cta)
        .required("visualStyle", b.visualStyle)
        .required("editingStyle", b.editingStyle)
        .optional("brandPackID", b.brandPackID)
        .required("language", b.language)
        .required("rawIdea", b.rawIdea);
    if (!reader.ok())
        return reader.status();
    out = std::move(b);
    return {};
}

} // namespace oryn
