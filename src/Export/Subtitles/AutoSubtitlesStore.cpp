/*
 * Holds the subtitles panel's captions and tells listeners when they change. Captions come from
 * transcript words, either handed in or found by a recognition engine that the store owns for the
 * length of one run. While m_engine is set a run is under way: engineChanged() follows its
 * progress, takes its words at the end and lets it go, and cancel() drops it early. Both ways of
 * making captions end in groupWords(), while the exports hand the list and the exact rate to
 * SubtitleExport.
 */
#include "Export/Subtitles/AutoSubtitlesStore.h"

#include "Core/Engine/Analysis/TranscriptEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/AnalysisResults.h"
#include "Export/Subtitles/SubtitleExport.h"
#include "Platform/Foundation/GraphemeText.h"
#include "Platform/Foundation/Uuid.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

// The limit is tested after a word has been added, so a caption can run past it: at a count of 38,
// a word of six letters brings it to 45, and the caption closes with that word still inside.
constexpr qsizetype kCaptionLimit = 41;

// Looks at the last character only, so "Dr." ends a caption, while a word whose full stop is
// followed by a quotation mark does not.
bool endsSentence(const QString& word)
{
    return word.endsWith(QLatin1Char('.')) || word.endsWith(QLatin1Char('?')) || word.endsWith(QLatin1Char('!'));
}

// Splits at spaces only and drops empty pieces; a line break stays inside its word.
QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// An empty factory is replaced here, so m_makeEngine can be called without a check later.
AutoSubtitlesStore::AutoSubtitlesStore(EngineFactory makeEngine, QObject* parent)
    : QObject(parent)
    , m_makeEngine(makeEngine ? std::move(makeEngine)
                              : EngineFactory([] { return std::make_unique<TranscriptEngine>(); }))
{
}

AutoSubtitlesStore::~AutoSubtitlesStore()
{
    // Disconnecting comes first, so a notice sent while the run is being cancelled cannot reach a
    // store that is being destroyed.
    if (m_engine) {
        m_engine->disconnect(this);
        m_engine->cancel();
    }
}

qint64 AutoSubtitlesStore::wholeRate() const
{
    // Truncates rather than rounds: 29.97 gives 29 and 23.976 gives 23. The result is at least 1.
    const qint64 whole = qint64(std::trunc(m_frameRate));
    return whole >= 2 ? whole : 1;
}

// Builds the captions that split() and merge() put in place of old ones. Each gets a fresh id, so
// an id held from before the edit no longer finds it.
CaptionSegment AutoSubtitlesStore::made(QString text, qint64 start, qint64 end) const
{
    CaptionSegment s;
    s.id = newUuidString();
    s.text = std::move(text);
    s.startFrame = start;
    s.endFrame = end;
    s.confidence = 1.0;
    s.frameRate = wholeRate();
    return s;
}

void AutoSubtitlesStore::setStyle(const AutoSubtitleStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    Q_EMIT changed();
}

void AutoSubtitlesStore::setExportFormat(SubtitlePanelExportFormat format)
{
    if (format == m_exportFormat)
        return;
    m_exportFormat = format;
    Q_EMIT changed();
}

void AutoSubtitlesStore::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void AutoSubtitlesStore::toggleSelected(const QString& id)
{
    // remove() reports whether the id was there, so a single call both tests for the tick and
    // takes it away.
    if (!m_selectedIDs.remove(id))
        m_selectedIDs.insert(id);
    Q_EMIT changed();
}

void AutoSubtitlesStore::setText(const QString& id, const QString& text)
{
    // Unknown ids and unchanged text end without a notice.
    for (CaptionSegment& s : m_segments) {
        if (s.id == id) {
            if (s.text == text)
                return;
            s.text = text;
            Q_EMIT changed();
            return;
        }
    }
}

void AutoSubtitlesStore::setFrameRate(double rate)
{
    // Infinity becomes 30 too, and zero or a negative rate becomes 1.
    const double exact = !std::isfinite(rate) ? 30.0 : std::max(rate, 1.0);
    if (exact == m_frameRate)
        return;
    m_frameRate = exact;
    // Frame numbers stay as they are, so existing captions move in time: frame 60 is at 2 s at 30
    // fps and at 2.4 s at 25 fps.
    for (CaptionSegment& s : m_segments)
        s.frameRate = wholeRate();
    Q_EMIT changed();
}

