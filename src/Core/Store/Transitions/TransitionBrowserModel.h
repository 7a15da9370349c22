#pragma once

#include "Core/Models/Effects/TransitionEntry.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The transition browser's state without its window: the category shown, the
/// search, the selected and hovered rows and the duration that applying hands over.
/// Starts on "Basics" with no search, no selection and 0.5 s.
class TransitionBrowserModel {
public:
    static constexpr double kMinimumDuration = 0.1;
    static constexpr double kMaximumDuration = 3.0;

    TransitionCategory category() const { return m_category; }
    void setCategory(TransitionCategory category) { m_category = category; }
    const QString& searchText() const { return m_search; }
    void setSearchText(const QString& text) { m_search = text; }
    /// The rows the grid shows: with a search, every row whose name contains it
    /// (case-insensitive); otherwise the rows of the category.
    QList<TransitionEntry> filtered() const;

    const std::optional<QString>& selectedID() const { return m_selected; }
    /// The selected row, shown or not; none when nothing (or an unknown id) is selected.
    std::optional<TransitionEntry> selected() const;
    /// What Apply takes: the selected row, unless a search is typed that hides it
    /// (a row kept from another category stays named in the apply bar and is
    /// applied; one the search hid is not, the grid showing other rows or none).
    std::optional<TransitionEntry> shownSelected() const;
    /// Selects a row and takes its default duration.
    void select(const TransitionEntry& entry);

    const std::optional<QString>& hoveredID() const { return m_hovered; }
    void hover(const QString& id, bool inside);

    double duration() const { return m_duration; }
    /// Held to 0.1…3.0 s in steps of 0.1 s; NaN leaves it.
    void setDuration(double seconds);

private:
    TransitionCategory m_category = TransitionCategory::basics;
    QString m_search;
    std::optional<QString> m_selected;
    std::optional<QString> m_hovered;
    double m_duration = 0.5;
};

} // namespace oryn
