#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <optional>

namespace oryn {

/// What a built-in template inserts.
enum class ORYNBrowserTemplateKind { title, generator, soundEffect, musicBed };

template <>
struct EnumTraits<ORYNBrowserTemplateKind> {
    static constexpr std::array<EnumCase<ORYNBrowserTemplateKind>, 4> cases{{
        {ORYNBrowserTemplateKind::title, "title"},
        {ORYNBrowserTemplateKind::generator, "generator"},
        {ORYNBrowserTemplateKind::soundEffect, "soundEffect"},
        {ORYNBrowserTemplateKind::musicBed, "musicBed"},
    }};
};

/// One built-in template of the browser. Only `kind` and `name` are free: the
/// other three fields follow from them (templateOf()), which is why a drag
/// identifier carries just those two and decoding recomputes the rest.
struct ORYNBrowserTemplate {
    ORYNBrowserTemplateKind kind = ORYNBrowserTemplateKind::title;
    QString name;
    /// Nominal length shown on the tile, "m:ss".
    QString duration;
    /// Symbol name shown on the tile.
    QString systemImage;
    /// The text a title made from this template starts with.
    QString defaultText;

    /// The template of that kind and name with its derived fields.
    static ORYNBrowserTemplate templateOf(ORYNBrowserTemplateKind kind, const QString& name);
    /// "0:01" for short sound names (Click, Whoosh, Pop, Ding, Snap, Tick, Clap), else "0:03".
    static QString sfxDuration(const QString& name);
    /// The template a drag identifier names, or none for anything malformed or foreign.
    static std::optional<ORYNBrowserTemplate> decodeDragID(const QString& text);

    /// "template:" + kind raw value + ":" + name; also the template's identity.
    QString dragID() const;
    QString id() const { return dragID(); }

    bool operator==(const ORYNBrowserTemplate&) const = default;
};

size_t qHash(const ORYNBrowserTemplate& t, size_t seed = 0);

} // namespace oryn