QList<CaptionSegment> AutoSubtitlesStore::groupWords(const QList<TranscriptWord>& words, qint64 frameRate)
{
    QList<CaptionSegment> result;
    QStringList group;
    qint64 groupStart = 0;
    qint64 groupEnd = 0;
    qsizetype count = 0;
    // Ends the open caption and empties the group, which is also the sign for the next word to set
    // a new start. Called only when the group holds a word.
    const auto close = [&](double confidence) {
        CaptionSegment s;
        s.id = newUuidString();
        s.text = group.join(QLatin1Char(' '));
        s.startFrame = groupStart;
        s.endFrame = groupEnd;
        s.confidence = confidence;
        s.frameRate = frameRate;
        result.append(std::move(s));
        group.clear();
        count = 0;
    };
    for (const TranscriptWord& w : words) {
        if (group.isEmpty())
            groupStart = w.startFrame;
        group.append(w.word);
        groupEnd = w.endFrame;
        // Counts characters as the reader sees them, not UTF-16 units, plus one for the space
        // after the word.
        count += GraphemeText::count(w.word) + 1;
        if (count > kCaptionLimit || endsSentence(w.word))
            close(0.95);
    }
    // Words left over at the end of the transcript, without a closing mark, still become a
    // caption.
    if (!group.isEmpty())
        close(1.0);
    return result;
}

void AutoSubtitlesStore::generateFromTranscript(const QList<TranscriptWord>& words)
{
    m_isGenerating = true;
    m_segments = groupWords(words, wholeRate());
    m_isGenerating = false;
    m_message.reset();
    Q_EMIT changed();
}

void AutoSubtitlesStore::generate(const QList<TranscriptWord>& words, const QList<Clip>& clips,
                                  const QList<MediaAsset>& assets, AnalysisResults* keepWordsIn)
{
    // One run at a time: until it ends or is cancelled, further calls are ignored, even those that
    // bring words.
    if (m_engine)
        return;
    if (!words.isEmpty()) {
        generateFromTranscript(words);
        return;
    }
    // Kept as a plain pointer and used when the run ends, so the object must live until then.
    m_keepWordsIn = keepWordsIn;
    m_message.reset();
    m_progress = 0;
    m_isGenerating = true;
    m_engine = m_makeEngine();
    connect(m_engine.get(), &TranscriptEngine::changed, this, &AutoSubtitlesStore::engineChanged);
    Q_EMIT changed();
    m_engine->transcribe(clips, assets, m_frameRate);
    // Catches a run that is already over when transcribe() returns. If a notice has dealt with it,
    // m_engine is null and this does nothing.
    engineChanged();
}

void AutoSubtitlesStore::cancel()
{
    if (!m_engine)
        return;
    // With m_engine emptied before the engine is stopped, a call that comes back into
    // engineChanged() returns at its first check. The captions from before the run stay.
    std::unique_ptr<TranscriptEngine> engine = std::move(m_engine);
    engine->disconnect(this);
    engine->cancel();
    m_isGenerating = false;
    m_progress = 0;
    Q_EMIT changed();
}

void AutoSubtitlesStore::engineChanged()
{
    if (!m_engine)
        return;
    if (m_engine->isTranscribing()) {
        // Engine notices that leave the progress unchanged are not passed on.
        if (m_engine->progress() != m_progress) {
            m_progress = m_engine->progress();
            Q_EMIT changed();
        }
        return;
    }
    // The run ended: take its words, and let the engine go on a later turn since
    // this runs inside its own notice.
    std::unique_ptr<TranscriptEngine> engine = std::move(m_engine);
    engine->disconnect(this);
    m_isGenerating = false;
    m_progress = 0;
    // An error or a run without words only sets the message; the earlier captions are kept.
    if (engine->errorMessage()) {
        m_message = engine->errorMessage();
    } else if (engine->words().isEmpty()) {
        m_message = QStringLiteral("No speech was found on the timeline, so no captions were made.");
    } else {
        if (m_keepWordsIn)
            m_keepWordsIn->setTranscriptWords(engine->words());
        m_segments = groupWords(engine->words(), wholeRate());
        m_message.reset();
    }
    engine.release()->deleteLater();
    // The run's state is fully cleared by now, so a listener may start another run from this
    // notice.
    Q_EMIT changed();
}

