/*
 * Turns the project's media, the current timeline and two fixed tables into search hits, and finds
 * those whose text contains a query. The hits are kept in sections, each with one case-folded
 * string of all its texts and the offset at which each hit starts. Signals from the store call
 * invalidate(); hits() and search() call rebuild() first when m_stale is set. A rebuild compares
 * the current lists with the copies of the last one and indexes again just the sections whose
 * lists changed. Sections are scanned in slot order, which is also the order of the results.
 */
#include "App/HubFeatures/UniversalSearchIndex.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QSet>

#include <algorithm>

namespace oryn {

namespace {

using Hit = UniversalSearchHit;
using Category = UniversalSearchHit::Category;

/// Between two hits' texts; a needle never holds it (see search()).
constexpr char16_t kSeparator = u'\u0001';

const QString kDot = QStringLiteral(" · ");

// The label becomes the hit's title, while the command is its id and payload. Only title, subtitle
// and category are searched, so words that occur in the command alone do not find the row.
struct CommandRow {
    const char* label;
    const char* command;
};

constexpr std::array<CommandRow, 9> kCommands{{
    {"Run AI Check", "check timeline readiness"},
    {"Run AI Quick Fix", "fix audio"},
    {"Generate Draft", "generate draft"},
    {"Generate Variants", "generate variants"},
    {"Apply Style: Cinematic", "apply style cinematic"},
    {"Apply Style: Vlog", "apply style vlog"},
    {"Auto Re-Layer", "relayer"},
    {"Remove Silent Pauses", "remove silent pauses"},
    {"Clean Dialogue", "clean dialogue"},
}};

struct RoadmapRow {
    RoadmapFeatureKey key;
    const char* title;
    const char* subtitle;
};

constexpr std::array<RoadmapRow, 20> kRoadmap{{
    {RoadmapFeatureKey::m35_sceneMood, "Scene mood inference", "M3.5 — Perception"},
    {RoadmapFeatureKey::m36_tensionCurve, "Pacing-vs-tension curve", "M3.6 — Perception"},
    {RoadmapFeatureKey::m47_brollStyleMatch, "Generative B-roll v2", "M4.7 — Generation"},
    {RoadmapFeatureKey::m48_voiceover, "AI voiceover library", "M4.8 — Generation"},
    {RoadmapFeatureKey::m59_musicCompose, "Auto-compose music", "M5.9 — Generation"},
    {RoadmapFeatureKey::m510_lowerThird, "Lower-third generator", "M5.10 — Generation"},
    {RoadmapFeatureKey::m611_variantExport, "Variant export", "M6.11 — Generation"},
    {RoadmapFeatureKey::m612_storyMode, "Story-mode AI montage", "M6.12 — Generation"},
    {RoadmapFeatureKey::m713_marketplace, "Module marketplace", "M7.13 — Personalization"},
    {RoadmapFeatureKey::m714_styleClone, "Style clone", "M7.14 — Personalization"},
    {RoadmapFeatureKey::m815_predictive, "Predictive suggestions", "M8.15 — Personalization"},
    {RoadmapFeatureKey::m816_pacingModel, "Per-user pacing model", "M8.16 — Personalization"},
    {RoadmapFeatureKey::m917_voiceAssistant, "Voice assistant", "M9.17 — Personalization"},
    {RoadmapFeatureKey::m918_habitFAB, "Habit-aware actions", "M9.18 — Personalization"},
    {RoadmapFeatureKey::m1019_cloudQueue, "Cloud render queue", "M10.19 — Cloud"},
    {RoadmapFeatureKey::m1020_collabCursor, "Collab cursor", "M10.20 — Cloud"},
    {RoadmapFeatureKey::m1121_branching, "Branching + merge", "M11.21 — Cloud"},
    {RoadmapFeatureKey::m1122_teamLearning, "Team learning", "M11.22 — Cloud"},
    {RoadmapFeatureKey::m1223_mobileHandoff, "Mobile capture handoff", "M12.23 — Cloud"},
    {RoadmapFeatureKey::m1224_publish, "Publish + analytics", "M12.24 — Cloud"},
}};

/// Lower-cases one character at a time, so the text keeps its length and every
/// hit's start offset stays right (the full mapping turns some letters into two).
/// Most of the text is ASCII, which takes the short way.
void foldCaseInPlace(QString& text)
{
    // data() detaches a shared string here, once, so the loop writes through a plain pointer.
    QChar* data = text.data();
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t c = data[at].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                data[at] = QChar(char16_t(c + (u'a' - u'A')));
            continue;
        }
        // A surrogate pair is one character in two units. It is folded as a whole and written back
        // only if the result needs two units as well, which keeps the length. The low half is then
        // stepped over.
        if (QChar::isHighSurrogate(c) && at + 1 < size && data[at + 1].isLowSurrogate()) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, data[at + 1].unicode()));
            if (QChar::requiresSurrogates(lower)) {
                data[at] = QChar(QChar::highSurrogate(lower));
                data[at + 1] = QChar(QChar::lowSurrogate(lower));
            }
            ++at;
            continue;
        }
        const char32_t lower = QChar::toLower(char32_t(c));
        // A lower-case form that would need two units is not stored; the character stays as it
        // was.
        if (!QChar::requiresSurrogates(lower))
            data[at] = QChar(char16_t(lower));
    }
}

