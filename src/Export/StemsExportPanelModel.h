#pragma once

#include "Export/ORYNStemsExporter.h"
#include "Platform/Foundation/JobSlot.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QTimer;

namespace oryn {

class EditorStore;

/// What the stems panel shows and the choices it hands on: the listed stems with
/// their ticks, the format, the folder, and whether an export was handed over.
///
/// The list is the timeline's stems as they are now: made again after every edit
/// that can move it. Ticks belong to roles: a stem that stays keeps its tick when
/// the list is made again, a new one comes ticked, and another timeline starts
/// with every stem ticked. Following a store, a notice only marks the list out of
/// date; it is made again when read or once at the end of the event loop's turn,
/// so a burst of edits on a long timeline costs one listing.
class StemsExportPanelModel : public QObject {
    Q_OBJECT
public:
    explicit StemsExportPanelModel(QObject* parent = nullptr);
    ~StemsExportPanelModel() override;

    /// Lists the stems of `timeline`; none clears the list.
    /// A video clip on one of `soundingAssets` is heard, so it is listed too; a clip
    /// that nests one of `nested` is listed as the clips it plays.
    void setTimeline(const std::optional<Timeline>& timeline, const QSet<QString>& soundingAssets = {},
                     const QMap<QString, Timeline>& nested = {});
    /// Lists the stems of the timeline `store` shows from now on, following its
    /// edits, undo and redo, the timeline or compound clip it shows, its media
    /// (a video clip whose file has sound is heard) and its nested timelines.
    void follow(EditorStore& store);

    const QList<AudioStem>& stems() const;
    void setSelected(int index, bool selected);
    StemFormat format() const { return m_format; }
    void setFormat(StemFormat format);
    const std::optional<QString>& outputDir() const { return m_outputDir; }
    /// An empty path (a cancelled chooser) leaves the folder as it was.
    void setOutputDir(const QString& folder);
    bool exporting() const { return m_exporting; }
    bool canExport() const;
    qsizetype selectedCount() const;
    /// "2 of 5 stems selected"
    QString selectionSummary() const;
    /// The output button's text: the folder's last component, or "Choose Folder…".
    QString outputLabel() const;
    const QString& statusMessage() const { return m_status; }
    void setStatusMessage(const QString& text);

    /// The ticked stems in list order, marking the model as exporting; none when
    /// no folder is chosen (or an export was already handed over).
    std::optional<QList<AudioStem>> startExport();

    /// Whole seconds as "%02d:%02d" minutes and seconds; minutes may grow past 99.
    static QString durationLabel(double seconds);

Q_SIGNALS:
    void changed();

private:
    void list(const std::optional<Timeline>& timeline, const QSet<QString>& soundingAssets,
              const QMap<QString, Timeline>& nested) const;
    /// Makes the list again from the followed store when it is out of date.
    void relist() const;
    void markOutOfDate();
    void endOfTurn();

    QPointer<EditorStore> m_store;
    QTimer* m_turn;
    // The list is made when read, so these follow it from const readers.
    mutable bool m_outOfDate = false;
    mutable bool m_unannounced = false;
    mutable std::optional<QString> m_timelineId;
    mutable bool m_listed = false;
    mutable QList<AudioStem> m_stems;
    StemFormat m_format = StemFormat::wav;
    std::optional<QString> m_outputDir;
    bool m_exporting = false;
    QString m_status;
};

/// The editor's stems handler: writes the chosen stems one after another off the
/// GUI thread, with progress and cancel, and sums up the outcome for the status line.
class StemsExportJob : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        QStringList written; ///< file names
        QStringList failures; ///< "Dialogue: <reason>"
        bool cancelled = false;
        QString statusText;
    };

    explicit StemsExportJob(QObject* parent = nullptr);
    /// Cancels the running stem without waiting for it; nothing is reported after.
    ~StemsExportJob() override;

    /// False while another export runs.
    /// `nested`: the timelines the timeline's clips nest, heard through them.
    bool start(const QList<AudioStem>& stems, StemFormat format, const QString& outputDir, const Timeline& timeline,
               const QMap<QString, Timeline>& nested, const QHash<QString, MediaAsset>& assets);
    void cancel();
    bool isRunning() const { return m_running; }

    static QString statusText(const Outcome& outcome, const QString& outputDir);

Q_SIGNALS:
    /// 0…1 over all stems, on the GUI thread.
    void progress(double fraction);
    void finished(const oryn::StemsExportJob::Outcome& outcome);

private:
    JobSlot<Outcome> m_job;
    bool m_running = false;
};

} // namespace oryn
