#include "Views/Panels/Video/Generators/ORYNGeneratorsPanel.h"

#include "Core/Store/Compositing/GeneratorCatalog.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/CatalogueBrowserKit.h"
#include "Views/Components/PanelKit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
namespace Browser = CatalogueBrowserKit;

namespace {

std::optional<QColor> swatchOf(const GeneratorClipTemplate& generator)
{
    if (!generator.color)
        return std::nullopt;
    return QColor::fromRgbF(float(generator.color->r), float(generator.color->g), float(generator.color->b));
}

} // namespace

GeneratorTile::GeneratorTile(GeneratorClipTemplate generator, QWidget* parent)
    : CatalogueTile(generator.name, generator.category, generator.icon, swatchOf(generator), parent)
    , m_generator(std::move(generator))
{
}

ORYNGeneratorsPanel::ORYNGeneratorsPanel(double frameRate, Insert onInsert, std::function<void()> onClose,
                                         QWidget* parent)
    : QWidget(parent)
    , m_frameRate(frameRate)
    , m_onInsert(std::move(onInsert))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("generatorsPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 380));
    Kit::fill(this, ZODColor::ink1());
    column->addWidget(
        Browser::header(this, QStringLiteral("square.3.layers.3d"), QStringLiteral("Generators"), &m_close));
    column->addWidget(Browser::searchRow(this, QStringLiteral("Search generators\u2026"), &m_search, &m_clear));
    column->addWidget(Kit::divider(ZODColor::ink4(), this));
    QVBoxLayout* list = nullptr;
    column->addWidget(Browser::content(this, 100, &list, &m_grid, &m_gridLayout), 1);
    for (const QString& category : GeneratorCatalog::categories()) {
        QPushButton* button = Browser::categoryButton(category, list->parentWidget());
        connect(button, &QPushButton::clicked, this, [this, category] { selectCategory(category); });
        list->addWidget(button);
        m_categoryButtons.append(button);
    }
    list->addStretch(1);
    column->addWidget(Kit::divider(ZODColor::ink4(), this));
    column->addWidget(Browser::footer(
        this, QStringLiteral("Double-click or press Return to insert at playhead. Duration defaults to 10s.")));

    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    rebuild();
}

void ORYNGeneratorsPanel::selectCategory(const QString& category)
{
    m_category = category;
    rebuild();
}

void ORYNGeneratorsPanel::rebuild()
{
    for (QPushButton* button : std::as_const(m_categoryButtons))
        Browser::styleCategory(button, Browser::categoryOf(button) == m_category, ZODColor::textPrimary());
    // Deleted once the current event is done (a tile's own click may rebuild).
    for (GeneratorTile* tile : std::as_const(m_tiles)) {
        m_gridLayout->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const QList<GeneratorClipTemplate> shown = GeneratorCatalog::filtered(m_category, m_search->text());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto* tile = new GeneratorTile(shown[i], m_grid);
        connect(tile, &QPushButton::clicked, this, [this, generator = shown[i]] {
            if (m_onInsert)
                m_onInsert(generator);
        });
        m_gridLayout->addWidget(tile, int(i / Browser::kColumns), int(i % Browser::kColumns));
        m_tiles.append(tile);
    }
}

} // namespace oryn
