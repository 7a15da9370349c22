// The Video tab's TRANSFORM, CROP and DISTORT sections: every control writes the
// geometry model, whose keyed commits reach the clip's transform as one step per drag.

#include "Core/Store/Inspector/VideoTransformModel.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNXYRow.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SliderRow.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace {

using Field = VideoTransformModel::Field;

/// A small flat button whose look says whether it is the chosen one.
QToolButton* choiceButton(const QString& title, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(title);
    b->setText(title);
    // A checkable button flips its own state on a click, before the clicked handlers run. That
    // state is only for show: the handlers ask the model, and styleChoice then sets the check mark
    // from the model's answer.
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Sets the look and the checked state from one flag so that they cannot disagree. The opacity
// applies only to the accent fill of a chosen button, and the weight rises from 400 to 600 only
// when the button is chosen and the caller wants bold.
void styleChoice(QAbstractButton* b, bool chosen, double chosenOpacity, bool boldWhenChosen)
{
    using PanelKit::SheetColour;
    PanelKit::styleLook(
        b,
        {.normal = {.text = chosen ? SheetColour::white() : SheetColour::hex(ZODColor::textSecondary()),
                    .fill = SheetColour::hexArgb(chosen ? ZODColor::withOpacity(ZODColor::accent(), chosenOpacity)
                                                        : ZODColor::bgHover()),
                    .edge = PanelKit::SheetEdge::nothing(),
                    .radius = 4,
                    .padding = {2, 8},
                    .fontPx = 10,
                    .weight = chosen && boldWhenChosen ? 600 : 400}});
    // Keeps setChecked from emitting toggled, so a refresh from the model is not taken for user
    // input by anything listening to that signal. The blocker releases at the end of the function.
    const QSignalBlocker block(b);
    b->setChecked(chosen);
}

// The crop row and the corner pin row each get one of these under the same object name, so a
// lookup by name has to start from the row concerned. The look is set once, as no sync method
// restyles it.
QToolButton* smallReset(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("Reset"));
    b->setText(QStringLiteral("Reset"));
    b->setAutoRaise(true);
    PanelKit::styleLook(b,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textDisabled()),
                                    .fill = PanelKit::SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .padding = {0, 2},
                                    .fontPx = 10}});
    return b;
}

/// Rows without a reset keep its slot empty, so their values line up with the rows that have one.
void alignWithResetRows(QWidget* row)
{
    // Replaces all four margins: the right one becomes 12 + 8 = 20 and the others zero. The row
    // must already have a layout, since the pointer is used unchecked.
    row->layout()->setContentsMargins(0, 0, 12 + 8, 0);
}

} // namespace

// Builds position, scale, rotation and flip. The first three are wrapped by withKeyframeButton, so
// their diamonds are refreshed by syncCompositing while their values are refreshed by
// syncGeometry; a change to these rows usually concerns both.
void ORYNVideoInspector::buildTransform()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("TRANSFORM"));
    s->body()->setSpacing(4);
    // Makes a getter and setter pair for one field. The field is captured by value because the
    // pair outlives this method, whereas the lambda that makes it does not.
    const auto binding = [this](Field f) {
        return Binding<double>{[this, f] { return m_transform->value(f); },
                               [this, f](const double& v) { m_transform->setValue(f, v); }};
    };
    m_xyRows[0] = new ORYNXYRow(QStringLiteral("Position"), binding(Field::posX), binding(Field::posY), s);
    m_xyRows[1] = new ORYNXYRow(QStringLiteral("Scale"), binding(Field::scaleX), binding(Field::scaleY), s);
    // Keyframe names in the same order as m_xyRows. The loop below runs to the size of m_xyRows,
    // so a third row would need a third name here or the index would run past the end.
    const QString keyed[] = {QStringLiteral("position"), QStringLiteral("scale")};
    for (size_t i = 0; i < m_xyRows.size(); ++i) {
        alignWithResetRows(m_xyRows[i]);
        // Position and scale have one diamond per row, so x and y are keyed together under a
        // single name.
        s->body()->addWidget(withKeyframeButton(m_xyRows[i], keyed[i], s));
    }
    // Rotation may go a full turn either way, from -360 to 360, so 270 and -90 are separate values
    // here although they look alike on a still frame.
    m_rotation = new ORYNSliderRow(QStringLiteral("Rotation"), binding(Field::rotation), -360, 360, {}, m_scheduler, s);
    m_rotation->setObjectName(QStringLiteral("Rotation"));
    alignWithResetRows(m_rotation);
    s->body()->addWidget(withKeyframeButton(m_rotation, QStringLiteral("rotation"), s));

    auto* flips = new QWidget(s);
    auto* line = new QHBoxLayout(flips);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* label = inspectorText(QStringLiteral("Flip"), 10, ZODColor::textSecondary(), flips, ORYNFontWeight::medium);
    label->setFixedWidth(52);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(label);
    m_flipH = choiceButton(QStringLiteral("Horizontal"), flips);
    m_flipV = choiceButton(QStringLiteral("Vertical"), flips);
    // The new value is the opposite of the model's, not the button's checked state, which the
    // click has already flipped. With flipH false the click sends true, and syncGeometry then
    // marks the button.
    connect(m_flipH, &QAbstractButton::clicked, this, [this] { m_transform->setFlipH(!m_transform->flipH()); });
    connect(m_flipV, &QAbstractButton::clicked, this, [this] { m_transform->setFlipV(!m_transform->flipV()); });
    line->addWidget(m_flipH);
    line->addWidget(m_flipV);
    line->addStretch(1);
    s->body()->addWidget(flips);
}

