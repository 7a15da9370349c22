#pragma once

#include "Export/ORYNStemsExporter.h"
#include "Platform/Foundation/JobSlot.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

/// What the stems panel shows and the choices it hands on: the listed stems with
/// their ticks, the format, the folder, and whether an export was handed over.
/// The list is rebuilt only when the timeline's identity changes.
class StemsExportPanelModel : public QObject {
    Q_OBJECT
public:
    explicit StemsExportPanelModel(QObject* parent = nullptr);

    /// Lists the stems of `timeline` when its id differs from the listed one (or
    /// on the first call); none clears the list.
    /// A video clip on one of `soundingAssets` is heard, so it is listed too; a clip
    /// that nests one of `nested` is listed as the clips it plays.
    void setTimeline(const std::optional<Timeline>& timeline, const QSet<QString>& soundingAssets = {},
                     const QMap<QString, Timeline>& nested = {});

    const QList<AudioStem>& stems() const { return m_stems; }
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
    std::optional<QString> m_timelineId;
    bool m_listed = false;
    QSet<QString> m_sounding;
    QList<AudioStem> m_stems;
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
