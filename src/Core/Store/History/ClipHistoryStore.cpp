/*
 * Derives one clip's history from the editor's undo steps instead of recording it separately.
 * load() hands the steps to a worker, where entriesFor() compares the clip before and after each
 * one and describes the first JSON difference as a path, two values and a category. Back in the
 * store, the entries get their milestone marks, the one part kept in the package, and the filters
 * then select among them on request. jumpTo() only moves the marker in this list; revert() is what
 * changes the timeline, as an undo step of its own.
 */
#include "Core/Store/History/ClipHistoryStore.h"

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/History/TimelineArchiveJobs.h"
#include "Core/Store/History/UndoStepTimes.h"
#include "Core/Store/RecordedCommand.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcClipHistory, "oryn.clipHistory")

namespace oryn {

namespace {

// The pointer leads into `timeline`, so it must not outlive it; entriesFor() keeps both expanded
// timelines alive while it uses their clips. Null when the clip is in neither list.
const Clip* historyClipOf(const Timeline& timeline, const QString& id)
{
    for (const auto* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (clip.id == id)
                return &clip;
    return nullptr;
}

// Short text for one side of a change. Containers are only summarised, and fractions keep four
// significant digits, so 0.123456 reads "0.1235". Integers, booleans and null appear as JSON
// writes them.
QString leafText(const Json& value)
{
    if (value.is_array())
        return CountText::of(value.size(), u"item");
    if (value.is_object())
        return QStringLiteral("{…}");
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_float())
        return QString::number(value.get<double>(), 'g', 4);
    return QString::fromStdString(value.dump());
}

/// The first place where two JSON trees differ: its path and both values (absent where one side has none).
struct Difference {
    QString path;
    std::optional<Json> before;
    std::optional<Json> after;
};

// Goes down as far as both sides have the same shape. {"transform":{"x":1}} against
// {"transform":{"x":2}} gives the path "transform.x" with 1 and 2. Keys of `a` are tried first, so
// a changed or missing one is reported ahead of a key that only `b` has.
std::optional<Difference> firstDifference(const Json& a, const Json& b, const QString& path)
{
    if (a == b)
        return std::nullopt;
    const auto join = [&](const QString& key) { return path.isEmpty() ? key : path + u'.' + key; };
    if (a.is_object() && b.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            const auto other = b.find(it.key());
            if (other == b.end())
                return Difference{join(key), *it, std::nullopt};
            if (auto d = firstDifference(*it, *other, join(key)))
                return d;
        }
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key()))
                return Difference{join(QString::fromStdString(it.key())), std::nullopt, *it};
    }
    // Arrays are compared item by item only at equal length, giving paths such as
    // "effects[1].type". With different lengths an index would pair unrelated items, so the whole
    // arrays are reported below.
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (auto d = firstDifference(a[i], b[i], path + QStringLiteral("[%1]").arg(i)))
                return d;
    }
    // Reached by unequal plain values, by values of different types and by arrays of different
    // length.
    return Difference{path, a, b};
}

bool isColourType(const Json& effect)
{
    // An effect that is no object, or has no "type", is compared as a default EffectType.
    const auto stored = effect.is_object() ? effect.find("type") : effect.end();
    const EffectType type = stored != effect.end() ? EffectType::fromStored(*stored) : EffectType();
    return type == EffectTypeName::colorGrade || type == EffectTypeName::lut || type == EffectTypeName::aiColor;
}