void AutoSubtitlesStore::split(const QString& id)
{
    const auto it =
        std::find_if(m_segments.begin(), m_segments.end(), [&](const CaptionSegment& s) { return s.id == id; });
    if (it == m_segments.end())
        return;
    const QStringList words = wordsOf(it->text);
    if (words.size() < 2)
        return;
    // Halves each frame before adding, so the sum cannot overflow; the last term restores what the
    // two halvings lost. Frames 5 and 11 give 2 + 5 + 1 = 8.
    const qint64 mid = it->startFrame / 2 + it->endFrame / 2 + (it->startFrame % 2 + it->endFrame % 2) / 2;
    // With an odd number of words the second half gets the extra one: five words split into two
    // and three.
    const qsizetype k = words.size() / 2;
    CaptionSegment first = made(words.mid(0, k).join(QLatin1Char(' ')), it->startFrame, mid);
    CaptionSegment second = made(words.mid(k).join(QLatin1Char(' ')), mid, it->endFrame);
    // The position is taken as an index because changing the list can invalidate the iterator.
    const qsizetype at = it - m_segments.begin();
    m_segments[at] = std::move(first);
    m_segments.insert(at + 1, std::move(second));
    Q_EMIT changed();
}

void AutoSubtitlesStore::merge(const QSet<QString>& ids)
{
    QList<CaptionSegment> picked;
    for (const CaptionSegment& s : m_segments)
        if (ids.contains(s.id))
            picked.append(s);
    if (picked.size() < 2)
        return;
    // Texts are joined in order of time, not of ticking; captions with the same start keep their
    // list order.
    std::stable_sort(picked.begin(), picked.end(),
                     [](const CaptionSegment& a, const CaptionSegment& b) { return a.startFrame < b.startFrame; });
    QStringList texts;
    for (const CaptionSegment& s : picked)
        texts.append(s.text);
    CaptionSegment joined = made(texts.join(QLatin1Char(' ')), picked.first().startFrame, picked.last().endFrame);
    m_segments.removeIf([&](const CaptionSegment& s) { return ids.contains(s.id); });
    // Goes in before the first caption that starts later, which keeps a list sorted by start in
    // order.
    const auto after = std::find_if(m_segments.begin(), m_segments.end(),
                                    [&](const CaptionSegment& s) { return s.startFrame > joined.startFrame; });
    m_segments.insert(after - m_segments.begin(), std::move(joined));
    m_selectedIDs.clear();
    Q_EMIT changed();
}

QString AutoSubtitlesStore::generateSRT() const
{
    return SubtitleExport::srt(m_segments, m_frameRate);
}

QString AutoSubtitlesStore::generateVTT() const
{
    return SubtitleExport::vtt(m_segments, m_frameRate);
}

QString AutoSubtitlesStore::generateASS() const
{
    return SubtitleExport::ass(m_segments, m_frameRate, m_style, m_frameSize);
}

QString AutoSubtitlesStore::generateCSV() const
{
    return SubtitleExport::csv(m_segments, m_frameRate);
}

QString AutoSubtitlesStore::exportText() const
{
    // There is no default case; a value outside the enumeration falls through to SubRip below.
    switch (m_exportFormat) {
    case SubtitlePanelExportFormat::srt: return generateSRT();
    case SubtitlePanelExportFormat::vtt: return generateVTT();
    case SubtitlePanelExportFormat::ass: return generateASS();
    case SubtitlePanelExportFormat::csv: return generateCSV();
    }
    return generateSRT();
}

QString AutoSubtitlesStore::timecode(qint64 frame) const
{
    return SubtitleExport::srtTime(frame, m_frameRate);
}

bool AutoSubtitlesStore::matches(const CaptionSegment& segment, const QString& search)
{
    return search.isEmpty() || segment.text.contains(search, Qt::CaseInsensitive);
}

} // namespace oryn
