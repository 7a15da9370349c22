#pragma once

#include "Core/Store/TimelineTools/AudioTrack.h"
#include "Core/Store/TimelineTools/VideoTrack.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace oryn {

/// The track stack panel's own stacks of video and audio tracks and their
/// switches. It reads nothing from the timeline and hands nothing back: tracks
/// come only from the add controls, and every change stays here. The panel owns
/// one and drops it when it closes, so each opening starts empty.
class TrackStackStore : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<const char*, 6> kBlendModes{"Normal",  "Screen", "Multiply",
                                                            "Overlay", "Add",    "Subtract"};

    using QObject::QObject;

    const QList<VideoTrack>& videoTracks() const { return m_videoTracks; }
    const QList<AudioTrack>& audioTracks() const { return m_audioTracks; }
    const std::optional<QString>& selectedAudioId() const { return m_selectedAudioId; }
    const std::optional<QString>& selectedVideoId() const { return m_selectedVideoId; }
    bool showRoles() const { return m_showRoles; }
    bool showLevels() const { return m_showLevels; }
    bool hasSoloedAudio() const;

    /// Appends "Connected V<n>", n being the number of video tracks after it.
    void addVideoTrack();
    /// Appends "<label> <n>", n counting the tracks of that role only.
    void addAudioTrack(TrackRole role);
    /// Inverts the first audio track's solo (mute) with that id; nothing without one.
    void toggleSolo(const QString& audioId);
    void toggleMute(const QString& audioId);
    void selectAudio(const QString& id);
    void selectVideo(const QString& id);
    void setShowRoles(bool show);
    void setShowLevels(bool show);
    /// Changes one track in place (its switches, mode and levels); nothing without one.
    void editVideoTrack(const QString& id, const std::function<void(VideoTrack&)>& change);
    void editAudioTrack(const QString& id, const std::function<void(AudioTrack&)>& change);

    /// Muted, or another track is soloed and this one is not.
    static bool isEffectiveMuted(const AudioTrack& track, bool hasSolo);
    /// "%.0fdB" ("-12dB", "6dB", "-0dB").
    static QString volumeText(double decibels);
    /// "C" at exactly 0, else "25L" / "100R".
    static QString panText(double pan);

Q_SIGNALS:
    void changed();

private:
    QList<VideoTrack> m_videoTracks;
    QList<AudioTrack> m_audioTracks;
    std::optional<QString> m_selectedAudioId;
    std::optional<QString> m_selectedVideoId;
    bool m_showRoles = true;
    bool m_showLevels = true;
};

} // namespace oryn
