#include "Views/Editor/Inspector/ORYNKenBurnsSection.h"

#include "Core/Store/Inspector/VideoKenBurnsModel.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SliderRow.h"
#include "Views/Editor/Inspector/InspectorKit.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace {

using Field = VideoKenBurnsModel::Field;

QLabel* caption(const QString& text, QWidget* parent)
{
    return inspectorText(text, 9, ZODColor::textDisabled(), parent, ORYNFontWeight::semibold);
}

} // namespace

ORYNKenBurnsSection::ORYNKenBurnsSection(VideoKenBurnsModel& model, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("kenBurnsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_switch =
        new BoundToggle({[this] { return m_model.enabled(); }, [this](const bool& on) { m_model.setEnabled(on); }},
                        QStringLiteral("Animate Pan && Zoom"), this);
    m_switch->setObjectName(QStringLiteral("Animate Pan & Zoom"));
    styleInspectorCheckBox(m_switch);
    PanelKit::addLook(m_switch,
                      {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textPrimary()), .fontPx = 11}});
    column->addWidget(m_switch);

    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    body->addWidget(caption(QStringLiteral("Preset"), m_body));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    const auto& presets = VideoKenBurnsModel::presets();
    for (size_t i = 0; i < presets.size(); ++i) {
        auto* b = new QToolButton(m_body);
        b->setText(QString::fromUtf8(presets[i].name));
        b->setObjectName(QString::fromUtf8(presets[i].name));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumWidth(10);
        b->setCursor(Qt::PointingHandCursor);
        PanelKit::styleLook(b,
                            {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textPrimary()),
                                        .fill = PanelKit::SheetColour::hex(ZODColor::bgDeep()),
                                        .edge = PanelKit::SheetEdge::nothing(),
                                        .radius = 4,
                                        .padding = {4, 0},
                                        .fontPx = 9,
                                        .weight = 500}});
        connect(b, &QToolButton::clicked, this, [this, i] { m_model.applyPreset(i); });
        m_presets[i] = b;
        grid->addWidget(b, int(i / 3), int(i % 3));
    }
    body->addLayout(grid);
    auto* divider = new QWidget(m_body);
    divider->setFixedHeight(1);
    PanelKit::styleBox(divider,
                       {.fill = PanelKit::SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::textPrimary(), 0.2))});
    body->addWidget(divider);

    const struct {
        const char* label;
        Field field;
    } rows[] = {{"Zoom", Field::startScale}, {"Zoom", Field::endScale}, {"X", Field::startX},
                {"Y", Field::startY},        {"X", Field::endX},        {"Y", Field::endY}};
    const auto makeRow = [&](int index) {
        const Field field = rows[index].field;
        const auto [lower, upper] = VideoKenBurnsModel::range(field);
        auto* r = new ORYNSliderRow(QString::fromLatin1(rows[index].label),
                                    {[this, field] { return m_model.value(field); },
                                     [this, field](const double& v) { m_model.setValue(field, v); }},
                                    lower, upper, {}, scheduler, m_body);
        m_rows[static_cast<size_t>(field)] = r;
        body->addWidget(r);
    };
    body->addWidget(caption(QStringLiteral("START"), m_body));
    for (int i : {0, 2, 3})
        makeRow(i);
    body->addWidget(caption(QStringLiteral("END"), m_body));
    for (int i : {1, 4, 5})
        makeRow(i);
    column->addWidget(m_body);
    sync();
}

void ORYNKenBurnsSection::sync()
{
    m_switch->sync();
    m_body->setVisible(m_model.enabled());
    for (ORYNSliderRow* r : m_rows)
        r->sync();
}

} // namespace oryn
