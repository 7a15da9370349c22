/*
 * Turns timed transcript words into display segments, marks fillers and strikes in them, and runs
 * one transcription at a time. Words arrive in frames and segmentsOf() converts them, whether they
 * come from stored results, showWords() or a finished run. transcribe() creates an engine and
 * engineChanged() follows it: while it runs only progress is copied, and at the end its error or
 * its words are taken, the words also being published to the shared AnalysisResults. The queries
 * walk m_segments on each call, so they always reflect the latest strikes.
 */
#include "Core/Store/Captions/TranscriptStore.h"

#include "Core/Engine/Analysis/TranscriptEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr double kPauseSeconds = 0.7;

bool isPunctuation(QChar c)
{
    switch (c.category()) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other: return true;
    default: return false;
    }
}

// Lower-cases the word and trims punctuation from its ends only: "Um," becomes "um", while "don't"
// keeps its apostrophe. A word made only of punctuation becomes empty.
QString bare(const QString& word)
{
    QString w = word.toLower();
    qsizetype start = 0, end = w.size();
    while (start < end && isPunctuation(w[start]))
        ++start;
    while (end > start && isPunctuation(w[end - 1]))
        --end;
    return w.mid(start, end - start);
}

// Keeps the divisor in segmentsOf() at 1 or more: a rate of 0, a negative one or NaN counts as 1.
double rateOf(double frameRate)
{
    return std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
}

} // namespace

TranscriptStore::TranscriptStore(AnalysisResults* results, double frameRate, EngineFactory makeEngine, QObject* parent)
    : QObject(parent)
    , m_results(results)
    , m_frameRate(frameRate)
    , m_makeEngine(std::move(makeEngine))
{
    // An empty factory means the real engine; of() passes {} for this reason.
    if (!m_makeEngine)
        m_makeEngine = [] { return std::make_unique<TranscriptEngine>(); };
    if (m_results)
        m_segments = segmentsOf(m_results->transcriptWords(), m_frameRate);
}

