/*
 * Keeps the panel's video and audio tracks in two lists and emits changed when something differs.
 * New tracks get a fresh id and a numbered name. Switches and levels go through the two edit
 * functions, which hand the first track with a matching id to a callback and compare it with a
 * copy taken before.
 */
#include "Core/Store/TimelineTools/TrackStackStore.h"

#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

QString newTrackID()
{
    return newUuidString().toUpper();
}

} // namespace

bool TrackStackStore::hasSoloedAudio() const
{
    return std::any_of(m_audioTracks.begin(), m_audioTracks.end(), [](const AudioTrack& t) { return t.isSoloed; });
}

void TrackStackStore::addVideoTrack()
{
    VideoTrack t;
    t.id = newTrackID();
    // The size is read before the append, so with two tracks present the new one becomes
    // "Connected V3".
    t.name = QStringLiteral("Connected V%1").arg(m_videoTracks.size() + 1);
    m_videoTracks.append(t);
    Q_EMIT changed();
}

void TrackStackStore::addAudioTrack(TrackRole role)
{
    // With two music tracks and one dialogue track, the next music track is "Music 3".
    const auto same = std::count_if(m_audioTracks.begin(), m_audioTracks.end(),
                                    [role](const AudioTrack& t) { return t.role == role; });
    AudioTrack t;
    t.id = newTrackID();
    t.role = role;
    t.name = QStringLiteral("%1 %2").arg(TrackRoleLook::label(role)).arg(same + 1);
    m_audioTracks.append(t);
    Q_EMIT changed();
}

void TrackStackStore::toggleSolo(const QString& audioId)
{
    editAudioTrack(audioId, [](AudioTrack& t) { t.isSoloed = !t.isSoloed; });
}

void TrackStackStore::toggleMute(const QString& audioId)
{
    editAudioTrack(audioId, [](AudioTrack& t) { t.isMuted = !t.isMuted; });
}

void TrackStackStore::selectAudio(const QString& id)
{
    // An unset selection differs from every string, even an empty one, so a first call always
    // emits.
    if (m_selectedAudioId == id)
        return;
    m_selectedAudioId = id;
    Q_EMIT changed();
}

void TrackStackStore::selectVideo(const QString& id)
{
    if (m_selectedVideoId == id)
        return;
    m_selectedVideoId = id;
    Q_EMIT changed();
}

void TrackStackStore::setShowRoles(bool show)
{
    if (m_showRoles == show)
        return;
    m_showRoles = show;
    Q_EMIT changed();
}

void TrackStackStore::setShowLevels(bool show)
{
    if (m_showLevels == show)
        return;
    m_showLevels = show;
    Q_EMIT changed();
}

void TrackStackStore::editVideoTrack(const QString& id, const std::function<void(VideoTrack&)>& change)
{
    for (VideoTrack& t : m_videoTracks)
        if (t.id == id) {
            const VideoTrack before = t;
            // The callback works on the stored track itself, so it must not add or remove tracks
            // while it holds the reference.
            change(t);
            if (!(t == before))
                Q_EMIT changed();
            // Leaving right after the emit matters: a slot that adds a track may move the list's
            // storage under this loop.
            return;
        }
}

void TrackStackStore::editAudioTrack(const QString& id, const std::function<void(AudioTrack&)>& change)
{
    for (AudioTrack& t : m_audioTracks)
        if (t.id == id) {
            // The copy serves twice: to detect a change, and to restore a level the callback made
            // NaN or infinite.
            const AudioTrack before = t;
            change(t);
            // Levels stay finite and inside their sliders' ranges.
            t.volume = std::isfinite(t.volume) ? std::clamp(t.volume, -30.0, 6.0) : before.volume;
            t.pan = std::isfinite(t.pan) ? std::clamp(t.pan, -1.0, 1.0) : before.pan;
            // Compared after clamping, so pushing a volume of 6 up to 9 brings it back to 6 and
            // emits nothing.
            if (!(t == before))
                Q_EMIT changed();
            return;
        }
}

bool TrackStackStore::isEffectiveMuted(const AudioTrack& track, bool hasSolo)
{
    // A track's own mute wins over its solo.
    return track.isMuted || (hasSolo && !track.isSoloed);
}

QString TrackStackStore::volumeText(double decibels)
{
    return QString::asprintf("%.0fdB", decibels);
}

QString TrackStackStore::panText(double pan)
{
    if (pan == 0)
        return QStringLiteral("C");
    // The side comes from the sign and the number from the size: -0.25 reads "25L".
    return QString::asprintf("%.0f", std::abs(pan) * 100) + (pan < 0 ? QStringLiteral("L") : QStringLiteral("R"));
}

} // namespace oryn
