#pragma once

#include "Core/Store/Palette/CommandPaletteItem.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

class LearningModuleStore;

/// The palette's state without a window: the query, the selected index and the
/// recent ids, and the two blocks of rows they give.
///
/// Rows: while the query is exactly empty, the recent block (catalogue rows whose id
/// is in the recent list, in catalogue order); then the main rows (the catalogue
/// filtered by the query). One index runs over both: recent row i is i, main row j is
/// j + offset, where offset is 0 without recent rows and R + 1 with R of them, so
/// index R stands for the divider and selects nothing.
///
/// The recent list (newest first, at most 5) is read from the user defaults key
/// "oryn.palette.recent" (a string list) when the model is made; a value that is
/// not a list of strings reads as empty. Each activation writes it back.
///
/// Where an AI command bar is at hand (the editor window), free text the catalogue
/// has no row for is offered as one row of its own (setOffersTypedCommand()): it
/// hands the text on as typed and is never recorded as recent.
///
/// Main thread only. changed() follows every change of the query, the selection or
/// the rows (also the learning modules the store publishes).
class CommandPaletteModel : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kRecentKey = "oryn.palette.recent";
    static constexpr qsizetype kMaxRecent = 5;
    /// The id of the row that hands free text on to the AI command bar.
    static constexpr const char* kTypedCommandID = "ai.typed";

    CommandPaletteModel(LearningModuleStore& learning, UserDefaults& defaults, QObject* parent = nullptr);

    const QString& query() const { return m_query; }
    /// Sets the query and selects index 0.
    void setQuery(const QString& query);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    const QStringList& recentIDs() const { return m_recent; }
    /// Whether a query no catalogue row matches offers the typed-command row.
    void setOffersTypedCommand(bool offers);
    bool offersTypedCommand() const { return m_offersTypedCommand; }
    /// The typed-command row for `query`: the trimmed text as an AI command line.
    static CommandPaletteItem typedCommandRow(const QString& query);

    /// The whole catalogue now.
    QList<CommandPaletteItem> allItems() const;
    QList<CommandPaletteItem> recentRows() const;
    /// The catalogue rows the query matches; with none, the typed-command row
    /// alone when it is offered and the query is not blank.
    QList<CommandPaletteItem> mainRows() const;
    /// The index of main row 0.
    int mainOffset() const;
    /// The row at an index of the combined list, or none (the divider, out of range).
    std::optional<CommandPaletteItem> rowAt(int index) const;

    /// Down: one further, stopping at the last row.
    void selectNext();
    /// Up: one back, stopping at 0.
    void selectPrevious();
    /// Runs the selected row: records it as most recent and, for a learning module,
    /// makes that module active. Returns the row for the window to act on its
    /// payload, or none when the selection names no row (then nothing changes).
    std::optional<CommandPaletteItem> activateSelected();
    /// Puts `id` first in the recent list (keeping 5) and writes it.
    void recordActivation(const QString& id);

Q_SIGNALS:
    void changed();

private:
    LearningModuleStore& m_learning;
    /// PersistedKeys::commandPaletteRecent(); m_recent is its newest five.
    PersistedList<QString> m_storedRecent;
    QString m_query;
    int m_selected = 0;
    QStringList m_recent;
    bool m_offersTypedCommand = false;
};

} // namespace oryn
