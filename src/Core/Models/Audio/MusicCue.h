#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <array>

namespace oryn {

/// One piece of music used in a production, as the music cue sheet lists it for
/// licensing and delivery.
///
/// JSON: all thirteen keys, each required with a value of its type; the licence
/// and usage as their raw texts (exact case, the em dash of "Unlicensed — Needs
/// License"); unknown keys are ignored.
struct MusicCue {
    enum class LicenseType { syncLicense, masterLicense, royaltyFree, creativeCommons, publicDomain, original, none };
    enum class UsageType { background, featured, theme, sting, transition };

    QString id;
    qint64 cueNumber = 1;
    QString title;
    QString composer;
    QString publisher;
    QString performedBy;
    LicenseType licenseType = LicenseType::none;
    UsageType usageType = UsageType::background;
    double startTimeSeconds = 0;
    double durationSeconds = 0;
    bool isBackground = false;
    QString licenseNumber;
    QString notes;

    bool operator==(const MusicCue&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &MusicCue::id),
                          field("cueNumber", &MusicCue::cueNumber),
                          field("title", &MusicCue::title),
                          field("composer", &MusicCue::composer),
                          field("publisher", &MusicCue::publisher),
                          field("performedBy", &MusicCue::performedBy),
                          field("licenseType", &MusicCue::licenseType),
                          field("usageType", &MusicCue::usageType),
                          field("startTimeSeconds", &MusicCue::startTimeSeconds),
                          field("durationSeconds", &MusicCue::durationSeconds),
                          field("isBackground", &MusicCue::isBackground),
                          field("licenseNumber", &MusicCue::licenseNumber),
                          field("notes", &MusicCue::notes)};
    }

    /// "m:ss" of the start and duration, the seconds truncated (59.99 s: "0:59");
    /// no hour field (3725 s: "62:05"). A negative or non-finite time reads "0:00".
    QString formattedStart() const { return minutesAndSeconds(startTimeSeconds); }
    QString formattedDuration() const { return minutesAndSeconds(durationSeconds); }
    static QString minutesAndSeconds(double seconds);
};

template <>
struct EnumTraits<MusicCue::LicenseType> {
    using C = MusicCue::LicenseType;
    static constexpr std::array<EnumCase<C>, 7> cases{{
        {C::syncLicense, "Sync License"},
        {C::masterLicense, "Master License"},
        {C::royaltyFree, "Royalty Free"},
        {C::creativeCommons, "Creative Commons"},
        {C::publicDomain, "Public Domain"},
        {C::original, "Original Composition"},
        {C::none, "Unlicensed \u2014 Needs License"},
    }};
};

template <>
struct EnumTraits<MusicCue::UsageType> {
    using C = MusicCue::UsageType;
    static constexpr std::array<EnumCase<C>, 5> cases{{
        {C::background, "Background"},
        {C::featured, "Featured"},
        {C::theme, "Theme"},
        {C::sting, "Sting"},
        {C::transition, "Transition"},
    }};
};

Json toJson(const MusicCue& cue);
JsonStatus fromJson(const Json& j, MusicCue& out);

} // namespace oryn
