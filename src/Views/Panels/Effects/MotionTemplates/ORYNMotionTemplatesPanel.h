#pragma once

#include "Core/Models/Animation/MotionTemplate.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class MotionTemplatesStore;
class TemplateTile;

/// The floating "Motion Templates" panel: the template library as a two-column
/// grid narrowed by category chips, a search field and the favourites switch; a
/// pressed tile shows its parameters (read only) in the side pane, whose "Apply to
/// Timeline" hands that template to `onApplyTemplate`. The panel's own library is
/// made with it; favourites are kept in the settings by name.
class ORYNMotionTemplatesPanel : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const MotionTemplate&)>;
    ORYNMotionTemplatesPanel(EditorStore& store, Apply onApplyTemplate, QWidget* parent = nullptr);
    ~ORYNMotionTemplatesPanel() override;

    QSize sizeHint() const override { return {440, 560}; }
    MotionTemplatesStore& templateStore() const { return *m_library; }
    QList<TemplateTile*> tiles() const { return m_tiles; }
    /// "All" first, then one chip per category.
    QList<QPushButton*> categoryChips() const { return m_chips; }
    QPushButton* favoritesSwitch() const { return m_favorites; }
    QLineEdit* searchField() const { return m_search; }
    /// Shown once a tile was pressed.
    QWidget* detailPane() const { return m_detail; }
    QPushButton* applyButton() const { return m_apply; }
    /// The shown parameter rows' value texts ("" for a swatch), in order.
    QStringList parameterTexts() const;

private:
    void buildHeader(QVBoxLayout* column);
    void buildCategoryChips(QVBoxLayout* column);
    QWidget* buildDetail(QWidget* split);
    void connectControls();
    void sync();
    void rebuildGrid();
    void rebuildDetail();

    std::unique_ptr<MotionTemplatesStore> m_library;
    Apply m_onApply;
    QPushButton* m_favorites = nullptr;
    QLineEdit* m_search = nullptr;
    QList<QPushButton*> m_chips;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<TemplateTile*> m_tiles;
    QWidget* m_detail = nullptr;
    QLabel* m_detailName = nullptr;
    QLabel* m_detailLine = nullptr;
    QVBoxLayout* m_parameterRows = nullptr;
    QList<QWidget*> m_parameterWidgets;
    QStringList m_parameterTexts;
    QPushButton* m_apply = nullptr;
    bool m_syncQueued = false;
};

} // namespace oryn
