#include "App/HubFeatures/UniversalSearchIndex.h"

#include "Core/Models/Project.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <QSet>

#include <algorithm>

namespace oryn {

namespace {

using Hit = UniversalSearchHit;
using Category = UniversalSearchHit::Category;

/// Between two hits' texts; a needle never holds it (see search()).
constexpr char16_t kSeparator = u'\u0001';

const QString kDot = QStringLiteral(" · ");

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

void appendClip(QList<Hit>& hits, const Clip& clip)
{
    QString subtitle = rawValue(clip.type) + QStringLiteral(" · layer ") + QString::number(clip.layerIndex) + kDot
        + QString::number(clip.durationFrames) + QStringLiteral(" frames");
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

} // namespace

UniversalSearchIndex::UniversalSearchIndex(const EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&store, &EditorStore::projectChanged, this, &UniversalSearchIndex::invalidate);
    connect(&store, &EditorStore::timelineChanged, this, &UniversalSearchIndex::invalidate);
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, &UniversalSearchIndex::invalidate);
    connect(&store, &EditorStore::compoundBreadcrumbChanged, this, &UniversalSearchIndex::invalidate);
}

UniversalSearchIndex::~UniversalSearchIndex() = default;

const QList<UniversalSearchHit>& UniversalSearchIndex::hits()
{
    if (m_stale)
        rebuild();
    return m_hits;
}

QString UniversalSearchIndex::needle(const QString& query)
{
    return query.trimmed().toLower();
}

QList<UniversalSearchHit> UniversalSearchIndex::search(const QString& query)
{
    const QString wanted = needle(query);
    if (wanted.isEmpty() || wanted.contains(kSeparator))
        return {};
    hits();
    QList<UniversalSearchHit> found;
    // One scan of the joined text; each match is mapped to its hit, and the scan
    // goes on after that hit, so a hit is listed once.
    qsizetype from = 0;
    while ((from = m_text.indexOf(wanted, from)) >= 0) {
        const auto next = std::upper_bound(m_starts.cbegin(), m_starts.cend(), from);
        const qsizetype index = (next - m_starts.cbegin()) - 1;
        found.append(m_hits.at(index));
        if (next == m_starts.cend())
            break;
        from = *next;
    }
    return found;
}

void UniversalSearchIndex::rebuild()
{
    m_hits = build(m_store.project(), m_store.currentTimeline());
    m_text.clear();
    m_starts.clear();
    m_starts.reserve(m_hits.size());
    qsizetype length = 0;
    for (const Hit& hit : std::as_const(m_hits))
        length += hit.title.size() + hit.subtitle.size() + 14;
    m_text.reserve(length);
    for (const Hit& hit : std::as_const(m_hits)) {
        const qsizetype start = m_text.size();
        m_starts.append(start);
        m_text += hit.title;
        m_text += u' ';
        m_text += hit.subtitle;
        // A text that holds the separator itself must not split its hit in two.
        if (hit.title.contains(kSeparator) || hit.subtitle.contains(kSeparator)) {
            for (qsizetype at = start; at < m_text.size(); ++at) {
                if (m_text.at(at) == kSeparator)
                    m_text[at] = u' ';
            }
        }
        m_text += u' ';
        const std::string_view category = rawValueView(hit.category);
        m_text += QLatin1String(category.data(), qsizetype(category.size()));
        m_text += kSeparator;
    }
    // One pass over the whole text instead of one per hit.
    m_text = std::move(m_text).toLower();
    m_stale = false;
    ++m_builds;
}

QList<UniversalSearchHit> UniversalSearchIndex::build(const std::optional<Project>& project,
                                                      const std::optional<Timeline>& timeline)
{
    QList<Hit> hits;
    qsizetype expected = 38 + (project ? project->mediaAssets.size() : 0);
    if (timeline) {
        expected += timeline->primaryStoryline.size() * 2 + timeline->connectedClips.size() * 2
            + timeline->markers.size() + (timeline->transcript ? timeline->transcript->size() : 0);
    }
    hits.reserve(expected);
    if (project) {
        for (const MediaAsset& asset : project->mediaAssets) {
            hits.append(
                Hit{QStringLiteral("asset.") + asset.id, asset.name,
                    rawValue(asset.type) + kDot + QString::number(asset.durationFrames) + QStringLiteral(" frames"),
                    Category::asset, Hit::OpenAsset{asset.id}});
        }
    }
    if (timeline) {
        for (const Clip& clip : std::as_const(timeline->primaryStoryline))
            appendClip(hits, clip);
        for (const Clip& clip : std::as_const(timeline->connectedClips))
            appendClip(hits, clip);
        if (timeline->transcript) {
            QSet<QString> seen;
            seen.reserve(timeline->transcript->size());
            for (const TranscriptWord& word : *timeline->transcript) {
                const QString lower = word.word.toLower();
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
        for (const Marker& marker : timeline->markers) {
            QString subtitle = QStringLiteral("Marker at frame ") + QString::number(marker.frame);
            if (marker.note)
                subtitle += QStringLiteral(" — ") + *marker.note;
            hits.append(Hit{QStringLiteral("mk.") + marker.id, marker.name, subtitle, Category::marker,
                            Hit::JumpToFrame{marker.frame}});
        }
    }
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
        hits.append(Hit{QStringLiteral("rm.") + rawValue(row.key), QString::fromUtf8(row.title),
                        QString::fromUtf8(row.subtitle), Category::roadmap, Hit::OpenRoadmap{row.key}});
    }
    return hits;
}

} // namespace oryn
