#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One built-in sky of the sky replacement panel. Presets compare by `id` only;
/// the stage draws a preset's sky by its `name` (the ids are made afresh by each
/// panel's catalogue).
struct SkyPreset {
    enum class SkyCategory { golden, dramatic, night, storm, clear, custom };

    QString id;
    QString name;
    SkyCategory category = SkyCategory::clear;
    QColor previewColor;
    QString icon;

    bool operator==(const SkyPreset& other) const { return id == other.id; }

    /// The eight built-in presets in catalogue order, each with a fresh id.
    static QList<SkyPreset> catalogue();
    /// The built-in preset of that name (its id empty); none for another name.
    static std::optional<SkyPreset> named(const QString& name);
};

template <>
struct EnumTraits<SkyPreset::SkyCategory> {
    using M = SkyPreset::SkyCategory;
    static constexpr std::array<EnumCase<M>, 6> cases{{
        {M::golden, "Golden Hour"},
        {M::dramatic, "Dramatic"},
        {M::night, "Night"},
        {M::storm, "Storm"},
        {M::clear, "Clear Day"},
        {M::custom, "Custom"},
    }};
};

} // namespace oryn
