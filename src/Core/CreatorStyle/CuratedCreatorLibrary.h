#pragma once

#include "Core/CreatorStyle/ChannelStyleProfile.h"

#include <QList>

namespace oryn {

/// The built-in catalogue of 51 creator style archetypes: each describes the
/// editing style typical of one kind of channel, not of a real channel. Ids begin
/// with "curated_", which no other producer of profiles uses. Read by the local
/// creator style library, which puts the entries ahead of the user's own.
struct CuratedCreatorLibrary {
    /// Built once on first use, in catalogue order; safe to read from any thread.
    static const QList<ChannelStyleProfile>& profiles();
};

} // namespace oryn
