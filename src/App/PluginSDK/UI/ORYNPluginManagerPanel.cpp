#include "App/PluginSDK/UI/ORYNPluginManagerPanel.h"

#include "App/HubFeatures/UI/HubSheetKit.h"
#include "App/PluginSDK/PluginRegistry.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

/// A description shows two lines at most; past this it is cut before layout.
constexpr qsizetype kShownDescriptionBound = 400;

const QColor kAccent = ZODColor::literal(0.18, 0.47, 0.96);
const QColor kGreen = ZODColor::literal(0.06, 0.72, 0.44);

QString categorySymbol(PluginCategory category)
{
    switch (category) {
    case PluginCategory::effect: return QStringLiteral("wand.and.stars");
    case PluginCategory::generator: return QStringLiteral("sparkles");
    case PluginCategory::export_: return QStringLiteral("square.and.arrow.up");
    case PluginCategory::analysis: return QStringLiteral("chart.bar.xaxis");
    case PluginCategory::utility: return QStringLiteral("wrench.and.screwdriver");
    }
    return {};
}

void styleChip(QPushButton* chip, bool active)
{
    chip->setFont(ORYNType::systemFont(11, active ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
    const QColor text = active ? ZODColor::textPrimary() : PanelKit::grey(0.62);
    const QColor fill = active ? kAccent : PanelKit::grey(0.2);
    const QColor hover = active ? kAccent : PanelKit::grey(0.26);
    PanelKit::styleLook(
        chip,
        {.normal =
             {.text = text, .fill = fill, .edge = PanelKit::SheetEdge::nothing(), .radius = 12, .padding = {4, 12}},
         .hover = PanelKit::SheetBox{.fill = hover}});
}

} // namespace

ORYNPluginManagerPanel::ORYNPluginManagerPanel(PluginRegistry& registry, BundleChooser choose, QWidget* parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("ORYNPluginManagerPanel"));
    if (!m_choose) {
        m_choose = [](QWidget* owner) -> std::optional<QString> {
            const QString folder =
                QFileDialog::getExistingDirectory(owner, QStringLiteral("Select a .orynplugin bundle"));
            return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
        };
    }
    PanelKit::fill(this, ZODColor::bgPanel());
    auto* column = PanelKit::column(this);

    auto* filters = new QWidget(this);
    auto* chipRow = PanelKit::row(filters, {12, 8, 12, 8}, 8);
    QList<std::optional<PluginCategory>> choices{std::nullopt};
    for (PluginCategory category : allCases<PluginCategory>())
        choices.append(category);
    for (const std::optional<PluginCategory>& choice : choices) {
        auto* chip = new QPushButton(choice ? rawValue(*choice) : QStringLiteral("All"), filters);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, choice] { selectCategory(choice); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    auto* chipScroll = new QScrollArea(this);
    chipScroll->setWidget(filters);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(filters->sizeHint().height());
    PanelKit::styleClearScrollAreaAndContent(chipScroll);
    column->addWidget(chipScroll);
    column->addWidget(PanelKit::divider(this));

    m_empty = new QWidget(this);
    auto* empty = PanelKit::column(m_empty, {}, 8);
    empty->addStretch(1);
    empty->addWidget(new SymbolView(QStringLiteral("puzzlepiece.extension"), 28, PanelKit::grey(0.55), m_empty), 0,
                     Qt::AlignHCenter);
    QLabel* none =
        PanelKit::label(QStringLiteral("No plugins installed"), 12, ORYNFontWeight::regular, PanelKit::grey(0.62));
    none->setAlignment(Qt::AlignHCenter);
    empty->addWidget(none);
    empty->addStretch(1);
    column->addWidget(m_empty, 1);
    auto* list = new QWidget;
    m_rows = PanelKit::column(list);
    PanelKit::fill(list, ZODColor::bgPanel());
    m_rows->addStretch(1);
    m_list = PanelKit::scrollArea(list, this);
    column->addWidget(m_list, 1);
    column->addWidget(PanelKit::divider(this));

    auto* bottom = new QWidget(this);
    auto* bar = PanelKit::row(bottom, {12, 8, 12, 8}, 8);
    m_error = PanelKit::label({}, 10, ORYNFontWeight::regular, ZODColor::red());
    m_error->setWordWrap(true);
    m_error->hide();
    bar->addWidget(m_error, 1);
    bar->addStretch(0);
    m_install = PanelKit::plainButton(QStringLiteral("Install Plugin…"), 12, kAccent, bottom);
    connect(m_install, &QPushButton::clicked, this, &ORYNPluginManagerPanel::install);
    bar->addWidget(m_install, 0, Qt::AlignRight);
    column->addWidget(bottom);

    connect(&m_registry, &PluginRegistry::changed, this, &ORYNPluginManagerPanel::rebuild);
    rebuild();
}

void ORYNPluginManagerPanel::selectCategory(std::optional<PluginCategory> category)
{
    m_category = category;
    rebuild();
}

void ORYNPluginManagerPanel::install()
{
    const std::optional<QString> folder = m_choose(this);
    if (!folder)
        return; // a cancelled choice keeps the last error
    const auto installed = m_registry.install(*folder);
    m_error->setText(installed ? QString() : installed.error().description());
    m_error->setVisible(!installed);
}

QString ORYNPluginManagerPanel::installError() const
{
    return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

QList<QWidget*> ORYNPluginManagerPanel::rows() const
{
    QList<QWidget*> out;
    for (int i = 0; i + 1 < m_rows->count(); i += 2)
        out.append(m_rows->itemAt(i)->widget());
    return out;
}

void ORYNPluginManagerPanel::rebuild()
{
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool active = i == 0 ? !m_category : m_category && int(*m_category) == i - 1;
        styleChip(m_chips.at(i), active);
    }
    PanelKit::clear(m_rows, 1);
    int at = 0;
    for (const PluginManifest& manifest : m_registry.plugins()) {
        if (m_category && manifest.category != *m_category)
            continue;
        HubSheetKit::insertShown(m_rows, at++, makeRow(manifest));
        HubSheetKit::insertShown(m_rows, at++, PanelKit::divider(nullptr));
    }
    m_empty->setVisible(at == 0);
    m_list->setVisible(at != 0);
}

QWidget* ORYNPluginManagerPanel::makeRow(const PluginManifest& m)
{
    auto* row = new QWidget;
    row->setObjectName(m.id);
    auto* line = PanelKit::row(row, {12, 8, 12, 8}, 12);
    auto* symbol = new SymbolView(categorySymbol(m.category), 16, m.isEnabled ? kAccent : PanelKit::grey(0.5), row);
    symbol->setObjectName(QStringLiteral("category"));
    symbol->setFixedWidth(28);
    line->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(PanelKit::label(ShownText::escaped(m.name), 13, ORYNFontWeight::medium, ZODColor::textPrimary()));
    top->addWidget(PanelKit::label(QStringLiteral("v") + ShownText::escaped(m.version), 10, ORYNFontWeight::regular,
                                   PanelKit::grey(0.62)));
    if (m.isSandboxed) {
        QLabel* badge = PanelKit::label(QStringLiteral("Sandboxed"), 9, ORYNFontWeight::semibold, kGreen);
        badge->setObjectName(QStringLiteral("sandboxed"));
        PanelKit::styleLabelBadge(badge, ZODColor::withOpacity(kGreen, 0.15), 4, 1, 5);
        top->addWidget(badge);
    }
    top->addStretch(1);
    texts->addLayout(top);
    QLabel* description = PanelKit::label(ShownText::escaped(m.description, kShownDescriptionBound), 11,
                                          ORYNFontWeight::regular, PanelKit::grey(0.7));
    description->setWordWrap(true);
    description->setMaximumHeight(QFontMetrics(description->font()).lineSpacing() * 2 + 2);
    texts->addWidget(description);
    texts->addWidget(PanelKit::label(ShownText::escaped(m.author), 10, ORYNFontWeight::regular, PanelKit::grey(0.55)));
    line->addLayout(texts, 1);
    const QString id = m.id;
    const bool enabled = m.isEnabled;
    // The registry flips the flag; the row is then rebuilt from it.
    auto* toggle = new PanelSwitch(
        Binding<bool>{[enabled] { return enabled; }, [this, id](const bool&) { m_registry.toggleEnabled(id); }}, row);
    toggle->setObjectName(QStringLiteral("enabled"));
    line->addWidget(toggle);
    if (!m.isBuiltIn()) {
        QAbstractButton* remove = EditorChrome::symbolButton(
            QStringLiteral("trash"), 12, PanelKit::grey(0.62), QStringLiteral("Remove"),
            [this, id] { m_registry.uninstall(id); }, row);
        remove->setObjectName(QStringLiteral("uninstall"));
        line->addWidget(remove);
    }
    if (!m.isEnabled)
        PanelKit::setDrawnOpacity(row, 0.6);
    return row;
}

} // namespace oryn
