#include "Views/Editor/Timeline/TimelineMarkerEditor.h"

#include "Core/Style/ZODColor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace {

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
    return colours.value(name);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(
        QStringLiteral("color: %1; font-size: 9px; font-weight: 600;").arg(ZODColor::textDisabled().name()));
    return l;
}

} // namespace

TimelineMarkerEditor::TimelineMarkerEditor(const QString& name, const QString& colorName, Commit commit,
                                           QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_color(colorName)
    , m_commit(std::move(commit))
{
    setFixedWidth(220);
    setAutoFillBackground(true);
    setStyleSheet(
        QStringLiteral("oryn--TimelineMarkerEditor { background: %1; border: 1px solid %2; border-radius: 6px; }")
            .arg(ZODColor::bgPanel().name(), ZODColor::borderSubtle().name()));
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
    done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 4px; "
                                       "padding: 6px; font-weight: 600; }")
                            .arg(ZODColor::bgHover().name(), ZODColor::textPrimary().name()));
    connect(done, &QPushButton::clicked, this, &TimelineMarkerEditor::commit);
    column->addWidget(done);
    updateSwatches();
}

void TimelineMarkerEditor::chooseColor(const QString& colorName)
{
    m_color = colorName;
    updateSwatches();
    if (m_commit)
        m_commit(m_name->text(), m_color);
}

void TimelineMarkerEditor::commit()
{
    if (m_commit)
        m_commit(m_name->text(), m_color);
    close();
}

void TimelineMarkerEditor::updateSwatches()
{
    for (QWidget* b : m_swatches) {
        const bool chosen = b->objectName() == m_color;
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 8px; border: %2; }")
                             .arg(swatchColor(b->objectName()).name(),
                                  chosen ? QStringLiteral("2px solid %1").arg(ZODColor::textPrimary().name())
                                         : QStringLiteral("none")));
    }
}

} // namespace oryn
