#pragma once

#include "Core/Models/Export/LegacyAutoChapter.h"
#include "Export/Chapters/ChapterExportFormat.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

struct PerceptionGraph;
struct Timeline;

/// The legacy chapter tool: chapters proposed from the perception scenes (or,
/// without scenes, from the storyline's clips), kept, retitled or dropped by the
/// user, and written as a chapter list (see LegacyChapterExport).
///
/// Scene chapters have confidence 0.85 and are dropped below the threshold; clip
/// chapters have 0.6 and are never dropped. With "Include Intro" a manual chapter
/// from 0 covers what comes before the first chapter (or the whole timeline when
/// there is none). The analysis reads copies and runs at once: it reads no media.
///
/// Main thread only; `changed` follows every change.
class AutoChapterStore : public QObject {
    Q_OBJECT
public:
    explicit AutoChapterStore(QObject* parent = nullptr);

    const QList<LegacyAutoChapter>& chapters() const { return m_chapters; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    double minChapterDuration() const { return m_minChapterDuration; }
    double confidenceThreshold() const { return m_confidenceThreshold; }
    ChapterExportFormat exportFormat() const { return m_exportFormat; }
    bool includeIntro() const { return m_includeIntro; }
    const QString& firstChapterTitle() const { return m_firstChapterTitle; }
    QList<LegacyAutoChapter> selectedChapters() const;

    /// 10 … 120 s.
    void setMinChapterDuration(double seconds);
    /// 0.4 … 0.95.
    void setConfidenceThreshold(double threshold);
    void setExportFormat(ChapterExportFormat format);
    void setIncludeIntro(bool include);
    void setFirstChapterTitle(const QString& title);
    void setSelected(const QString& id, bool selected);
    void setTitle(const QString& id, const QString& title);
    void remove(const QString& id);

    void analyze(const std::optional<Timeline>& timeline, const std::optional<PerceptionGraph>& graph);
    /// The selected chapters in the chosen format.
    QString exportText() const;

Q_SIGNALS:
    void changed();

private:
    QList<LegacyAutoChapter> m_chapters;
    bool m_isAnalyzing = false;
    double m_minChapterDuration = 30;
    double m_confidenceThreshold = 0.6;
    ChapterExportFormat m_exportFormat = ChapterExportFormat::youtube;
    bool m_includeIntro = true;
    QString m_firstChapterTitle = QStringLiteral("Intro");
};

} // namespace oryn
