#include "Views/Panels/Timeline/ClipConnections/ORYNClipConnectionsPanel.h"

#include "Core/Store/TimelineTools/ClipConnectionsModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

QPushButton* nudge(const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 7, ZODColor::textSecondary(), 2.0)));
    button->setIconSize(QSize(7, 7));
    button->setFixedSize(12, 16);
    PanelKit::styleFlatButton(button);
    return button;
}

QLabel* heading(const QString& text, int width, QWidget* parent)
{
    QLabel* label = PanelKit::label(text, 8, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, parent);
    if (width > 0) {
        label->setFixedWidth(width);
        label->setAlignment(Qt::AlignCenter);
    }
    return label;
}

} // namespace

ORYNClipConnectionsPanel::ORYNClipConnectionsPanel(std::unique_ptr<ClipConnectionsModel> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
{
    setObjectName(QStringLiteral("clipConnectionsPanel"));
    setStyleSheet(PanelKit::controlStyleSheet(9));
    auto* column = PanelKit::panelColumn(this, QSize(480, 380));
    column->addWidget(
        PanelKit::header(this, QStringLiteral("link"), ZODColor::accent(), QStringLiteral("Clip Connections")));
    column->addWidget(PanelKit::divider(this));
    QHBoxLayout* searchRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(12, 8, 12, 8), 6, &searchRow));
    auto* glass = new QLabel(this);
    glass->setPixmap(OrynSymbols::pixmap(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), 2.0));
    glass->setFixedSize(10, 10);
    glass->setScaledContents(true);
    searchRow->addWidget(glass);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("connectionSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search connections…"));
    m_search->setFont(ORYNType::uiFont(11));
    m_search->setFrame(false);
    PanelKit::styleBareLineEdit(m_search, ZODColor::textPrimary());
    connect(m_search, &QLineEdit::textChanged, this, &ORYNClipConnectionsPanel::sync);
    searchRow->addWidget(m_search, 1);
    column->addWidget(PanelKit::divider(this));
    QHBoxLayout* headRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(12, 4, 12, 4), 8, &headRow, ZODColor::bgDeep()));
    headRow->addSpacing(38);
    headRow->addWidget(heading(QStringLiteral("Clip"), 0, this), 1);
    headRow->addWidget(heading(QStringLiteral("Anchor"), 80, this));
    headRow->addWidget(heading(QStringLiteral("Offset"), 44, this));
    QLabel* gapHeading = heading(QStringLiteral("Gap"), 82, this);
    gapHeading->setToolTip(ClipConnectionsModel::gapMenuDisabledReason());
    headRow->addWidget(gapHeading);
    column->addWidget(PanelKit::divider(this));

    m_empty = PanelKit::emptyState(
        QStringLiteral("link"), QStringLiteral("No clip connections.\nConnected clips from the timeline appear here."),
        this);
    m_empty->setObjectName(QStringLiteral("connectionsEmpty"));
    column->addWidget(m_empty);
    auto* list = new QWidget();
    m_rows = PanelKit::column(list);
    m_rows->addStretch(1);
    column->addWidget(PanelKit::scrollArea(list, this), 1);
    // The gap menus are shown disabled; the reason stays in view beside them.
    QHBoxLayout* noteRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(12, 4, 12, 4), 8, &noteRow, ZODColor::bgDeep()));
    QLabel* gapNote = PanelKit::label(ClipConnectionsModel::gapMenuDisabledReason(), 8, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, this);
    gapNote->setObjectName(QStringLiteral("connectionsGapNote"));
    gapNote->setWordWrap(true);
    gapNote->setMinimumWidth(1);
    noteRow->addWidget(gapNote, 1);
    column->addWidget(PanelKit::divider(this));
    QHBoxLayout* footRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(12, 12, 12, 12), 8, &footRow));
    m_footer = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_footer->setObjectName(QStringLiteral("connectionsFooter"));
    m_footer->setMinimumWidth(1);
    footRow->addWidget(m_footer, 1);
    QPushButton* apply = PanelKit::prominentButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("connectionsApply"));
    connect(apply, &QPushButton::clicked, this, [this] { m_model->apply(); });
    footRow->addWidget(apply);

    connect(m_model.get(), &ClipConnectionsModel::changed, this, &ORYNClipConnectionsPanel::sync);
    sync();
}

