/*
 * Holds the sheet's view state and works out its lists from the library, passing profiles through
 * matches() first and sorted() second. View changes, library changes and new override labels all
 * reach the view through the one signal changed(), after which it reads the state again. Style
 * actions go to InspiredEdit first and then have the learning store persist the override. Deletion
 * takes two steps: requestDelete() stores a pending profile, and confirmDelete() or cancelDelete()
 * ends it.
 */
#include "Creator/CreatorStyleDashboardModel.h"

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/InspiredEdit.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Identity is the id alone, so a stored copy still matches a profile whose other fields have
// changed. An empty optional matches nothing.
bool sameId(const std::optional<ChannelStyleProfile>& a, const ChannelStyleProfile& b)
{
    return a && a->id == b.id;
}

// Names compare by Unicode code point, not by UTF-16 unit, so a character beyond
// the basic plane sorts after U+FFFF as it should.
bool nameBefore(const QString& a, const QString& b)
{
    // NFC makes "é" typed as one character equal to "e" plus a combining accent. When one name
    // begins the other, the shorter sorts first: "Ali" before "Alina".
    const QList<uint> ca = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> cb = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(ca.cbegin(), ca.cend(), cb.cbegin(), cb.cend());
}

// A strict order even with NaN: numbers by `before`, every NaN after them.
template <class Before>
bool numberBefore(double a, double b, Before before)
{
    // Testing `a` first makes two NaNs equivalent, since neither comes before the other. With a
    // bare `<`, NaN would be equivalent to both 1 and 2 although 1 < 2, which breaks the ordering
    // std::stable_sort requires.
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return before(a, b);
}

} // namespace

// The library and the learning store are kept by reference and the editor store as a plain
// pointer; the model owns none of them, so they must outlive it.
CreatorStyleDashboardModel::CreatorStyleDashboardModel(LocalCreatorStyleLibrary& library, EditorStore* store,
                                                       LearningModuleStore* learning, RandomIndex random,
                                                       QObject* parent)
    : QObject(parent)
    , m_library(library)
    , m_store(store)
    , m_learning(learning ? *learning : LearningModuleStore::shared())
    , m_random(std::move(random))
{
    // Calling an empty std::function throws, so one is always filled in. bounded() excludes its
    // argument: a bound of 5 gives 0 to 4.
    if (!m_random)
        m_random = [](qsizetype bound) { return static_cast<qsizetype>(QRandomGenerator::global()->bounded(bound)); };
    // Both connections forward signal to signal, and Qt drops them when the model is destroyed.
    connect(&m_library, &LocalCreatorStyleLibrary::changed, this, &CreatorStyleDashboardModel::changed);
    connect(&m_learning, &LearningModuleStore::thresholdOverrideLabelChanged, this,
            &CreatorStyleDashboardModel::changed);
}

CreatorStyleDashboardModel::~CreatorStyleDashboardModel() = default;