// Takes its own copy, so the caller's text is left alone. The needle goes through the same folding
// as the indexed text, which is what makes the comparison ignore case.
QString foldedCase(QString text)
{
    foldCaseInPlace(text);
    return text;
}

// Adds one hit for the clip and one for each keyword, all selecting the same clip. Keywords "sky"
// and "sea" end the clip's subtitle with " · #sky #sea" and add the hits "#sky" and "#sea", three
// in all, so searching for "sky" lists both the clip and its keyword.
void appendClip(QList<Hit>& hits, const Clip& clip)
{
    QString subtitle = rawValue(clip.type) + QStringLiteral(" · layer ") + QString::number(clip.layerIndex) + kDot
        + CountText::of(clip.durationFrames, u"frame");
    const std::optional<QList<QString>>& keywords = clip.details().keywords;
    const bool tagged = keywords && !keywords->isEmpty();
    if (tagged)
        subtitle += QStringLiteral(" · #") + keywords->join(QStringLiteral(" #"));
    hits.append(Hit{QStringLiteral("clip.") + clip.id, clip.name, subtitle, Category::clip, Hit::SelectClip{clip.id}});
    if (!tagged)
        return;
    for (const QString& keyword : *keywords) {
        hits.append(Hit{QStringLiteral("kw.") + clip.id + u'.' + keyword, u'#' + keyword,
                        QStringLiteral("Keyword on \"") + clip.name + u'"', Category::clip, Hit::SelectClip{clip.id}});
    }
}

void appendAssets(QList<Hit>& hits, const QList<MediaAsset>& assets)
{
    for (const MediaAsset& asset : assets) {
        hits.append(Hit{QStringLiteral("asset.") + asset.id, asset.name,
                        rawValue(asset.type) + kDot + CountText::of(asset.durationFrames, u"frame"), Category::asset,
                        Hit::OpenAsset{asset.id}});
    }
}

void appendClips(QList<Hit>& hits, const ClipList& primary, const ClipList& connected)
{
    for (const Clip& clip : std::as_const(primary))
        appendClip(hits, clip);
    for (const Clip& clip : std::as_const(connected))
        appendClip(hits, clip);
}

