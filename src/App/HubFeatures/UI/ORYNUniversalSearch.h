#pragma once

#include "App/Editor/UI/Sheets/ORYNSheetSurface.h"
#include "App/HubFeatures/UniversalSearchHit.h"

#include <functional>

class QLabel;
class QLineEdit;
class QListView;

namespace oryn {

class SymbolView;
class UniversalSearchIndex;
class UniversalSearchModel;

/// Where activating a search hit leads; the sheet itself changes nothing.
struct UniversalSearchCallbacks {
    std::function<void(qint64 frame)> onJumpToFrame;
    /// Also for asset hits, with the asset's id.
    std::function<void(const QString& id)> onSelectClip;
    std::function<void(const QString& command)> onRunCommand;
    std::function<void(SettingsCategory category)> onOpenSettings;
    std::function<void(RoadmapFeatureKey key)> onOpenRoadmap;
};

/// The universal search sheet: a query field over the index's hits, matching as
/// typed, and an empty state when nothing matches. The first result is selected
/// after every change of the query and the pointer selects the row it enters;
/// Return or a click closes the sheet and then hands the hit to its callback;
/// Escape closes it. Rows are drawn lazily, so a query listing thousands of hits
/// stays quick. 680 × 460.
class ORYNUniversalSearch : public ORYNSheetSurface {
    Q_OBJECT

public:
    ORYNUniversalSearch(UniversalSearchIndex& index, UniversalSearchCallbacks callbacks,
                        std::function<void()> onDismiss, QWidget* parent = nullptr);
    ~ORYNUniversalSearch() override;

    QLineEdit* queryField() const { return m_query; }
    QListView* resultList() const { return m_list; }
    int selectedIndex() const;
    qsizetype resultCount() const;
    /// Activates the selected result; nothing when there is none.
    void activateSelected();
    /// The empty state's text, or empty while results are listed.
    QString emptyText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void select(int row);

    UniversalSearchIndex& m_index;
    UniversalSearchCallbacks m_callbacks;
    std::function<void()> m_dismiss;
    QLineEdit* m_query = nullptr;
    QListView* m_list = nullptr;
    UniversalSearchModel* m_model = nullptr;
    QWidget* m_empty = nullptr;
    SymbolView* m_emptySymbol = nullptr;
    QLabel* m_emptyText = nullptr;
};

} // namespace oryn