// Trim and Crop pick the crop type; the four sliders hold the amounts and are shared by both
// types. Reset goes straight to the geometry model, and the rows pick up the result in
// syncGeometry.
void ORYNVideoInspector::buildCrop()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("CROP"));
    auto* types = new QWidget(s);
    auto* line = new QHBoxLayout(types);
    line->setContentsMargins(0, 0, 0, 4);
    line->setSpacing(4);
    // The label comes first and the stored value second. syncGeometry refers to the buttons by
    // index, 0 for trim and 1 for crop, so reordering this table means changing it there as well.
    const std::pair<const char*, const char*> table[] = {{"Trim", "trim"}, {"Crop", "crop"}};
    for (size_t i = 0; i < std::size(table); ++i) {
        m_cropTypes[i] = choiceButton(QString::fromLatin1(table[i].first), types);
        const QString value = QString::fromLatin1(table[i].second);
        connect(m_cropTypes[i], &QAbstractButton::clicked, this, [this, value] { m_transform->setCropType(value); });
        line->addWidget(m_cropTypes[i]);
    }
    line->addStretch(1);
    m_cropReset = smallReset(types);
    // With the model as the receiver, Qt drops the connection by itself when the model is
    // destroyed.
    connect(m_cropReset, &QAbstractButton::clicked, m_transform, &VideoTransformModel::resetCrop);
    line->addWidget(m_cropReset);
    s->body()->addWidget(types);

    // One entry per slider, in the order shown. The upper bound depends on the direction: left and
    // right go from 0 to 960, top and bottom from 0 to 540. The label also becomes the object
    // name, unit included, as in "Left (px)".
    const struct {
        const char* label;
        Field field;
        double upper;
    } rows[] = {{"Left (px)", Field::cropLeft, 960},
                {"Right (px)", Field::cropRight, 960},
                {"Top (px)", Field::cropTop, 540},
                {"Bottom (px)", Field::cropBottom, 540}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        // A copy for the lambdas: the table is local to this method, so a reference into it would
        // dangle once the method returns.
        const Field f = rows[i].field;
        m_cropRows[i] = new ORYNSliderRow(
            QString::fromLatin1(rows[i].label),
            {[this, f] { return m_transform->value(f); }, [this, f](const double& v) { m_transform->setValue(f, v); }},
            0, rows[i].upper, {}, m_scheduler, s);
        m_cropRows[i]->setObjectName(QString::fromLatin1(rows[i].label));
        alignWithResetRows(m_cropRows[i]);
        s->body()->addWidget(m_cropRows[i]);
    }
}

