#pragma once

#include "Core/Models/Effects/EffectEntry.h"
#include "Views/Components/CatalogueTile.h"

#include <QList>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLineEdit;
class QVBoxLayout;

namespace oryn {

/// One row of the effects browser. A row that no engine draws yet is switched
/// off: dimmed, saying so, and taking no click.
class EffectTile : public CatalogueTile {
    Q_OBJECT
public:
    EffectTile(EffectEntry effect, QWidget* parent = nullptr);
    const EffectEntry& effect() const { return m_effect; }

private:
    EffectEntry m_effect;
};

/// The floating "Effects Browser" card: the catalogue's video effects, audio
/// effects, transitions and generators in four tabs, narrowed by category and by a
/// search text (kept across tabs). One click on a tile hands its row's id to
/// `onApplyEffect`, and the card stays as it is; the close button calls `onClose`.
/// It changes no document itself.
class ORYNEffectsBrowserPanel : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const QString& id)>;
    ORYNEffectsBrowserPanel(Apply onApplyEffect, std::function<void()> onClose, QWidget* parent = nullptr);

    /// The card's own size, which the host gives it.
    QSize sizeHint() const override { return {540, 480}; }
    EffectBrowserTab selectedTab() const { return m_tab; }
    /// Also brings the category back to "All", when the tab is already selected too.
    void selectTab(EffectBrowserTab tab);
    QString selectedCategory() const { return m_category; }
    void selectCategory(const QString& category);
    QLineEdit* searchField() const { return m_search; }
    QList<EffectTile*> tiles() const { return m_tiles; }
    QList<QPushButton*> tabButtons() const { return m_tabButtons; }
    QList<QPushButton*> categoryButtons() const { return m_categoryButtons; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* closeButton() const { return m_close; }
    /// The "No effects found" placeholder, shown while nothing passes the filters.
    QWidget* emptyPlaceholder() const { return m_empty; }

private:
    void rebuildCategories();
    void rebuild();

    Apply m_onApply;
    std::function<void()> m_onClose;
    EffectBrowserTab m_tab = EffectBrowserTab::video;
    QString m_category = QStringLiteral("All");
    QLineEdit* m_search = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_close = nullptr;
    QList<QPushButton*> m_tabButtons;
    QVBoxLayout* m_categoryList = nullptr;
    QList<QPushButton*> m_categoryButtons;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QWidget* m_empty = nullptr;
    QList<EffectTile*> m_tiles;
};

} // namespace oryn
