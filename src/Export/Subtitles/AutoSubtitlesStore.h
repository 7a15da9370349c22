#pragma once

#include "Core/Models/Captions/TranscriptWord.h"
#include "Export/Subtitles/AutoSubtitleStyle.h"
#include "Export/Subtitles/CaptionSegment.h"
#include "Export/Subtitles/SubtitlePanelExportFormat.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class AnalysisResults;
class TranscriptEngine;
struct Clip;
struct MediaAsset;

/// The subtitles panel's captions: transcript words grouped into timed captions
/// that the user splits, merges, edits and ticks, written as SubRip, WebVTT, ASS
/// or CSV text (see SubtitleExport).
///
/// Grouping closes a caption when the running count (characters plus one per
/// word) passes 41 or a word ends in ".", "?" or "!". Timecodes use the timeline's
/// exact rate (`setFrameRate`), which new captions take at once; each caption's
/// whole-number `frameRate` is that rate truncated (1 below 2), for its stored form.
///
/// With no transcript, `generate` first recognises the timeline's speech (a run
/// of TranscriptEngine: progress, cancel); the words found are kept as the
/// window's transcript. A timeline without speech makes no captions and says so.
///
/// Main thread only; `changed` follows every change.
class AutoSubtitlesStore : public QObject {
    Q_OBJECT
public:
    using EngineFactory = std::function<std::unique_ptr<TranscriptEngine>()>;

    explicit AutoSubtitlesStore(EngineFactory makeEngine = {}, QObject* parent = nullptr);
    ~AutoSubtitlesStore() override;

    const QList<CaptionSegment>& segments() const { return m_segments; }
    const AutoSubtitleStyle& style() const { return m_style; }
    bool isGenerating() const { return m_isGenerating; }
    double progress() const { return m_progress; }
    SubtitlePanelExportFormat exportFormat() const { return m_exportFormat; }
    const QString& searchText() const { return m_searchText; }
    const QSet<QString>& selectedIDs() const { return m_selectedIDs; }
    /// The last message of a generation ("No speech was found…"); none after a success.
    const std::optional<QString>& message() const { return m_message; }
    double frameRate() const { return m_frameRate; }

    void setStyle(const AutoSubtitleStyle& style);
    void setExportFormat(SubtitlePanelExportFormat format);
    void setSearchText(const QString& text);
    void toggleSelected(const QString& id);
    void setText(const QString& id, const QString& text);
    /// The picture size the ASS script is laid out for.
    void setFrameSize(QSize size) { m_frameSize = size; }

    /// The exact rate of the timeline (1 below 1, 30 when it is not a number).
    void setFrameRate(double rate);
    /// Replaces the captions with the words grouped.
    void generateFromTranscript(const QList<TranscriptWord>& words);
    /// The words when there are any; else a recognition run over `clips`.
    void generate(const QList<TranscriptWord>& words, const QList<Clip>& clips, const QList<MediaAsset>& assets,
                  AnalysisResults* keepWordsIn = nullptr);
    /// Stops a recognition run; nothing changes.
    void cancel();
    void split(const QString& id);
    void merge(const QSet<QString>& ids);

    QString generateSRT() const;
    QString generateVTT() const;
    QString generateASS() const;
    QString generateCSV() const;
    QString exportText() const;
    /// "HH:MM:SS,mmm" of a frame at the store's rate.
    QString timecode(qint64 frame) const;

    /// The grouping itself: captions made at the whole-number rate `frameRate`. Pure.
    static QList<CaptionSegment> groupWords(const QList<TranscriptWord>& words, qint64 frameRate);
    /// Captions that contain `search` without regard to case (all of them for an empty search).
    static bool matches(const CaptionSegment& segment, const QString& search);

Q_SIGNALS:
    void changed();

private:
    void engineChanged();
    qint64 wholeRate() const;
    CaptionSegment made(QString text, qint64 start, qint64 end) const;

    EngineFactory m_makeEngine;
    std::unique_ptr<TranscriptEngine> m_engine;
    AnalysisResults* m_keepWordsIn = nullptr;
    QList<CaptionSegment> m_segments;
    AutoSubtitleStyle m_style;
    bool m_isGenerating = false;
    double m_progress = 0;
    SubtitlePanelExportFormat m_exportFormat = SubtitlePanelExportFormat::srt;
    QString m_searchText;
    QSet<QString> m_selectedIDs;
    std::optional<QString> m_message;
    double m_frameRate = 30;
    QSize m_frameSize{1920, 1080};
};

} // namespace oryn