// The head row with the switch and the reset stays visible; the four corner rows and the hint
// share one container so that syncGeometry can hide them together when corner pin is off.
void ORYNVideoInspector::buildDistort()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("DISTORT"));
    s->body()->setSpacing(4);
    auto* head = new QWidget(s);
    auto* line = new QHBoxLayout(head);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(
        inspectorText(QStringLiteral("Corner Pin"), 10, ZODColor::textSecondary(), head, ORYNFontWeight::medium));
    line->addStretch(1);
    m_cornerSwitch = new BoundToggle({[this] { return m_transform->cornerPinEnabled(); },
                                      [this](const bool& on) { m_transform->setCornerPinEnabled(on); }},
                                     {}, head);
    // The switch carries no text of its own, since "Corner Pin" is a separate label, so the name
    // is given to screen readers here.
    m_cornerSwitch->setAccessibleName(QStringLiteral("Corner Pin"));
    styleInspectorCheckBox(m_cornerSwitch);
    line->addWidget(m_cornerSwitch);
    m_cornerReset = smallReset(head);
    connect(m_cornerReset, &QAbstractButton::clicked, m_transform, &VideoTransformModel::resetCorners);
    line->addWidget(m_cornerReset);
    s->body()->addWidget(head);

    m_cornerRows = new QWidget(s);
    auto* col = new QVBoxLayout(m_cornerRows);
    col->setContentsMargins(0, 4, 0, 0);
    col->setSpacing(4);
    // Each corner joins two fields under one label. The x field goes to the first binding and the
    // y field to the second, so swapping them in a line would exchange the axes for that corner.
    const struct {
        const char* label;
        Field x;
        Field y;
    } corners[] = {{"Top Left", Field::cornerTLX, Field::cornerTLY},
                   {"Top Right", Field::cornerTRX, Field::cornerTRY},
                   {"Bottom Left", Field::cornerBLX, Field::cornerBLY},
                   {"Bottom Right", Field::cornerBRX, Field::cornerBRY}};
    for (size_t i = 0; i < std::size(corners); ++i) {
        // Copied out of the local table for the same reason as in buildCrop: the bindings are used
        // long after this method has returned.
        const Field x = corners[i].x;
        const Field y = corners[i].y;
        m_corners[i] = new ORYNXYRow(
            QString::fromLatin1(corners[i].label),
            {[this, x] { return m_transform->value(x); }, [this, x](const double& v) { m_transform->setValue(x, v); }},
            {[this, y] { return m_transform->value(y); }, [this, y](const double& v) { m_transform->setValue(y, v); }},
            m_cornerRows);
        alignWithResetRows(m_corners[i]);
        col->addWidget(m_corners[i]);
    }
    auto* hint = inspectorText(QStringLiteral("Drag corners to distort perspective"), 10, ZODColor::textDisabled(),
                               m_cornerRows);
    col->addWidget(hint);
    s->body()->addWidget(m_cornerRows);
}

// Pulls every geometry control back to the model's values after a change from any source,
// including a reset or another clip. It uses the widgets without null checks, so buildTransform,
// buildCrop and buildDistort all have to run first.
void ORYNVideoInspector::syncGeometry()
{
    for (ORYNXYRow* row : m_xyRows)
        row->sync();
    m_rotation->sync();
    // Flips are two independent switches, so both may be lit at once; they use the accent at 0.7
    // and keep the normal weight.
    styleChoice(m_flipH, m_transform->flipH(), 0.7, false);
    styleChoice(m_flipV, m_transform->flipV(), 0.7, false);
    // The crop types exclude each other because both compare the same string. A chosen one is bold
    // with the accent at 0.8, and a value other than these two leaves both unlit.
    styleChoice(m_cropTypes[0], m_transform->cropType() == QLatin1String("trim"), 0.8, true);
    styleChoice(m_cropTypes[1], m_transform->cropType() == QLatin1String("crop"), 0.8, true);
    for (ORYNSliderRow* row : m_cropRows)
        row->sync();
    m_cornerSwitch->sync();
    // Hiding the container leaves the corner values in the model as they are. The rows below are
    // synced even while hidden, so they are right as soon as they appear.
    m_cornerRows->setVisible(m_transform->cornerPinEnabled());
    for (ORYNXYRow* row : m_corners)
        row->sync();
}

} // namespace oryn
