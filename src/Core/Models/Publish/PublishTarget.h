/*
 * Describes the choices made for publishing one video. Two enums, each with a table that pairs its
 * cases with texts, give the destination and who may see it, and the record joins them with
 * optional overrides. Its fields() list names the JSON key of every member for the functions
 * declared at the end.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// Where a finished video goes: the hosted player or a download only.
enum class PublishTargetKind { orynHostedPlayer, downloadOnly };
template <>
struct EnumTraits<PublishTargetKind> {
    static constexpr std::array<EnumCase<PublishTargetKind>, 2> cases{{
        {PublishTargetKind::orynHostedPlayer, "orynHostedPlayer"},
        {PublishTargetKind::downloadOnly, "downloadOnly"},
    }};
};

// The underscore in `private_` is needed because `private` is a C++ keyword. The paired text keeps
// it, so it reads "private_" and not "private".
enum class PublishTargetVisibility { publicListed, unlistedLink, private_ };
template <>
struct EnumTraits<PublishTargetVisibility> {
    // The array size is written out, so a new case needs both a new row and a higher count; a row
    // too many does not compile.
    static constexpr std::array<EnumCase<PublishTargetVisibility>, 3> cases{{
        {PublishTargetVisibility::publicListed, "publicListed"},
        {PublishTargetVisibility::unlistedLink, "unlistedLink"},
        {PublishTargetVisibility::private_, "private_"},
    }};
};

/// Where and how one video is published; JSON keys are the field names, the
/// optionals left out when absent.
struct PublishTarget {
    PublishTargetKind kind = PublishTargetKind::orynHostedPlayer;
    PublishTargetVisibility visibility = PublishTargetVisibility::publicListed;
    std::optional<QString> titleOverride;
    std::optional<QString> descriptionOverride;
    // An empty optional means no frame was chosen, which differs from 0, a valid value of its own.
    std::optional<qint64> thumbnailFromFrame;
    bool passwordProtect = false;

    bool operator==(const PublishTarget&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("kind", &PublishTarget::kind),
                          field("visibility", &PublishTarget::visibility),
                          field("titleOverride", &PublishTarget::titleOverride),
                          field("descriptionOverride", &PublishTarget::descriptionOverride),
                          field("thumbnailFromFrame", &PublishTarget::thumbnailFromFrame),
                          field("passwordProtect", &PublishTarget::passwordProtect)};
    }
};

Json toJson(const PublishTarget& target);
JsonStatus fromJson(const Json& j, PublishTarget& out);

} // namespace oryn
