/*
 * Gives each audio track role its label, symbol name and colour. The three switches have no
 * default, so a compiler that warns about unhandled enumerators points at each place a new role
 * needs an entry. The returns after them are reached only by a value outside the enumerators, and
 * give an empty string or the secondary text colour.
 */
#include "Core/Store/TimelineTools/TrackRole.h"

#include "Core/Style/ZODColor.h"

namespace oryn {

// addAudioTrack builds track names from this text, so a change here affects tracks added later and
// not the names already stored.
QString TrackRoleLook::label(TrackRole role)
{
    switch (role) {
    case TrackRole::dialogue: return QStringLiteral("Dialogue");
    case TrackRole::music: return QStringLiteral("Music");
    case TrackRole::effects: return QStringLiteral("Effects");
    case TrackRole::ambience: return QStringLiteral("Ambience");
    case TrackRole::voiceover: return QStringLiteral("Voiceover");
    case TrackRole::roomTone: return QStringLiteral("Room Tone");
    case TrackRole::natural: return QStringLiteral("Natural Sound");
    }
    return {};
}

QString TrackRoleLook::icon(TrackRole role)
{
    switch (role) {
    case TrackRole::dialogue: return QStringLiteral("bubble.left");
    case TrackRole::music: return QStringLiteral("music.note");
    case TrackRole::effects: return QStringLiteral("sparkle");
    case TrackRole::ambience: return QStringLiteral("wind");
    case TrackRole::voiceover: return QStringLiteral("mic");
    case TrackRole::roomTone: return QStringLiteral("speaker.wave.1");
    case TrackRole::natural: return QStringLiteral("leaf");
    }
    return {};
}

QColor TrackRoleLook::color(TrackRole role)
{
    // The platform's standard named colours (dark appearance).
    switch (role) {
    case TrackRole::dialogue: return QColor(10, 132, 255);
    case TrackRole::music: return QColor(191, 90, 242);
    case TrackRole::effects: return QColor(255, 159, 10);
    case TrackRole::ambience: return QColor(48, 209, 88);
    case TrackRole::voiceover: return QColor(100, 210, 255);
    case TrackRole::roomTone: return QColor(152, 152, 157);
    case TrackRole::natural: return QColor(102, 212, 207);
    }
    return ZODColor::textSecondary();
}

} // namespace oryn