void appendTranscript(QList<Hit>& hits, const QList<TranscriptWord>& stored, const QList<TranscriptWord>& heard)
{
    // The timeline's own transcript first, then what the transcript engine heard
    // for this window (whichever command ran it): one list, one set of seen words.
    QList<TranscriptWord> words = stored;
    words += heard;
    // Every word folded into one buffer, sized first so the views into it stay put.
    qsizetype length = 0;
    for (const TranscriptWord& word : words)
        length += word.word.size();
    QString folded;
    folded.reserve(length);
    for (const TranscriptWord& word : words)
        folded += word.word;
    // Folding has to come after the last append and before the first view is taken: the set below
    // hashes the views, so their characters must not change any more.
    foldCaseInPlace(folded);
    QSet<QStringView> seen;
    seen.reserve(words.size());
    qsizetype at = 0;
    for (const TranscriptWord& word : words) {
        // Folding keeps lengths, so each word's slice is found by adding up the original sizes.
        // "The", "cat", "the" become "thecatthe" with slices at 0, 3 and 6; the third equals the
        // first and is skipped, so the hit leads to the frame where the word was first listed.
        const QStringView lower = QStringView(folded).mid(at, word.word.size());
        // Advances before the duplicate test, since a skipped word takes up room in the buffer
        // too.
        at += word.word.size();
        if (seen.contains(lower))
            continue;
        seen.insert(lower);
        QString subtitle = QStringLiteral("Transcript · frame ") + QString::number(word.startFrame);
        if (word.needsReview)
            subtitle += QStringLiteral(" · needs review");
        hits.append(Hit{QStringLiteral("tx.") + word.id, word.word, subtitle, Category::transcript,
                        Hit::JumpToFrame{word.startFrame}});
    }
}

void appendMarkers(QList<Hit>& hits, const QList<Marker>& markers)
{
    for (const Marker& marker : markers) {
        QString subtitle = QStringLiteral("Marker at frame ") + QString::number(marker.frame);
        if (marker.note)
            subtitle += QStringLiteral(" — ") + *marker.note;
        hits.append(Hit{QStringLiteral("mk.") + marker.id, marker.name, subtitle, Category::marker,
                        Hit::JumpToFrame{marker.frame}});
    }
}

// Depends on no project or timeline, which is why rebuild() runs it just once.
void appendFixedTables(QList<Hit>& hits)
{
    for (SettingsCategory category : allCases<SettingsCategory>()) {
        hits.append(Hit{QStringLiteral("set.") + rawValue(category), QStringLiteral("Settings — ") + rawValue(category),
                        QStringLiteral("Open Settings hub"), Category::setting, Hit::OpenSettings{category}});
    }
    for (const CommandRow& row : kCommands) {
        const QString command = QString::fromLatin1(row.command);
        hits.append(Hit{QStringLiteral("cmd.") + command, QString::fromLatin1(row.label), QStringLiteral("AI command"),
                        Category::command, Hit::RunCommand{command}});
    }
    for (const RoadmapRow& row : kRoadmap) {
        // The subtitles hold an em dash, which is several bytes in UTF-8; reading them as Latin-1,
        // as the plain ASCII commands are, would garble it.
        hits.append(Hit{QStringLiteral("rm.") + rawValue(row.key), QString::fromUtf8(row.title),
                        QString::fromUtf8(row.subtitle), Category::roadmap, Hit::OpenRoadmap{row.key}});
    }
}

// The values index m_sections and so set the order of results. It matches the order in which
// build() appends, so keep the two in step.
enum SectionSlot : std::size_t { assetSlot, clipSlot, transcriptSlot, markerSlot, fixedSlot };

// Compares by shared storage, without looking at any element, so the cost does not grow with the
// list. Equal lists in separate storage count as different, which costs one needless indexing but
// never leaves old hits in place. Two empty lists count as the same whether or not they share
// storage.
template <typename T>
bool sameList(const QList<T>& indexed, const QList<T>& now)
{
    return indexed.isSharedWith(now) || (indexed.isEmpty() && now.isEmpty());
}

bool sameList(const ClipList& indexed, const ClipList& now)
{
    return indexed.sharesStorageWith(now) || (indexed.isEmpty() && now.isEmpty());
}

} // namespace

/// The lists the sections were built from, kept so an unchanged list is known
/// by sharing its data with this copy (any change to the store's list detaches it).
struct UniversalSearchIndex::SearchSources {
    // Tells a first build from one whose lists are all empty; without it an empty project would
    // look unchanged and the fixed tables would never be indexed.
    bool built = false;
    QList<MediaAsset> assets;
    ClipList primary;
    ClipList connected;
    QList<TranscriptWord> transcript;
    QList<TranscriptWord> heard;
    QList<Marker> markers;
};

