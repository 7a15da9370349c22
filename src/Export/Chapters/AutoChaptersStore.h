#pragma once

#include "Export/Chapters/AutoChapter.h"
#include "Export/Chapters/ChapterDetectionMethod.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

struct PerceptionGraph;
struct Timeline;

/// The auto chapters panel: chapter marks from the perception scenes or, without
/// scenes, the storyline's clips; marks added by hand; the enabled ones written as
/// text (see AutoChapterExport) for the clipboard.
///
/// `detect` sets `isDetecting` and empties the list at once; the detection itself
/// runs on the next turn of the event loop from copies of its inputs, then
/// publishes the list, the status and `isDetecting` false. For "AI Content
/// Analysis", "Scene Changes" and "Speech Topics" an opening "Introduction" at 0 s
/// leads a list that is empty or starts after 1 s.
///
/// Main thread only; `changed` follows every change.
class AutoChaptersStore : public QObject {
    Q_OBJECT
public:
    explicit AutoChaptersStore(QObject* parent = nullptr);

    const QList<AutoChapter>& chapters() const { return m_chapters; }
    ChapterDetectionMethod method() const { return m_method; }
    double minChapterDurationSec() const { return m_minChapterDurationSec; }
    bool isDetecting() const { return m_isDetecting; }
    const QString& exportFormat() const { return m_exportFormat; }
    bool includeTimestamps() const { return m_includeTimestamps; }
    const QString& status() const { return m_status; }
    static QStringList exportFormats();
    QList<AutoChapter> enabledChapters() const;

    void setMethod(ChapterDetectionMethod method);
    /// 10 … 300 s in steps of 5.
    void setMinChapterDurationSec(double seconds);
    void setExportFormat(const QString& format);
    void setIncludeTimestamps(bool include);
    void setTitle(const QString& id, const QString& title);
    void setEnabled(const QString& id, bool enabled);
    void remove(const QString& id);

    void detect(const std::optional<PerceptionGraph>& graph, const std::optional<Timeline>& timeline);
    void addChapter();
    /// The text of the enabled chapters in the chosen form; sets the status and
    /// logs one record. The caller puts the text on the clipboard.
    QString exportChapters();

    /// The detection itself. Pure.
    static QList<AutoChapter> detected(const std::optional<PerceptionGraph>& graph,
                                       const std::optional<Timeline>& timeline, ChapterDetectionMethod method,
                                       double minSeconds);

Q_SIGNALS:
    void changed();

private:
    QList<AutoChapter> m_chapters;
    ChapterDetectionMethod m_method = ChapterDetectionMethod::aiContent;
    double m_minChapterDurationSec = 30;
    bool m_isDetecting = false;
    QString m_exportFormat = QStringLiteral("YouTube Description");
    bool m_includeTimestamps = true;
    QString m_status;
    quint64 m_detection = 0;
};

} // namespace oryn