void CreatorStyleDashboardModel::setSearchText(const QString& text)
{
    // A view that writes the same text back while handling changed() stops here instead of
    // looping.
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void CreatorStyleDashboardModel::setActiveSegment(DashSegment segment)
{
    if (segment == m_activeSegment)
        return;
    m_activeSegment = segment;
    Q_EMIT changed();
}

void CreatorStyleDashboardModel::setSortOrder(SortOrder order)
{
    if (order == m_sortOrder)
        return;
    m_sortOrder = order;
    Q_EMIT changed();
}

bool CreatorStyleDashboardModel::isSelected(const ChannelStyleProfile& profile) const
{
    return sameId(m_selectedProfile, profile);
}

void CreatorStyleDashboardModel::tapCard(const ChannelStyleProfile& profile)
{
    // The selection is a copy of the profile, not a pointer into the library's list. Either branch
    // alters it, so the signal below needs no check.
    if (isSelected(profile))
        m_selectedProfile.reset();
    else
        m_selectedProfile = profile;
    Q_EMIT changed();
}

bool CreatorStyleDashboardModel::matches(const ChannelStyleProfile& profile) const
{
    if (m_searchText.isEmpty())
        return true;
    // One hit among the three is enough. The niche is searched by its display name, the wording a
    // user sees.
    return profile.channelName.contains(m_searchText, Qt::CaseInsensitive)
        || profile.youtubeHandle.contains(m_searchText, Qt::CaseInsensitive)
        || displayName(profile.niche).contains(m_searchText, Qt::CaseInsensitive);
}

// The list is taken by value, so the caller's order is untouched, and equal keys keep the order
// they came in.
QList<ChannelStyleProfile> CreatorStyleDashboardModel::sorted(QList<ChannelStyleProfile> profiles) const
{
    using P = ChannelStyleProfile;
    // Pacing and warmth list the highest first, cut length the shortest first. Cut lengths 4.0,
    // NaN, 1.5 come out as 1.5, 4.0, NaN.
    const auto descending = [](double a, double b) { return a > b; };
    const auto ascending = [](double a, double b) { return a < b; };
    switch (m_sortOrder) {
    case SortOrder::name:
        std::stable_sort(profiles.begin(), profiles.end(),
                         [](const P& a, const P& b) { return nameBefore(a.channelName, b.channelName); });
        break;
    case SortOrder::pacing:
        std::stable_sort(profiles.begin(), profiles.end(), [&](const P& a, const P& b) {
            return numberBefore(a.pacingMultiplier, b.pacingMultiplier, descending);
        });
        break;
    case SortOrder::cutLen:
        std::stable_sort(profiles.begin(), profiles.end(), [&](const P& a, const P& b) {
            return numberBefore(a.avgCutLengthSecs, b.avgCutLengthSecs, ascending);
        });
        break;
    case SortOrder::warmth:
        std::stable_sort(profiles.begin(), profiles.end(), [&](const P& a, const P& b) {
            return numberBefore(a.colorWarmth, b.colorWarmth, descending);
        });
        break;
    }
    return profiles;
}

QList<ChannelStyleProfile> CreatorStyleDashboardModel::displayedCurated() const
{
    QList<ChannelStyleProfile> kept;
    for (const ChannelStyleProfile& p : m_library.curatedProfiles())
        if (matches(p))
            kept.append(p);
    return sorted(std::move(kept));
}

QList<ChannelStyleProfile> CreatorStyleDashboardModel::displayedUser() const
{
    QList<ChannelStyleProfile> kept;
    for (const ChannelStyleProfile& p : m_library.userProfiles())
        if (matches(p))
            kept.append(p);
    return sorted(std::move(kept));
}

QList<ChannelStyleProfile> CreatorStyleDashboardModel::displayedList() const
{
    switch (m_activeSegment) {
    case DashSegment::curated: return displayedCurated();
    case DashSegment::user: return displayedUser();
    case DashSegment::youtube: break;
    }
    return {};
}

QString CreatorStyleDashboardModel::emptyTitle() const
{
    return m_activeSegment == DashSegment::user ? QStringLiteral("No analyzed channels yet")
                                                : QStringLiteral("No results");
}

QString CreatorStyleDashboardModel::headerCounts() const
{
    return QString::number(m_library.curatedProfiles().size()) + QStringLiteral(u" curated \u00B7 ")
        + QString::number(m_library.userProfiles().size()) + QStringLiteral(" analyzed by you");
}

void CreatorStyleDashboardModel::shuffleStyle()
{
    QList<ChannelStyleProfile> pool = displayedCurated();
    if (pool.isEmpty())
        pool = m_library.curatedProfiles();
    // With no curated profiles at all, the selection stays as it was and no edit runs.
    if (pool.isEmpty())
        return;
    // An injected generator may return any number, and at() needs a valid index: with 5 profiles,
    // 5 becomes 4 and -1 becomes 0. The pool is not empty here, so the upper limit is at least 0.
    const qsizetype index = std::clamp<qsizetype>(m_random(pool.size()), 0, pool.size() - 1);
    const ChannelStyleProfile picked = pool.at(index);
    m_selectedProfile = picked;
    // Sent before the edit, so views already show the selection while it runs. The edit uses the
    // local copy, which a listener changing the selection can't affect.
    Q_EMIT changed();
    inspiredEdit(picked);
}

void CreatorStyleDashboardModel::applyStyle(const ChannelStyleProfile& profile)
{
    // The override must be installed before the next line, or the store would be asked to persist
    // the previous state. No editor store is needed for this.
    InspiredEdit::applyCreatorStyle(profile);
    m_learning.persistOverrideIfNeeded();
}

qint64 CreatorStyleDashboardModel::inspiredEdit(const ChannelStyleProfile& profile)
{
    // generate() takes the editor store by reference, so a null one has to end here.
    if (!m_store)
        return 0;
    const qint64 count = InspiredEdit::generate(*m_store, profile);
    m_learning.persistOverrideIfNeeded();
    return count;
}

QString CreatorStyleDashboardModel::nothingEditedMessage() const
{
    if (!m_store || !m_store->currentTimeline())
        return QStringLiteral("Open a timeline to make an inspired edit.");
    return QStringLiteral("This style found nothing to change on the current timeline.");
}

void CreatorStyleDashboardModel::requestDelete(const ChannelStyleProfile& profile)
{
    if (profile.source != ChannelStyleProfile::ProfileSource::userAnalyzed)
        return;
    // The profile only becomes pending; the library is not touched until confirmDelete().
    setPendingDelete(profile);
}

QString CreatorStyleDashboardModel::deleteDialogTitle() const
{
    return QStringLiteral("Delete \"") + (m_pendingDelete ? m_pendingDelete->channelName : QString())
        + QStringLiteral("\"?");
}

void CreatorStyleDashboardModel::confirmDelete()
{
    if (m_pendingDelete) {
        // The id is copied because reset() destroys the profile that holds it. Resetting before
        // the delete means that a library signal forwarded meanwhile finds nothing pending.
        const QString id = m_pendingDelete->id;
        m_pendingDelete.reset();
        m_library.deleteChannel(id);
    }
    Q_EMIT changed();
}

void CreatorStyleDashboardModel::cancelDelete()
{
    setPendingDelete(std::nullopt);
}

QString CreatorStyleDashboardModel::activeOverrideText() const
{
    const QString& label = m_learning.thresholdOverrideLabel();
    return label.isEmpty() ? QString() : QStringLiteral("Active: ") + label;
}

void CreatorStyleDashboardModel::clearOverride()
{
    // Nothing is emitted here: views learn of the cleared label through the connection made in the
    // constructor.
    m_learning.clearThresholdOverride();
}

void CreatorStyleDashboardModel::setPendingDelete(std::optional<ChannelStyleProfile> profile)
{
    // Worked out before the assignment, which overwrites the old id and moves from the new
    // profile. Two profiles with one id count as the same, so the newer copy replaces the older
    // without a signal.
    const bool same =
        (!profile && !m_pendingDelete) || (profile && m_pendingDelete && profile->id == m_pendingDelete->id);
    m_pendingDelete = std::move(profile);
    if (!same)
        Q_EMIT changed();
}

} // namespace oryn
