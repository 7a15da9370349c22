#pragma once

#include "Core/Models/Animation/GeneratorClipTemplate.h"

#include "Views/Components/CatalogueTile.h"

#include <QList>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLineEdit;

namespace oryn {

/// One template of the generators panel: its icon on a preview block (with its
/// colour as a swatch, where it has one), its name and category.
class GeneratorTile : public CatalogueTile {
    Q_OBJECT
public:
    GeneratorTile(GeneratorClipTemplate generator, QWidget* parent = nullptr);
    const GeneratorClipTemplate& generator() const { return m_generator; }

private:
    GeneratorClipTemplate m_generator;
};

/// The floating "Generators" card: the fourteen built-in templates narrowed by
/// category and by name, a click on a tile handing its template to `onInsert`
/// (the editor places a ten-second clip at the playhead), the close button
/// calling `onClose`. It changes no document itself.
class ORYNGeneratorsPanel : public QWidget {
    Q_OBJECT
public:
    using Insert = std::function<void(const GeneratorClipTemplate&)>;
    ORYNGeneratorsPanel(double frameRate, Insert onInsert, std::function<void()> onClose, QWidget* parent = nullptr);

    /// The card's own size, which the host gives it.
    QSize sizeHint() const override { return {420, 380}; }
    QString selectedCategory() const { return m_category; }
    void selectCategory(const QString& category);
    QLineEdit* searchField() const { return m_search; }
    QList<GeneratorTile*> tiles() const { return m_tiles; }
    QList<QPushButton*> categoryButtons() const { return m_categoryButtons; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* closeButton() const { return m_close; }

private:
    void rebuild();

    double m_frameRate = 30;
    Insert m_onInsert;
    std::function<void()> m_onClose;
    QString m_category = QStringLiteral("All");
    QLineEdit* m_search = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_close = nullptr;
    QList<QPushButton*> m_categoryButtons;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<GeneratorTile*> m_tiles;
};

} // namespace oryn