UniversalSearchIndex::UniversalSearchIndex(const EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_sources(std::make_unique<SearchSources>())
{
    connect(&store, &EditorStore::projectChanged, this, &UniversalSearchIndex::invalidate);
    connect(&store, &EditorStore::timelineChanged, this, &UniversalSearchIndex::invalidate);
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, &UniversalSearchIndex::invalidate);
    connect(&store, &EditorStore::compoundBreadcrumbChanged, this, &UniversalSearchIndex::invalidate);
    // Words from the transcript engine live in the analysis results, which announce their changes
    // with a signal of their own.
    connect(&store.analysis(), &AnalysisResults::transcriptWordsChanged, this, &UniversalSearchIndex::invalidate);
}

// Defined here because SearchSources, which m_sources owns, is a complete type only in this file.
UniversalSearchIndex::~UniversalSearchIndex() = default;

// Two flags are at work: m_stale covers the sections, m_hitsStale the flat list joined from them.
// search() reads the sections directly, so the joining is put off until somebody asks for the
// whole list. The returned reference is to a member that a later call may clear and refill.
const QList<UniversalSearchHit>& UniversalSearchIndex::hits()
{
    if (m_stale)
        rebuild();
    if (m_hitsStale) {
        m_hits.clear();
        qsizetype size = 0;
        for (const SearchSection& section : m_sections)
            size += section.hits.size();
        m_hits.reserve(size);
        for (const SearchSection& section : m_sections)
            m_hits.append(section.hits);
        m_hitsStale = false;
    }
    return m_hits;
}

QString UniversalSearchIndex::needle(const QString& query)
{
    return foldedCase(query.trimmed());
}

QList<UniversalSearchHit> UniversalSearchIndex::search(const QString& query)
{
    const QString wanted = needle(query);
    // An empty needle would match at every position and list everything. One holding the separator
    // could match across the border of two hits.
    if (wanted.isEmpty() || wanted.contains(kSeparator))
        return {};
    if (m_stale)
        rebuild();
    QList<UniversalSearchHit> found;
    // One scan of each section's joined text; each match is mapped to its hit, and
    // the scan goes on after that hit, so a hit is listed once.
    for (const SearchSection& section : m_sections) {
        qsizetype from = 0;
        while ((from = section.text.indexOf(wanted, from)) >= 0) {
            // Finds the first start beyond the match; the hit before it holds the match. With
            // starts 0, 20 and 45, a match at 27 gives next = 45 and index 1, and the scan goes on
            // at 45. A match at exactly 20 also gives index 1.
            const auto next = std::upper_bound(section.starts.cbegin(), section.starts.cend(), from);
            const qsizetype index = (next - section.starts.cbegin()) - 1;
            found.append(section.hits.at(index));
            // The match was in the last hit, so there is no further start to go on from.
            if (next == section.starts.cend())
                break;
            from = *next;
        }
    }
    return found;
}

// Rebuilds a section's three parallel parts. A marker "Sky" with the subtitle "Note" becomes "sky
// note marker" plus the separator, so a query may run from title into subtitle. The starts are
// taken before folding and stay right because folding keeps every length; they ascend, as the
// binary search in search() needs.
void UniversalSearchIndex::index(SearchSection& section, QList<UniversalSearchHit> hits)
{
    section.hits = std::move(hits);
    section.text.clear();
    section.starts.clear();
    section.starts.reserve(section.hits.size());
    qsizetype length = 0;
    // The 14 covers two spaces, the separator and the category name, the longest being
    // "Transcript" with 10: 13 units in all.
    for (const Hit& hit : std::as_const(section.hits))
        length += hit.title.size() + hit.subtitle.size() + 14;
    section.text.reserve(length);
    for (const Hit& hit : std::as_const(section.hits)) {
        const qsizetype start = section.text.size();
        section.starts.append(start);
        section.text += hit.title;
        section.text += u' ';
        section.text += hit.subtitle;
        // A text that holds the separator itself must not split its hit in two.
        if (hit.title.contains(kSeparator) || hit.subtitle.contains(kSeparator)) {
            // Swaps one unit for one, so no offset moves. It has to run before this hit's own
            // separator is appended.
            for (qsizetype at = start; at < section.text.size(); ++at) {
                if (section.text.at(at) == kSeparator)
                    section.text[at] = u' ';
            }
        }
        section.text += u' ';
        // The category name is searchable too: typing "marker" lists every marker.
        const std::string_view category = rawValueView(hit.category);
        section.text += QLatin1String(category.data(), qsizetype(category.size()));
        section.text += kSeparator;
    }
    // One pass over the whole text instead of one per hit.
    foldCaseInPlace(section.text);
}

