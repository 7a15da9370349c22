#pragma once

#include "Core/Models/Media/MediaAsset.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class PlaybackEngine;
class Scheduler;
class TimelinePlayerCache;
class ViewerPlayer;

/// The source monitor behind its view: a media asset loaded from the selected
/// clip with its own position and in/out marks in the asset's own frames, and the
/// program side following the timeline at the editor's playhead.
///
/// The source side has its own clock at the asset's rate and a player on it, so
/// its pictures are the asset's decoded frames (one decoder kept open; stepping
/// forward decodes on, earlier frames seek to a key frame) and play really plays.
/// The program side draws the composed timeline at the session's playhead with a
/// second, silent player on the session's clock; its transport drives that clock.
/// Timecodes: source at the asset's rate, program at the timeline's (30 without
/// one). Insert and Overwrite hand the asset and the marks, unchanged, to the
/// callbacks. Decoding runs on the players' workers. Main thread.
class SourceMonitorModel : public QObject {
    Q_OBJECT

public:
    using EditCallback = std::function<void(const MediaAsset& asset, qint64 in, qint64 out)>;

    /// `program` and `pictures` may be null (no program picture, store-only transport).
    SourceMonitorModel(EditorStore& store, Scheduler& scheduler, PlaybackEngine* program, TimelinePlayerCache* pictures,
                       QObject* parent = nullptr);
    ~SourceMonitorModel() override;

    void setCallbacks(EditCallback onInsert, EditCallback onOverwrite);

    const std::optional<MediaAsset>& sourceAsset() const { return m_asset; }
    /// The loaded file is missing or not a readable file ("Media offline").
    bool isSourceOffline() const { return m_offline; }
    qint64 sourceInFrame() const { return m_in; }
    qint64 sourceOutFrame() const { return m_out; }
    qint64 sourceFrame() const;
    bool isSourcePlaying() const;
    bool isProgramPlaying() const;
    bool hasTimeline() const;
    /// The editor's playhead, and the current timeline's length (0 without one).
    qint64 programFrame() const;
    qint64 programDurationFrames() const;
    bool canLoadSelection() const;

    /// Loads the selected clip's asset with its source range as the marks; false
    /// (nothing changes) when the selection leads to no asset.
    bool loadSourceFromSelection();

    void setIn();
    void setOut();
    void insert();
    void overwrite();

    // Source transport.
    void sourceToStart();
    void sourceStepBack();
    void sourceTogglePlay();
    void sourceStepForward();
    void sourceToEnd();
    /// The scrub bar's pointer rule: x of a bar `width` wide, clamped to the frames.
    void scrubSource(double x, double width);

    // Program transport (the editor's playhead).
    void programToStart();
    void programStepBack();
    void programTogglePlay();
    void programStepForward();
    void programToEnd();
    void scrubProgram(double x, double width);

    QString sourceTimecode(qint64 frame) const;
    QString programTimecode(qint64 frame) const;
    static QString timecode(qint64 frame, double frameRate);
    /// The frame of a click at x on a bar `width` wide standing for `frames` frames.
    static qint64 frameAt(double x, double width, qint64 frames);

    /// The newest pictures (null before the first).
    QImage sourcePicture() const;
    /// The source position the shown picture was made for; −1 before the first.
    qint64 shownSourceFrame() const;
    QImage programPicture() const;
    /// The boxes the pictures are drawn into, in device pixels.
    void setPreviewBoxes(QSize source, QSize program);

Q_SIGNALS:
    void changed();

private:
    void programSourceChanged();
    void setSourceFrame(qint64 frame);
    void setProgramFrame(qint64 frame);

    EditorStore& m_store;
    PlaybackEngine* m_program;
    TimelinePlayerCache* m_pictures;
    std::unique_ptr<PlaybackEngine> m_sourceEngine;
    std::unique_ptr<ViewerPlayer> m_sourcePlayer;
    std::unique_ptr<ViewerPlayer> m_programPlayer;
    EditCallback m_onInsert;
    EditCallback m_onOverwrite;
    std::optional<MediaAsset> m_asset;
    bool m_offline = false;
    qint64 m_in = 0;
    qint64 m_out = 0;
};

} // namespace oryn