// Finds or creates the one store that is a direct child of the editor store. The parent owns it,
// so callers must not delete the reference they get.
TranscriptStore& TranscriptStore::of(EditorStore& store)
{
    if (auto* existing = store.findChild<TranscriptStore*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    const auto timeline = store.currentTimeline();
    auto* made = new TranscriptStore(&store.analysis(), timeline ? timeline->frameRate : 30.0, {}, &store);
    AnalysisResults* results = &store.analysis();
    connect(results, &AnalysisResults::transcriptWordsChanged, made, [made, results, s = &store] {
        // The store's own publishing is ignored, since engineChanged() has already built those
        // segments. Words that change during a run are ignored too, as the run replaces the
        // segments when it succeeds.
        if (made->m_publishing || made->isTranscribing())
            return;
        const auto current = s->currentTimeline();
        made->showWords(results->transcriptWords(), current ? current->frameRate : made->m_frameRate);
    });
    return *made;
}

TranscriptStore::~TranscriptStore()
{
    if (m_engine) {
        // Disconnected before cancelling, so that a notice sent by cancel() cannot call into a
        // store that is being destroyed.
        m_engine->disconnect(this);
        m_engine->cancel();
    }
}

// Every struck word is a filler, but not the reverse: "um" and "uh" are struck by default, while
// "like", "actually" and "basically" are only marked, as they are often meant.
bool TranscriptStore::isFillerWord(const QString& word, bool* struckByDefault)
{
    const QString w = bare(word);
    const bool struck = w == u"um" || w == u"uh";
    if (struckByDefault)
        *struckByDefault = struck;
    return struck || w == u"like" || w == u"actually" || w == u"basically";
}

// Converts frames to seconds, then cuts the words into runs wherever the silence between two of
// them is longer than kPauseSeconds. At 30 fps, a word ending at frame 30 and the next starting at
// frame 60 leave 1.0 s and start a new segment; a start at frame 50 leaves about 0.67 s and does
// not. Words are taken in the order given. No words give no segments.
QList<TranscriptSegment> TranscriptStore::segmentsOf(const QList<TranscriptWord>& words, double frameRate)
{
    const double fps = rateOf(frameRate);
    QList<TranscriptDisplayWord> shown;
    shown.reserve(words.size());
    for (const TranscriptWord& w : words) {
        TranscriptDisplayWord d;
        d.id = w.id;
        d.text = w.word;
        d.startSeconds = double(w.startFrame) / fps;
        d.endSeconds = double(w.endFrame) / fps;
        d.confidence = w.confidence;
        d.speakerLabel = QStringLiteral("Speaker");
        d.isFiller = isFillerWord(w.word, &d.isStruck);
        shown.append(std::move(d));
    }
    QList<TranscriptSegment> segments;
    // Expects a run with at least one word, because it reads first() and last(); both calls below
    // ensure that. The phrase is looked for inside one run, so "you" and "know" on either side of
    // a pause are not joined.
    const auto close = [&](QList<TranscriptDisplayWord> run) {
        // "you know" said as one phrase is a filler; either word alone is not.
        for (qsizetype i = 0; i + 1 < run.size(); ++i) {
            if (bare(run[i].text) == u"you" && bare(run[i + 1].text) == u"know") {
                for (TranscriptDisplayWord* w : {&run[i], &run[i + 1]})
                    w->isFiller = w->isStruck = true;
                // Steps past "know", so the pair is not examined again.
                ++i;
            }
        }
        TranscriptSegment s;
        s.id = newUuidString();
        s.speakerLabel = run.first().speakerLabel;
        s.startSeconds = run.first().startSeconds;
        s.endSeconds = run.last().endSeconds;
        s.words = std::move(run);
        segments.append(std::move(s));
    };
    QList<TranscriptDisplayWord> run;
    for (TranscriptDisplayWord& w : shown) {
        if (!run.isEmpty() && w.startSeconds - run.last().endSeconds > kPauseSeconds) {
            close(std::move(run));
            // The list was moved from, so it is cleared to a known empty state before the next run
            // starts.
            run.clear();
        }
        run.append(std::move(w));
    }
    if (!run.isEmpty())
        close(std::move(run));
    return segments;
}

QList<TranscriptDisplayWord> TranscriptStore::allWords() const
{
    QList<TranscriptDisplayWord> all;
    for (const TranscriptSegment& s : m_segments)
        all.append(s.words);
    return all;
}

QStringList TranscriptStore::speakers() const
{
    QStringList labels;
    for (const TranscriptSegment& s : m_segments)
        if (!labels.contains(s.speakerLabel))
            labels.append(s.speakerLabel);
    std::sort(labels.begin(), labels.end());
    return labels;
}

// Counts words and not phrases: one "you know" adds 2 here and takes both words out of
// totalWords().
qsizetype TranscriptStore::fillerWordCount() const
{
    qsizetype n = 0;
    for (const TranscriptSegment& s : m_segments)
        n += std::count_if(s.words.begin(), s.words.end(), [](const TranscriptDisplayWord& w) { return w.isFiller; });
    return n;
}

qsizetype TranscriptStore::totalWords() const
{
    qsizetype n = 0;
    for (const TranscriptSegment& s : m_segments)
        n += std::count_if(s.words.begin(), s.words.end(),
                           [](const TranscriptDisplayWord& w) { return !w.isFiller && !w.isPause; });
    return n;
}

QStringList TranscriptStore::searchMatches() const
{
    QStringList ids;
    // contains() is true for an empty string, so without this check every word would match. Each
    // word is tested by itself, so a search across two words finds nothing.
    if (m_searchText.isEmpty())
        return ids;
    for (const TranscriptSegment& s : m_segments)
        for (const TranscriptDisplayWord& w : s.words)
            if (w.text.contains(m_searchText, Qt::CaseInsensitive))
                ids.append(w.id);
    return ids;
}

std::optional<TranscriptDisplayWord> TranscriptStore::currentWord() const
{
    for (const TranscriptSegment& s : m_segments)
        for (const TranscriptDisplayWord& w : s.words)
            if (w.startSeconds <= m_playheadSeconds && m_playheadSeconds <= w.endSeconds)
                return w;
    return std::nullopt;
}

QList<TranscriptDisplayWord> TranscriptStore::struckWords() const
{
    QList<TranscriptDisplayWord> struck;
    for (const TranscriptSegment& s : m_segments)
        for (const TranscriptDisplayWord& w : s.words)
            if (w.isStruck)
                struck.append(w);
    return struck;
}

void TranscriptStore::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void TranscriptStore::setPlayheadSeconds(double seconds)
{
    // NaN never equals itself, so without the finite check it would be stored and reported as a
    // change on every call.
    if (!std::isfinite(seconds) || seconds == m_playheadSeconds)
        return;
    m_playheadSeconds = seconds;
    Q_EMIT changed();
}

void TranscriptStore::setShowFillerWords(bool show)
{
    if (show == m_showFillerWords)
        return;
    m_showFillerWords = show;
    Q_EMIT changed();
}

void TranscriptStore::setStruck(const QString& wordID, bool struck)
{
    for (TranscriptSegment& s : m_segments) {
        for (TranscriptDisplayWord& w : s.words) {
            if (w.id != wordID)
                continue;
            // Ids are taken as unique: the search ends at the first match, and an unknown id
            // changes nothing.
            if (w.isStruck == struck)
                return;
            w.isStruck = struck;
            Q_EMIT changed();
            return;
        }
    }
}

// Replaces all segments, with new segment ids and default strikes; strikes set by hand are not
// carried over.
void TranscriptStore::showWords(const QList<TranscriptWord>& words, double frameRate)
{
    m_frameRate = frameRate;
    m_segments = segmentsOf(words, frameRate);
    Q_EMIT changed();
}

void TranscriptStore::transcribe(const QList<Clip>& clips, const QList<MediaAsset>& assets, double frameRate)
{
    // An engine exists only during a run, so this refuses a second start and leaves the first one
    // going.
    if (m_engine)
        return;
    m_transcriptError.reset();
    m_segments.clear();
    m_progress = 0;
    m_frameRate = frameRate;
    m_engine = m_makeEngine();
    connect(m_engine.get(), &TranscriptEngine::changed, this, &TranscriptStore::engineChanged);
    Q_EMIT changed();
    m_engine->transcribe(clips, assets, frameRate);
    // Covers a run that ended or never started without a notice. If a notice already finished it
    // inside transcribe(), m_engine is null and this call returns at once.
    engineChanged();
}

void TranscriptStore::cancel()
{
    if (!m_engine)
        return;
    // Taken out of the member and disconnected first, so notices from cancel() do not reach
    // engineChanged(). The engine is destroyed when this function returns.
    std::unique_ptr<TranscriptEngine> engine = std::move(m_engine);
    engine->disconnect(this);
    engine->cancel();
    m_progress = 0;
    Q_EMIT changed();
}

void TranscriptStore::engineChanged()
{
    if (!m_engine)
        return;
    if (m_engine->isTranscribing()) {
        if (m_engine->progress() != m_progress) {
            m_progress = m_engine->progress();
            Q_EMIT changed();
        }
        return;
    }
    // The run ended (or never started): take what it has, then let the engine go
    // on a later turn, since it is still inside its own notice.
    std::unique_ptr<TranscriptEngine> engine = std::move(m_engine);
    engine->disconnect(this);
    // On an error the segments stay empty, as transcribe() cleared them, and the shared results
    // keep their earlier words.
    if (engine->errorMessage()) {
        m_transcriptError = engine->errorMessage();
    } else {
        m_segments = segmentsOf(engine->words(), m_frameRate);
        if (m_results) {
            // Setting the words triggers the handler from of(); the flag stops it from rebuilding
            // the segments just made and emitting a second changed().
            m_publishing = true;
            m_results->setTranscriptWords(engine->words());
            m_publishing = false;
        }
    }
    m_progress = 0;
    engine.release()->deleteLater();
    Q_EMIT changed();
}

} // namespace oryn
