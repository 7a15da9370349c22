/*
 * Builds a popup with a name field, a row of colour swatches and a Done button, and reports edits
 * through the callback it was given. The chosen colour is kept as a name in m_color, while the
 * marker's name stays in the text field and is read only when an edit is reported. Swatches go
 * through chooseColor, Return and Done through commit.
 */
#include "Views/Editor/Timeline/TimelineMarkerEditor.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace {

// The order here is the order of the swatches on screen. Each name needs an entry in swatchColor
// as well.
const QStringList& swatchNames()
{
    static const QStringList names = {QStringLiteral("red"),   QStringLiteral("orange"), QStringLiteral("yellow"),
                                      QStringLiteral("green"), QStringLiteral("blue"),   QStringLiteral("purple"),
                                      QStringLiteral("gray")};
    return names;
}

QColor swatchColor(const QString& name)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("red"), QColor(255, 59, 48)},    {QStringLiteral("orange"), QColor(255, 149, 0)},
        {QStringLiteral("yellow"), QColor(255, 204, 0)}, {QStringLiteral("green"), QColor(52, 199, 89)},
        {QStringLiteral("blue"), QColor(0, 122, 255)},   {QStringLiteral("purple"), QColor(175, 82, 222)},
        {QStringLiteral("gray"), QColor(142, 142, 147)}};
    // A name missing from the table gives an invalid QColor.
    return colours.value(name);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // Plain text keeps Qt from reading markup into the caption.
    l->setTextFormat(Qt::PlainText);
    PanelKit::styleBox(l, {.text = PanelKit::SheetColour::hex(ZODColor::textDisabled()), .fontPx = 9, .weight = 600});
    return l;
}

} // namespace

// As a Qt::Popup the frame closes when the user clicks outside it. A starting colour that matches
// no swatch is kept, and simply leaves every swatch unmarked.
TimelineMarkerEditor::TimelineMarkerEditor(const QString& name, const QString& colorName, Commit commit,
                                           QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_color(colorName)
    , m_commit(std::move(commit))
{
    setFixedWidth(220);
    setAutoFillBackground(true);
    PanelKit::styleLookFor<TimelineMarkerEditor>(
        this,
        {.normal = {.fill = PanelKit::SheetColour::hex(ZODColor::bgPanel()),
                    .edge = PanelKit::SheetEdge(1, PanelKit::SheetColour::hex(ZODColor::borderSubtle())),
                    .radius = 6}});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    column->addWidget(caption(QStringLiteral("MARKER"), this));
    m_name = new QLineEdit(name, this);
    m_name->setPlaceholderText(QStringLiteral("Marker name…"));
    connect(m_name, &QLineEdit::returnPressed, this, &TimelineMarkerEditor::commit);
    column->addWidget(m_name);
    column->addSpacing(8);
    column->addWidget(caption(QStringLiteral("COLOR"), this));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const QString& swatch : swatchNames()) {
        auto* b = new QPushButton(this);
        b->setFixedSize(16, 16);
        // The object name carries the colour: updateSwatches reads it back for the fill and for
        // comparing with m_color.
        b->setObjectName(swatch);
        b->setToolTip(swatch);
        connect(b, &QPushButton::clicked, this, [this, swatch] { chooseColor(swatch); });
        m_swatches.append(b);
        row->addWidget(b);
    }
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(8);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    PanelKit::styleLook(done,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textPrimary()),
                                    .fill = PanelKit::SheetColour::hex(ZODColor::bgHover()),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 4,
                                    .padding = 6,
                                    .weight = 600}});
    connect(done, &QPushButton::clicked, this, &TimelineMarkerEditor::commit);
    column->addWidget(done);
    // Has to follow the loop above, since it styles what m_swatches holds; this call gives the
    // buttons their first colours.
    updateSwatches();
}

void TimelineMarkerEditor::chooseColor(const QString& colorName)
{
    // Set first, because both the restyling and the report read it.
    m_color = colorName;
    updateSwatches();
    if (m_commit)
        m_commit(m_name->text(), m_color);
}

void TimelineMarkerEditor::commit()
{
    // Calling an empty std::function would throw, so an editor without a callback just closes.
    if (m_commit)
        m_commit(m_name->text(), m_color);
    close();
}

void TimelineMarkerEditor::updateSwatches()
{
    // All swatches are styled again, so the one chosen before loses its outline. The radius of 8
    // is half the 16 pixel button, which makes it round.
    for (QWidget* b : m_swatches) {
        const bool chosen = b->objectName() == m_color;
        PanelKit::styleLook(
            b,
            {.normal = {.fill = PanelKit::SheetColour::hex(swatchColor(b->objectName())),
                        .edge = chosen ? PanelKit::SheetEdge(2, PanelKit::SheetColour::hex(ZODColor::textPrimary()))
                                       : PanelKit::SheetEdge::nothing(),
                        .radius = 8}});
    }
}

} // namespace oryn