/// Whether the effects that differ at `path` are colour effects (a grade, a LUT, an AI look).
bool isColourChange(const Json& before, const Json& after, const QString& path)
{
    // The check comes first because reading a missing key from a const Json is not allowed; a clip
    // without effects counts as having an empty list.
    const Json& was = before.contains("effects") ? before["effects"] : Json::array();
    const Json& now = after.contains("effects") ? after["effects"] : Json::array();
    const qsizetype open = path.indexOf(u'['), close = path.indexOf(u']');
    if (open >= 0 && close > open) {
        // "effects[1].type" gives index 1. A colour effect on either side is enough, so replacing
        // a grade with another effect, or the reverse, counts as a colour change.
        const size_t index = size_t(path.mid(open + 1, close - open - 1).toLongLong());
        return (index < now.size() && isColourType(now[index])) || (index < was.size() && isColourType(was[index]));
    }
    // Effects were added or removed: those in one list and not in the other.
    bool any = false;
    // Both directions are searched, additions first and then removals. Every effect found must be
    // a colour one: adding a LUT gives true, adding a LUT together with a blur gives false.
    for (const auto& pair : {std::pair{&now, &was}, std::pair{&was, &now}}) {
        for (const Json& effect : *pair.first) {
            if (std::find(pair.second->begin(), pair.second->end(), effect) != pair.second->end())
                continue;
            if (!isColourType(effect))
                return false;
            any = true;
        }
    }
    return any;
}

HistoryCategory categoryOf(const QString& path, const Json& before, const Json& after)
{
    static const QStringList timing = {
        QStringLiteral("timelineStartFrame"), QStringLiteral("durationFrames"), QStringLiteral("sourceInFrame"),
        QStringLiteral("sourceOutFrame"),     QStringLiteral("speed"),          QStringLiteral("reversed"),
        QStringLiteral("speedKeyframes"),     QStringLiteral("retimeQuality"),  QStringLiteral("retimerQuality"),
        QStringLiteral("layerIndex"),         QStringLiteral("connectionFrame")};
    // Reduces the path to the clip's own key: "transform.x" becomes "transform", and
    // "effects[1].type" becomes first "effects[1]" and then "effects". Keys matched by none of the
    // tests below fall to meta.
    const QString top = path.section(u'.', 0, 0).section(u'[', 0, 0);
    if (top == u"transform")
        return HistoryCategory::transform;
    if (top == u"audio")
        return HistoryCategory::audio;
    if (top == u"effects")
        return isColourChange(before, after, path) ? HistoryCategory::color : HistoryCategory::effects;
    if (top == u"colorVersionID" || top == u"lutStackID")
        return HistoryCategory::color;
    if (timing.contains(top))
        return HistoryCategory::timing;
    return HistoryCategory::meta;
}

} // namespace

