/*
 * Gives a creator brief its summary line, its hash and its JSON form. The summary joins display
 * names with the formatted length, and the JSON functions hand the brief to RecordJson, which
 * works from the field table here. The hash covers the same fields as the comparison, so equal
 * briefs hash alike.
 */
#include "Creator/CreatorBrief.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <QHashFunctions>
#include <QStringList>

#include <cmath>

namespace oryn {

QString briefDurationText(double seconds)
{
    // Beyond this the whole minutes no longer fit a 64-bit count.
    constexpr double kLimit = 9.0e18;
    // Checked before the cast below, because converting a double that does not fit qint64 is
    // undefined behaviour.
    if (!std::isfinite(seconds) || std::fabs(seconds / 60.0) >= kLimit)
        return QString::fromUtf8("—");
    // 150 seconds gives 2 minutes and a rest of 30, shown as "2m 30s". Fractions are cut off: 59.9
    // reads "59s", and 120.5 leaves a rest of 0 and reads "2m".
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
    // Equal values must have equal hashes, and 0 == -0 holds for doubles, so both signs are
    // brought to one value first.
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
    // The flag tells a missing brand pack from one whose id is an empty string; value_or alone
    // would merge them. Each combine step depends on the seed so far, so the order of fields
    // affects the result.
    seed = combine(seed, b.brandPackID.has_value());
    seed = combine(seed, b.brandPackID.value_or(QString()));
    seed = combine(seed, rawValue(b.language));
    seed = combine(seed, b.rawIdea);
    return seed;
}

constexpr auto recordFields(std::type_identity<CreatorBrief>)
{
    // Each string is a key in the stored briefs, so a changed string no longer matches what was
    // saved earlier.
    return std::tuple{field("videoGoal", &CreatorBrief::videoGoal),
                      field("targetAudience", &CreatorBrief::targetAudience),
                      field("platform", &CreatorBrief::platform),
                      field("tone", &CreatorBrief::tone),
                      field("durationSeconds", &CreatorBrief::durationSeconds),
                      field("contentType", &CreatorBrief::contentType),
                      field("keyMessage", &CreatorBrief::keyMessage),
                      field("cta", &CreatorBrief::cta),
                      field("visualStyle", &CreatorBrief::visualStyle),
                      field("editingStyle", &CreatorBrief::editingStyle),
                      field("brandPackID", &CreatorBrief::brandPackID),
                      field("language", &CreatorBrief::language),
                      field("rawIdea", &CreatorBrief::rawIdea)};
}

Json toJson(const CreatorBrief& b)
{
    return RecordJson::write(b);
}

JsonStatus fromJson(const Json& j, CreatorBrief& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
