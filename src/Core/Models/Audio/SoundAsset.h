#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace oryn {

/// The sound library's categories; `all` and `favorites` are filters only.
enum class SoundLibraryCategory { all, sfx, ambience, music, foley, stingers, transitions, favorites };

template <>
struct EnumTraits<SoundLibraryCategory> {
    using C = SoundLibraryCategory;
    static constexpr std::array<EnumCase<C>, 8> cases{{
        {C::all, "All"},
        {C::sfx, "SFX"},
        {C::ambience, "Ambience"},
        {C::music, "Music"},
        {C::foley, "Foley"},
        {C::stingers, "Stingers"},
        {C::transitions, "Transitions"},
        {C::favorites, "Favorites"},
    }};
};

/// One sound of the built-in sound library.
struct SoundAsset {
    QString id;
    QString name;
    SoundLibraryCategory category = SoundLibraryCategory::sfx;
    QString duration; ///< "m:ss" as shown
    double durationSeconds = 0;
    QStringList tags;
    bool isFavorite = false;
    std::optional<qint64> bpm;
    std::optional<QString> key;

    bool operator==(const SoundAsset&) const = default;
};

} // namespace oryn
