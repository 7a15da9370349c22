/*
 * Builds one line of label, slider and value text for each parameter row of an effect and keeps
 * those lines in step with it. The sliders read from m_effect and m_rows, but a movement only
 * sends a changed copy to the callback; m_effect itself changes when setEffect() is called. That
 * method reuses the existing lines if the rows still match and otherwise has rebuild() make them
 * anew. m_rows and m_widgets run in parallel, so entry i of one belongs to entry i of the other.
 */
#include "Views/Editor/Inspector/ORYNEffectParamEditor.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Editor/Inspector/InspectorKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oryn {

ORYNEffectParamEditor::ORYNEffectParamEditor(Effect effect, UpdateEffect onUpdateEffect, QWidget* parent)
    : QWidget(parent)
    , m_effect(std::move(effect))
    , m_onUpdate(std::move(onUpdateEffect))
{
    setObjectName(QStringLiteral("effectParamEditor"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 4, 0, 4);
    m_column->setSpacing(4);
    rebuild();
}

// Returns null when the current effect has no row with this key. The pointer is good only until
// the next rebuild().
BoundSlider* ORYNEffectParamEditor::slider(const QString& key) const
{
    for (const RowWidgets& w : m_widgets)
        if (w.key == key)
            return w.slider;
    return nullptr;
}

QLabel* ORYNEffectParamEditor::valueLabel(const QString& key) const
{
    for (const RowWidgets& w : m_widgets)
        if (w.key == key)
            return w.value;
    return nullptr;
}

void ORYNEffectParamEditor::setEffect(const Effect& effect)
{
    m_effect = effect;
    const QList<EffectParamRow> rows = EffectParamRows::rows(m_effect);
    // The size check comes first and also guards the indexing: with 3 new rows against 2 old ones
    // the loop never runs.
    bool sameRows = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows[i].key == m_rows[i].key && rows[i].label == m_rows[i].label;
    if (!sameRows) {
        rebuild();
        return;
    }
    // Needed even though keys and labels agree, since a row also carries its default. The sliders
    // look their row up in m_rows, so this has to come before sync().
    m_rows = rows;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_widgets[i].slider->sync();
        m_widgets[i].value->setText(EffectParamRows::valueText(EffectParamRows::value(m_effect, m_rows[i])));
    }
}

void ORYNEffectParamEditor::rebuild()
{
    // The lines go first, then the list that points to their widgets, so that no lookup finds a
    // slider of the previous effect.
    clearLayout(m_column);
    m_widgets.clear();
    m_rows = EffectParamRows::rows(m_effect);
    for (const EffectParamRow& row : std::as_const(m_rows)) {
        auto* line = new QWidget(this);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto* label = inspectorText(row.label, 9, ZODColor::textSecondary(), line);
        label->setFixedWidth(64);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(label);
        // The lambdas outlive this loop and m_rows is replaced later, so they hold a copy of the
        // key and not a reference to the row.
        const QString key = row.key;
        // The generic group's rows default to their own stored value, so the slider
        // always reads the row as it was built for the effect shown now.
        auto* slider = new BoundSlider({[this, key] {
                                            for (const EffectParamRow& r : std::as_const(m_rows))
                                                if (r.key == key)
                                                    return EffectParamRows::value(m_effect, r);
                                            return 0.0;
                                        },
                                        [this, key](const double& v) {
                                            if (!m_onUpdate)
                                                return; // nowhere to go: the slider goes back to the stored value
                                            m_onUpdate(EffectParamRows::withValue(m_effect, key, v), key);
                                        }},
                                       row.lower, row.upper, line);
        slider->setObjectName(QStringLiteral("param_") + key);
        styleInspectorSlider(slider);
        h->addWidget(slider, 1);
        auto* value = inspectorText(EffectParamRows::valueText(EffectParamRows::value(m_effect, row)), 9,
                                    ZODColor::textDisabled(), line, ORYNFontWeight::regular, true);
        value->setFixedWidth(26);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(value);
        m_column->addWidget(line);
        m_widgets.append({key, slider, value});
        // Letting go reads slider and text again from the stored effect, so a position that the
        // owner did not take up does not stay on show.
        connect(slider, &QSlider::sliderReleased, this, [this] { setEffect(m_effect); });
    }
}

} // namespace oryn
