#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Marker.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

struct TitleStyle;

/// What the info tab shows: the clip, its media and the values the panel works out for it.
struct InfoInspectorInputs {
    std::optional<Clip> clip;
    std::optional<MediaAsset> asset;
    QString clipName;
    qint64 transcriptWordCount = 0;
    qint64 auditionTakeCount = 0;
    double timelineFrameRate = 30;
    QList<Marker> clipMarkers;
    int timelineWidth = 1920;
    int timelineHeight = 1080;

    bool operator==(const InfoInspectorInputs&) const = default;
};

/// Where the info tab's edits go. An empty callback makes its control inert (the
/// name field then shows the name read-only, the role menu cannot open, marker rows
/// have no jump button).
struct InfoInspectorCallbacks {
    std::function<void()> onTranscribe;
    std::function<void(const QString&)> onTitleTextChange;
    /// The title's whole edited style; a slider's moves carry its key so a drag is
    /// one step (empty for a single change).
    std::function<void(const TitleStyle&, const QString& mergeKey)> onTitleStyleChange;
    std::function<void(const std::optional<QString>&)> onColorLabelChange;
    std::function<void(const QString&)> onNotesChange;
    std::function<void(std::optional<qint64>)> onRatingChange;
    std::function<void(const QString&)> onClipNameChange;
    std::function<void(const QList<QString>&)> onKeywordsChange;
    std::function<void(const std::optional<QString>&)> onRoleChange;
    std::function<void()> onPickNextTake;
    std::function<void()> onPickPrevTake;
    std::function<void()> onFinalizeAudition;
    std::function<void(qint64)> onJumpToMarker;
    /// Shows the file in the file manager.
    std::function<void(const QString& filePath)> onRevealFile;
};

/// Where the batch inspector's edits go, for the clips it was shown with.
struct BatchInspectorCallbacks {
    std::function<void()> onBatchDelete;
    std::function<void(const QString&)> onBatchAssignRole;
    std::function<void(bool)> onBatchDisable;
    std::function<void(double exposure, double contrast, double saturation)> onBatchColorGrade;
    std::function<void(double)> onBatchVolume;
    std::function<void(double)> onBatchSpeed;
    std::function<void(std::optional<qint64>)> onBatchRating;
    std::function<void(const std::optional<QString>&)> onBatchColorLabel;
};

} // namespace oryn