void UniversalSearchIndex::rebuild()
{
    const std::optional<Project>& project = m_store.project();
    // Without a project or timeline the lists below are empty, so the sections built from them
    // lose their old hits. Words from the transcript engine are likewise left out when there is no
    // timeline.
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    const QList<MediaAsset> assets = project ? project->mediaAssets : QList<MediaAsset>{};
    const ClipList primary = timeline ? timeline->primaryStoryline : ClipList{};
    const ClipList connected = timeline ? timeline->connectedClips : ClipList{};
    const QList<TranscriptWord> transcript =
        timeline && timeline->transcript ? *timeline->transcript : QList<TranscriptWord>{};
    const QList<TranscriptWord> heard = timeline ? m_store.analysis().transcriptWords() : QList<TranscriptWord>{};
    const QList<Marker> markers = timeline ? timeline->markers : QList<Marker>{};

    SearchSources& was = *m_sources;
    const bool first = !was.built;
    auto reindex = [this](SectionSlot slot, auto&& append) {
        QList<Hit> hits;
        append(hits);
        index(m_sections[slot], std::move(hits));
    };
    if (first || !sameList(was.assets, assets))
        reindex(assetSlot, [&](QList<Hit>& hits) { appendAssets(hits, assets); });
    // Both clip lists share one section, so a change in either indexes both again; the two
    // transcripts work the same way.
    if (first || !sameList(was.primary, primary) || !sameList(was.connected, connected))
        reindex(clipSlot, [&](QList<Hit>& hits) { appendClips(hits, primary, connected); });
    if (first || !sameList(was.transcript, transcript) || !sameList(was.heard, heard))
        reindex(transcriptSlot, [&](QList<Hit>& hits) { appendTranscript(hits, transcript, heard); });
    if (first || !sameList(was.markers, markers))
        reindex(markerSlot, [&](QList<Hit>& hits) { appendMarkers(hits, markers); });
    if (first)
        reindex(fixedSlot, [](QList<Hit>& hits) { appendFixedTables(hits); });
    // Replaced only after all the comparisons above. The values follow the member order of
    // SearchSources, so a new list has to be added in the same place in both.
    was = SearchSources{true, assets, primary, connected, transcript, heard, markers};
    // Set even when no section changed, so the next hits() call joins the list again.
    m_hitsStale = true;
    m_stale = false;
    ++m_builds;
}

// Makes the flat list in one go from its arguments, using neither the store nor the sections. It
// goes through the same append functions in slot order, so a new source must be added both here
// and in rebuild().
QList<UniversalSearchHit> UniversalSearchIndex::build(const std::optional<Project>& project,
                                                      const std::optional<Timeline>& timeline,
                                                      const QList<TranscriptWord>& heard)
{
    QList<Hit> hits;
    // Just an estimate for reserve(): clips count double to leave room for keyword hits, and the
    // list still grows if there are more.
    qsizetype expected = 38 + (project ? project->mediaAssets.size() : 0);
    if (timeline) {
        expected += timeline->primaryStoryline.size() * 2 + timeline->connectedClips.size() * 2
            + timeline->markers.size() + (timeline->transcript ? timeline->transcript->size() : 0) + heard.size();
    }
    hits.reserve(expected);
    if (project)
        appendAssets(hits, project->mediaAssets);
    if (timeline) {
        appendClips(hits, timeline->primaryStoryline, timeline->connectedClips);
        appendTranscript(hits, timeline->transcript ? *timeline->transcript : QList<TranscriptWord>{}, heard);
        appendMarkers(hits, timeline->markers);
    }
    appendFixedTables(hits);
    return hits;
}

} // namespace oryn
