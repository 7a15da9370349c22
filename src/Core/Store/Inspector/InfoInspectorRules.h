#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One colour label the inspectors offer: the stored key, its display name, its swatch.
struct InspectorColorLabel {
    QString id;
    QString display;
    QColor color;
};

/// The spatial-conform test of one asset against the timeline.
struct SpatialConform {
    bool rateMismatch = false;
    bool sizeMismatch = false;
    QString rateLine; ///< "Clip: 29.97 fps · Timeline: 25 fps" when the rates differ
    QString sizeLine; ///< "Clip: 3840×2160 · Timeline: 1920×1080" when the widths differ
    bool shows() const { return rateMismatch || sizeMismatch; }
};

/// The value rules of the inspector column: every text the info inspector and the
/// panel header show, computed from the clip, its asset and the timeline, and the
/// checks its text fields run before they hand a value on. Pure functions; the
/// widgets only lay these texts out.
struct InfoInspectorRules {
    /// "HH:MM:SS:FF" at the frame rate truncated to a whole number (at least 1).
    static QString durationLabel(qint64 frames, double fps);
    /// The panel header's duration: like durationLabel() but the rate is rounded
    /// (29.97 counts as 30); no clip gives an empty text.
    static QString clipDurationLabel(const std::optional<Clip>& clip, double timelineFps);
    /// "1.00 GB" / "1.0 MB" / "1 KB" in powers of 1024; "—" for sizes not above 0.
    static QString fileSizeLabel(qint64 bytes);
    /// Asks the file system for the size of a regular file; "—" when it cannot be read.
    /// Blocking: call off the GUI thread.
    static QString fileSizeLabelFor(const QString& path);

    static QString probeColorSpace(const MediaAsset& asset);
    static QString probeBitDepth(const MediaAsset& asset);
    /// The guess from the asset record; the inspector shows the measured rate instead
    /// once the file has been probed.
    static QString probeAudioSampleRate(const MediaAsset& asset);
    static QColor markerKindColor(std::optional<MarkerKind> kind);
    /// The symbol a marker kind is listed with.
    static QString markerKindSymbol(std::optional<MarkerKind> kind);

    static QString typeName(NLEClipType type);
    /// "50%", "↩ 150%", or none for no speed or exactly 1.
    static std::optional<QString> speedLabel(const std::optional<double>& speed);
    /// "1920×1080", a missing side as "—".
    static QString formatLabel(const MediaAsset& asset);
    /// The rate in its shortest exact form with at least one fractional digit: "30.0 fps".
    static QString frameRateLabel(double fps);
    /// The badge form: two significant digits ("24 fps", "1.2e+02 fps").
    static QString frameRateBadge(double fps);
    /// "Mono", "Stereo", "6ch"; empty below one channel.
    static QString channelBadge(const std::optional<qint64>& channels);
    static SpatialConform spatialConform(const MediaAsset& asset, double timelineFps, int timelineWidth,
                                         int timelineHeight);
    /// The folder that holds the file ("Day1" for /Volumes/Media/Day1/clip.mov).
    static QString folderName(const QString& filePath);

    /// The name to hand on when the name field is submitted, or none (blank or unchanged).
    static std::optional<QString> committedName(const QString& draft, const QString& clipName);
    /// The keyword list after submitting `draft`, or none when the draft is blank.
    static std::optional<QList<QString>> keywordsAfterAdding(const std::optional<Clip>& clip, const QString& draft);
    /// The keyword list without any entry equal to `keyword`.
    static QList<QString> keywordsAfterRemoving(const std::optional<Clip>& clip, const QString& keyword);

    static const QList<InspectorColorLabel>& colorLabels();
    /// What pressing a swatch of the info inspector sends: none when it is the clip's label.
    static std::optional<QString> swatchChoice(const std::optional<Clip>& clip, const QString& id);
    static QString ratingName(qint64 rating);
    static QString starTooltip(int star, const std::optional<qint64>& rating);
    static std::optional<qint64> starChoice(int star, const std::optional<qint64>& rating);

    /// The role list of the role menu, in order ("unassigned" last).
    static const QList<QString>& roleMenuRoles();
    /// The role text of the closed menu: capitalised, "Unassigned" without one.
    static QString roleText(const std::optional<Clip>& clip);
    /// The menu entry that carries the check mark, or empty for a role not in the list.
    static QString currentMenuRole(const std::optional<Clip>& clip);
    static QString relationshipText(const std::optional<Clip>& clip);
    static QString splitEditText(qint64 offset);
    /// "Take 2 of 3": number = pick + 1, total at least 2.
    static QString takeLine(const Clip& clip, qint64 auditionTakeCount);
    /// The number of takes of the clip's audition group on `timeline`; 0 when anything is missing.
    static qint64 auditionTakeCount(const std::optional<Clip>& clip, const std::optional<Timeline>& timeline);

    /// The clip's markers ordered by frame (stable).
    static QList<Marker> sortedClipMarkers(QList<Marker> markers);
    static qint64 markerTimelineFrame(const std::optional<Clip>& clip, const Marker& marker);
    /// "H:MM:SS" of a timeline frame.
    static QString markerTime(qint64 timelineFrame, double fps);
    static QString transcriptStatus(qint64 wordCount);
};

} // namespace oryn
