#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Store/Inspector/EffectParamRows.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace oryn {

class BoundSlider;

/// The sliders under an expanded applied-effect row: one per row of the effect's
/// parameter group (EffectParamRows), label, slider and "%.0f" value. Each movement
/// reports the whole updated effect, with the row's key as the merge key so a drag
/// is one undo step; the editor keeps nothing and shows what setEffect() gives it.
/// Rows are kept by key, so a slider being dragged survives the owner's redraws.
class ORYNEffectParamEditor : public QWidget {
    Q_OBJECT
public:
    using UpdateEffect = std::function<void(const Effect&, const QString& mergeKey)>;

    ORYNEffectParamEditor(Effect effect, UpdateEffect onUpdateEffect, QWidget* parent = nullptr);
    void setEffect(const Effect& effect);
    const Effect& effect() const { return m_effect; }
    const QList<EffectParamRow>& rows() const { return m_rows; }
    BoundSlider* slider(const QString& key) const;
    QLabel* valueLabel(const QString& key) const;

private:
    void rebuild();

    struct RowWidgets {
        QString key;
        BoundSlider* slider = nullptr;
        QLabel* value = nullptr;
    };

    Effect m_effect;
    UpdateEffect m_onUpdate;
    QList<EffectParamRow> m_rows;
    QList<RowWidgets> m_widgets;
    QVBoxLayout* m_column;
};

} // namespace oryn
