#pragma once

#include "Core/Store/LUTEntry.h"

#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace oryn {

class CustomLUTLibrary;

/// The LUT browser (400 × 440): the built-in catalogue by category, the user's
/// library under "Imported", a search, a strength and Apply. Imports go through
/// the library (checked, copied, kept); a file that is not a LUT is reported with
/// the reason. Apply hands on the entry's id and name and the strength.
class ORYNLUTBrowserPanel : public QWidget {
    Q_OBJECT

public:
    struct LUTBrowserActions {
        std::function<void(const QString& id, const QString& name, double strength)> onApplyLUT;
        /// The files the user picks to import; empty when cancelled.
        std::function<QStringList()> chooseFiles;
        /// Shows an import failure.
        std::function<void(const QString& message)> onError;
    };

    ORYNLUTBrowserPanel(CustomLUTLibrary& library, LUTBrowserActions actions, QWidget* parent = nullptr);

    LUTEntry::LUTCategory selectedCategory() const { return m_category; }
    void setSelectedCategory(LUTEntry::LUTCategory category);
    void setSearchText(const QString& text);
    std::optional<LUTEntry> selectedLUT() const { return m_selected; }
    void select(const LUTEntry& entry);
    void apply(const LUTEntry& entry);
    /// The entries the grid shows.
    QList<LUTEntry> filteredLUTs() const;
    /// Imports the chosen files through the library and shows "Imported".
    void importFiles(const QStringList& paths);

private:
    QWidget* buildTopBar();
    QWidget* buildCategoryChips();
    QWidget* buildBottomBar();
    QHBoxLayout* buildStrengthRow(QWidget* bottom);
    void rebuildGrid();
    void syncBottom();

    CustomLUTLibrary& m_library;
    LUTBrowserActions m_actions;
    LUTEntry::LUTCategory m_category = LUTEntry::LUTCategory::creative;
    QString m_search;
    std::optional<LUTEntry> m_selected;
    double m_strength = 1.0;
    QList<QPushButton*> m_chips;
    QGridLayout* m_grid = nullptr;
    QLineEdit* m_searchField = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_percent = nullptr;
    QLabel* m_selectionName = nullptr;
    QLabel* m_selectionCategory = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
