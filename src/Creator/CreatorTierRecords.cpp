#include "Creator/TierDetermination.h"
#include "Creator/VerifiedAudienceAccount.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QHashFunctions>

namespace oryn {

namespace {

void putDate(JsonObjectWriter& writer, const char* key, const std::optional<QDateTime>& date)
{
    if (date)
        writer.put(key, ReferenceDateSeconds::write(*date));
}

/// A missing or null key reads as none (unless `required`); any other value must be a date.
JsonStatus readDate(const JsonObjectReader& reader, const char* key, std::optional<QDateTime>& out, bool required)
{
    const Json* member = reader.find(key);
    if (!member || member->is_null()) {
        if (required)
            return std::unexpected(jsonError(QStringLiteral("missing key")).within(QString::fromLatin1(key)));
        out.reset();
        return {};
    }
    QDateTime date;
    if (auto status = ReferenceDateSeconds::read(*member, date); !status)
        return std::unexpected(status.error().within(QString::fromLatin1(key)));
    out = date;
    return {};
}

size_t hashDate(const std::optional<QDateTime>& date)
{
    return date ? static_cast<size_t>(date->toMSecsSinceEpoch()) : 0;
}

} // namespace

Json toJson(const VerifiedAudienceAccount& a)
{
    JsonObjectWriter writer;
    writer.put("id", a.id)
        .put("platform", a.platform)
        .put("followerCount", a.followerCount)
        .put("isVerified", a.isVerified);
    putDate(writer, "verifiedAt", a.verifiedAt);
    putDate(writer, "disconnectedAt", a.disconnectedAt);
    return writer.take();
}

JsonStatus fromJson(const Json& j, VerifiedAudienceAccount& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    VerifiedAudienceAccount a;
    JsonObjectReader reader(j);
    reader.required("id", a.id)
        .required("platform", a.platform)
        .required("followerCount", a.followerCount)
        .required("isVerified", a.isVerified);
    if (!reader.ok())
        return reader.status();
    if (auto status = readDate(reader, "verifiedAt", a.verifiedAt, false); !status)
        return status;
    if (auto status = readDate(reader, "disconnectedAt", a.disconnectedAt, false); !status)
        return status;
    out = std::move(a);
    return {};
}

size_t qHash(const VerifiedAudienceAccount& a, size_t seed)
{
    return qHashMulti(seed, a.id, rawValue(a.platform), a.followerCount, a.isVerified, hashDate(a.verifiedAt),
                      hashDate(a.disconnectedAt));
}

Json toJson(const TierDetermination& d)
{
    JsonObjectWriter writer;
    writer.put("resolvedTier", d.resolvedTier)
        .put("highestVerifiedAudience", d.highestVerifiedAudience)
        .put("drivingPlatform", d.drivingPlatform)
        .put("isInGraceBand", d.isInGraceBand)
        .put("lockedTier", d.lockedTier)
        .put("determinedAt", ReferenceDateSeconds::write(d.determinedAt))
        .put("note", d.note);
    return writer.take();
}

JsonStatus fromJson(const Json& j, TierDetermination& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    TierDetermination d;
    JsonObjectReader reader(j);
    reader.required("resolvedTier", d.resolvedTier)
        .required("highestVerifiedAudience", d.highestVerifiedAudience)
        .optional("drivingPlatform", d.drivingPlatform)
        .required("isInGraceBand", d.isInGraceBand)
        .optional("lockedTier", d.lockedTier)
        .required("note", d.note);
    if (!reader.ok())
        return reader.status();
    std::optional<QDateTime> at;
    if (auto status = readDate(reader, "determinedAt", at, true); !status)
        return status;
    d.determinedAt = *at;
    out = std::move(d);
    return {};
}

size_t qHash(const TierDetermination& d, size_t seed)
{
    return qHashMulti(seed, rawValue(d.resolvedTier), d.highestVerifiedAudience,
                      d.drivingPlatform ? rawValue(*d.drivingPlatform) : QString(), d.isInGraceBand,
                      d.lockedTier ? rawValue(*d.lockedTier) : QString(), d.determinedAt.toMSecsSinceEpoch(), d.note);
}

} // namespace oryn
