#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>
#include <QStringList>

namespace oryn {

/// One sound of the sound design library and the file that holds it.
struct SoundDesignItem {
    enum class SoundCategory { foley, impact, ambient, transition, ui, nature, mechanical, vocal };

    QString id;
    QString name;
    SoundCategory category = SoundCategory::foley;
    double durationSeconds = 0;
    QStringList tags;
    bool isFavorite = false;
    QString filePath;

    bool operator==(const SoundDesignItem&) const = default;
};

template <>
struct EnumTraits<SoundDesignItem::SoundCategory> {
    using C = SoundDesignItem::SoundCategory;
    static constexpr std::array<EnumCase<C>, 8> cases{{
        {C::foley, "Foley"},
        {C::impact, "Impact"},
        {C::ambient, "Ambient"},
        {C::transition, "Transition"},
        {C::ui, "UI"},
        {C::nature, "Nature"},
        {C::mechanical, "Mechanical"},
        {C::vocal, "Vocal"},
    }};
};

} // namespace oryn
