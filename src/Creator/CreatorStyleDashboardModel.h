#pragma once

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace oryn {

class EditorStore;
class LearningModuleStore;
class LocalCreatorStyleLibrary;

/// The state of the "Creator Style Library" sheet while it is shown, and the
/// operations every list of the sheet rests on: the search match, the two
/// displayed lists in their sort order, card selection, delete confirmation and
/// shuffle. A new model is made for each presentation, so closing the sheet
/// forgets the segment, order, search and selection.
///
/// The lists are worked out from the library on every call; nothing is cached.
/// Every threshold override the sheet installs is also stored at once, so the
/// style the user picked is the one in force after a restart.
///
/// Main thread only; setters publish only on a change.
class CreatorStyleDashboardModel : public QObject {
    Q_OBJECT

public:
    enum class DashSegment { curated, user, youtube };
    enum class SortOrder { name, pacing, cutLen, warmth };

    /// A uniform index in 0…bound−1 (bound > 0).
    using RandomIndex = std::function<qsizetype(qsizetype bound)>;

    /// `store` may be null (no window). `learning` defaults to the shared store;
    /// `random` to the system generator.
    CreatorStyleDashboardModel(LocalCreatorStyleLibrary& library, EditorStore* store,
                               LearningModuleStore* learning = nullptr, RandomIndex random = {},
                               QObject* parent = nullptr);
    ~CreatorStyleDashboardModel() override;

    LocalCreatorStyleLibrary& library() const { return m_library; }
    LearningModuleStore& learning() const { return m_learning; }
    EditorStore* store() const { return m_store; }

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    DashSegment activeSegment() const { return m_activeSegment; }
    void setActiveSegment(DashSegment segment);
    SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(SortOrder order);
    const std::optional<ChannelStyleProfile>& selectedProfile() const { return m_selectedProfile; }
    bool isSelected(const ChannelStyleProfile& profile) const;
    /// Selects the profile, or clears the selection when it is the selected one.
    void tapCard(const ChannelStyleProfile& profile);

    bool matches(const ChannelStyleProfile& profile) const;
    /// A stable sort by the current order: names by code point after NFC (every
    /// capital before every small letter), numbers as doubles; a value that is
    /// not a number goes last.
    QList<ChannelStyleProfile> sorted(QList<ChannelStyleProfile> profiles) const;
    QList<ChannelStyleProfile> displayedCurated() const;
    QList<ChannelStyleProfile> displayedUser() const;
    /// The list the channel area shows for the active segment (empty for the search segment).
    QList<ChannelStyleProfile> displayedList() const;
    /// "No analyzed channels yet" on the user's segment, otherwise "No results".
    QString emptyTitle() const;
    /// "12 curated · 3 analyzed by you", from the library's totals.
    QString headerCounts() const;

    /// Picks a curated profile at random (from the shown ones, or all curated ones
    /// when the search hides them all), selects it and runs an inspired edit with it.
    void shuffleStyle();
    /// Makes the profile the active creator style and stores the override.
    void applyStyle(const ChannelStyleProfile& profile);
    /// Applies the style to the current timeline; the number of changes made (0 without a timeline).
    qint64 inspiredEdit(const ChannelStyleProfile& profile);
    /// Why an inspired edit changed nothing: no timeline is open, or the style
    /// found nothing to change on it.
    QString nothingEditedMessage() const;

    const std::optional<ChannelStyleProfile>& pendingDelete() const { return m_pendingDelete; }
    /// Asks before deleting a user profile; curated profiles are never offered.
    void requestDelete(const ChannelStyleProfile& profile);
    /// Delete "<name>"?
    QString deleteDialogTitle() const;
    void confirmDelete();
    void cancelDelete();

    /// "Active: " and the override's label, or empty while no override is labelled.
    QString activeOverrideText() const;
    void clearOverride();

Q_SIGNALS:
    /// Any view state changed, or the library or the learning override published.
    void changed();

private:
    void setPendingDelete(std::optional<ChannelStyleProfile> profile);

    LocalCreatorStyleLibrary& m_library;
    EditorStore* m_store;
    LearningModuleStore& m_learning;
    RandomIndex m_random;

    QString m_searchText;
    DashSegment m_activeSegment = DashSegment::curated;
    SortOrder m_sortOrder = SortOrder::name;
    std::optional<ChannelStyleProfile> m_selectedProfile;
    std::optional<ChannelStyleProfile> m_pendingDelete;
};

template <>
struct EnumTraits<CreatorStyleDashboardModel::DashSegment> {
    static constexpr std::array<EnumCase<CreatorStyleDashboardModel::DashSegment>, 3> cases{{
        {CreatorStyleDashboardModel::DashSegment::curated, "Library"},
        {CreatorStyleDashboardModel::DashSegment::user, "Your Channels"},
        {CreatorStyleDashboardModel::DashSegment::youtube, "YouTube Search"},
    }};
};

template <>
struct EnumTraits<CreatorStyleDashboardModel::SortOrder> {
    static constexpr std::array<EnumCase<CreatorStyleDashboardModel::SortOrder>, 4> cases{{
        {CreatorStyleDashboardModel::SortOrder::name, "Name"},
        {CreatorStyleDashboardModel::SortOrder::pacing, "Pacing"},
        {CreatorStyleDashboardModel::SortOrder::cutLen, "Cut Length"},
        {CreatorStyleDashboardModel::SortOrder::warmth, "Warmth"},
    }};
};

} // namespace oryn
