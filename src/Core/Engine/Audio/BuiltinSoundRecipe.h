#pragma once

#include <QString>

namespace oryn {

/// What the built-in sound generator makes for one catalogue entry: the kind of
/// sound, the entry's own text that seeds it (so each entry sounds its own way, and
/// the same entry the same way every time), its length and, for music, tempo and key.
struct BuiltinSoundRecipe {
    enum class Kind {
        whoosh,
        riser,
        hit,
        click,
        beep,
        stinger,
        roomTone,
        rain,
        wind,
        traffic,
        cafe,
        musicBed,
    };

    Kind kind = Kind::whoosh;
    QString seed;
    double durationSeconds = 1.0;
    double bpm = 120.0; ///< music beds
    /// Music beds: a key such as "C", "F#m", "Bb", "A minor"; unknown keys play in C.
    QString key = QStringLiteral("C");
    /// Loops end where they begin, so they repeat without a seam.
    bool loop = false;

    bool operator==(const BuiltinSoundRecipe&) const = default;
};

} // namespace oryn