ORYNClipConnectionsPanel::~ORYNClipConnectionsPanel() = default;

void ORYNClipConnectionsPanel::sync()
{
    m_empty->setVisible(m_model->connections().isEmpty());
    PanelKit::clear(m_rows, 1);
    int i = 0;
    for (const ClipConnection& connection : m_model->visible(m_search->text()))
        m_rows->insertWidget(i++, makeRow(connection));
    m_footer->setText(m_model->footerText());
}

QWidget* ORYNClipConnectionsPanel::makeRow(const ClipConnection& connection)
{
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("connectionRow"));
    row->setProperty("clipID", connection.id);
    auto* line = PanelKit::row(row, QMargins(12, 4, 12, 4), 8);
    const QString id = connection.id;
    auto* tick = new QCheckBox(row);
    tick->setObjectName(QStringLiteral("connectionEnabled"));
    tick->setChecked(connection.isEnabled);
    connect(tick, &QCheckBox::clicked, this, [this, id] { m_model->toggleEnabled(id); });
    line->addWidget(tick);
    auto* bar = new QWidget(row);
    bar->setFixedSize(3, 20);
    PanelKit::fill(bar, ZODColor::accent());
    line->addWidget(bar);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    QLabel* name =
        PanelKit::label(ShownText::escaped(connection.name), 9, ORYNFontWeight::medium,
                        connection.isEnabled ? ZODColor::textPrimary() : ZODColor::textSecondary(), false, row);
    name->setMinimumWidth(1);
    texts->addWidget(name);
    texts->addWidget(PanelKit::label(ShownText::escaped(connection.role), 7, ORYNFontWeight::regular,
                                     ZODColor::accent(), false, row));
    line->addLayout(texts, 1);
    QLabel* anchor = PanelKit::label(ClipConnectionsModel::anchorLabel(ShownText::escaped(connection.anchorName)), 8,
                                     ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    anchor->setObjectName(QStringLiteral("connectionAnchor"));
    anchor->setFixedWidth(80);
    line->addWidget(anchor);
    auto* stepper = new QWidget(row);
    stepper->setFixedWidth(44);
    auto* stepRow = PanelKit::row(stepper, {}, 2);
    QPushButton* down = nudge(QStringLiteral("minus"), QStringLiteral("connectionOffsetDown"), stepper);
    connect(down, &QPushButton::clicked, this, [this, id] { m_model->updateOffset(id, -1); });
    stepRow->addWidget(down);
    QLabel* offset = PanelKit::label(ClipConnectionsModel::offsetLabel(connection.offsetFrames), 8,
                                     ORYNFontWeight::regular, ZODColor::textPrimary(), true, stepper);
    offset->setObjectName(QStringLiteral("connectionOffset"));
    offset->setAlignment(Qt::AlignCenter);
    stepRow->addWidget(offset, 1);
    QPushButton* up = nudge(QStringLiteral("plus"), QStringLiteral("connectionOffsetUp"), stepper);
    connect(up, &QPushButton::clicked, this, [this, id] { m_model->updateOffset(id, 1); });
    stepRow->addWidget(up);
    line->addWidget(stepper);
    QStringList behaviours;
    for (const auto& c : EnumTraits<GapBehavior>::cases)
        behaviours << rawValue(c.value);
    QComboBox* gap = PanelKit::picker(behaviours, 8, row);
    gap->setObjectName(QStringLiteral("connectionGap"));
    gap->setFixedWidth(82);
    gap->setCurrentIndex(int(connection.gapBehavior));
    gap->setEnabled(false);
    gap->setToolTip(ClipConnectionsModel::gapMenuDisabledReason());
    connect(gap, &QComboBox::activated, this, [this, id](int index) {
        m_model->setGapBehavior(id, EnumTraits<GapBehavior>::cases[size_t(index)].value);
    });
    line->addWidget(gap);
    if (!connection.isEnabled)
        PanelKit::setDrawnOpacity(row, 0.45);
    return row;
}

} // namespace oryn