// Milestones are loaded here, before any entry exists, and matched to entries by id in load().
// Without a package m_sidecar stays null and marks last only as long as this store.
ClipHistoryStore::ClipHistoryStore(QString packagePath, JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_packagePath(std::move(packagePath))
    , m_reads(std::make_unique<JobSlot<QList<HistoryEntry>>>(jobs ? *jobs : JobRegistry::shared()))
{
    if (m_packagePath.isEmpty())
        return;
    m_sidecar = std::make_unique<ProjectSidecarStore>(m_packagePath);
    QList<QString> milestones;
    QStringList problems;
    TimelineArchiveJobs::loadDocument(*m_sidecar, QString::fromLatin1(kDocumentName), milestones, problems);
    for (const QString& problem : std::as_const(problems))
        qCWarning(lcClipHistory).noquote() << problem;
    m_milestones = QSet<QString>(milestones.begin(), milestones.end());
}

ClipHistoryStore::~ClipHistoryStore() = default;

// Runs on a worker, so it uses nothing but its arguments. Entries keep the order of `steps`, and
// steps that leave the clip as it was are skipped.
QList<HistoryEntry> ClipHistoryStore::entriesFor(const QList<std::shared_ptr<const RecordedCommand>>& steps,
                                                 const QString& clipID,
                                                 const std::function<QDateTime(const QUuid&)>& timeOf)
{
    QList<HistoryEntry> entries;
    for (const auto& step : steps) {
        const Timeline before = step->before().expand();
        const Timeline after = step->after().expand();
        const Clip* was = historyClipOf(before, clipID);
        const Clip* now = historyClipOf(after, clipID);
        // A step that removes the clip leaves no state to show or revert to, so it gives no entry
        // either.
        if (!now || (was && *was == *now))
            continue;
        HistoryEntry entry;
        // One step can change several clips, so the step's id alone would not tell their entries
        // apart. Milestones are stored under this text; changing its form would detach the saved
        // ones.
        entry.id = step->id().toString(QUuid::WithoutBraces) + u':' + clipID;
        entry.timestamp = timeOf ? timeOf(step->id()) : QDateTime();
        entry.description = step->name();
        entry.timelineID = after.id;
        entry.clip = *now;
        const Json afterJson = toJson(*now);
        const Json beforeJson = was ? toJson(*was) : Json::object();
        // For a clip the step has just added, every key would differ from the empty object, so no
        // parameter is named and the entry keeps its default category.
        if (const auto d = firstDifference(beforeJson, afterJson, QString()); d && was) {
            entry.parameterKey = d->path;
            if (d->before)
                entry.previousValue = leafText(*d->before);
            if (d->after)
                entry.newValue = leafText(*d->after);
            entry.category = categoryOf(d->path, beforeJson, afterJson);
        }
        // Comes after categoryOf() so that AI wins over whatever kind of parameter changed.
        if (step->isAIGenerated())
            entry.category = HistoryCategory::ai;
        entries.append(std::move(entry));
    }
    if (!entries.isEmpty())
        entries.last().isCurrentState = true;
    return entries;
}

void ClipHistoryStore::load(const EditorStore& store, const QString& clipID)
{
    m_clipID = clipID;
    m_entries.clear();
    m_currentIndex = 0;
    if (clipID.isEmpty()) {
        // A read still under way belongs to the clip shown before and must not fill the emptied
        // list.
        m_reads->cancel();
        m_loading = false;
        Q_EMIT changed();
        return;
    }
    m_loading = true;
    Q_EMIT changed();
    QHash<QUuid, QDateTime> times;
    // The times are copied here, on the store's own thread, because the worker must not reach into
    // the editor's child objects.
    if (auto* stamps = store.findChild<UndoStepTimes*>(QString(), Qt::FindDirectChildrenOnly))
        times = stamps->times();
    // The steps are shared pointers to const commands, so the worker can go on reading them while
    // the editor changes its stack. A step without a recorded time gets an invalid date, which
    // timeAgo() shows as "—".
    m_reads->start(
        [steps = store.undoStack(), clipID, times](JobContext&) {
            return entriesFor(steps, clipID, [&](const QUuid& id) { return times.value(id); });
        },
        [this](const QList<HistoryEntry>& entries) {
            m_loading = false;
            m_entries = entries;
            // Marked on arrival and not in the job, because m_milestones may change while the job
            // runs.
            for (HistoryEntry& entry : m_entries)
                entry.isMilestone = m_milestones.contains(entry.id);
            // The last entry is the current one; an empty list gives 0, not -1.
            m_currentIndex = std::max<qint64>(0, m_entries.size() - 1);
            Q_EMIT changed();
        });
}

void ClipHistoryStore::setFilterCategory(std::optional<HistoryCategory> category)
{
    // The filter setters signal only real changes, so a view that writes back the value it has
    // just read causes no further update.
    if (m_filterCategory == category)
        return;
    m_filterCategory = category;
    Q_EMIT changed();
}

void ClipHistoryStore::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void ClipHistoryStore::setMilestonesOnly(bool only)
{
    if (m_milestonesOnly == only)
        return;
    m_milestonesOnly = only;
    Q_EMIT changed();
}

// The filters combine: an entry must pass every one that is set. The text is looked for in the
// description only, not in parameter names or values. m_entries stays whole, so clearing a filter
// needs no new load.
QList<HistoryEntry> ClipHistoryStore::filteredEntries() const
{
    QList<HistoryEntry> out;
    for (const HistoryEntry& entry : m_entries) {
        if (m_filterCategory && entry.category != *m_filterCategory)
            continue;
        if (!m_searchText.isEmpty() && !entry.description.contains(m_searchText, Qt::CaseInsensitive))
            continue;
        if (m_milestonesOnly && !entry.isMilestone)
            continue;
        out.append(entry);
    }
    return out;
}

void ClipHistoryStore::jumpTo(const QString& id)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const HistoryEntry& e) { return e.id == id; });
    // An unknown id returns before the old marker is cleared, so the list keeps its current entry.
    if (found == m_entries.end())
        return;
    for (HistoryEntry& entry : m_entries)
        entry.isCurrentState = false;
    found->isCurrentState = true;
    m_currentIndex = found - m_entries.begin();
    Q_EMIT changed();
}

void ClipHistoryStore::toggleMilestone(const QString& id)
{
    for (HistoryEntry& entry : m_entries) {
        if (entry.id == id) {
            entry.isMilestone = !entry.isMilestone;
            // The set also holds milestones of clips that are not loaded, so single ids are added
            // and removed; rebuilding it from m_entries would lose the others.
            if (entry.isMilestone)
                m_milestones.insert(id);
            else
                m_milestones.remove(id);
            persistMilestones();
            Q_EMIT changed();
            return;
        }
    }
}

std::optional<HistoryEntry> ClipHistoryStore::entry(const QString& id) const
{
    for (const HistoryEntry& e : m_entries)
        if (e.id == id)
            return e;
    return std::nullopt;
}

// Whole units, rounded down: 59 seconds give "59s ago", 60 give "1m ago", 3599 give "59m ago" and
// 7265 give "2h ago". Hours are the largest unit, so a day and an hour reads "25h ago".
QString ClipHistoryStore::timeAgo(const QDateTime& timestamp, const QDateTime& now)
{
    if (!timestamp.isValid())
        return QStringLiteral("—");
    const qint64 n = timestamp.msecsTo(now) / 1000;
    if (n <= 59)
        return QStringLiteral("%1s ago").arg(n);
    if (n <= 3599)
        return QStringLiteral("%1m ago").arg(n / 60);
    return QStringLiteral("%1h ago").arg(n / 3600); // not a clock: an age in words
}

// Puts back the whole clip as the entry holds it, not just the parameter the entry names. Returns
// none when done or when nothing had to change, otherwise the reason it was refused.
std::optional<QString> ClipHistoryStore::revert(EditorStore& store, const HistoryEntry& entry)
{
    const auto before = store.currentTimeline();
    if (!before || before->id != entry.timelineID)
        return QStringLiteral("That state belongs to another timeline.");
    Timeline after = *before;
    for (auto* list : {&after.primaryStoryline, &after.connectedClips}) {
        for (Clip& clip : *list) {
            if (clip.id != entry.clip.id)
                continue;
            // Already in that state: returning here avoids an undo step that changes nothing.
            if (clip == entry.clip)
                return std::nullopt;
            clip = entry.clip;
            store.execute(
                std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Revert Clip"), *before, after, false));
            return std::nullopt;
        }
    }
    return QStringLiteral("The clip is no longer on the timeline.");
}

void ClipHistoryStore::persistMilestones()
{
    if (!m_sidecar)
        return;
    // A QSet has no fixed order; sorting makes the same milestones give the same document. A
    // failed save is only logged, and the marks stay in memory.
    QList<QString> ids(m_milestones.begin(), m_milestones.end());
    std::sort(ids.begin(), ids.end());
    m_sidecar->setDocument(QString::fromLatin1(kDocumentName), toJson(ids));
    if (auto saved = m_sidecar->save(); !saved)
        qCWarning(lcClipHistory).noquote() << saved.error();
}

} // namespace oryn
