#include "Views/Panels/Color/ColorSettingsRows.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace oryn::ColorSettingsRows {

namespace Kit = PanelKit;
using namespace Qt::Literals::StringLiterals;

QWidget* caption(const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    QHBoxLayout* line = Kit::row(row, QMargins(12, 8, 12, 4));
    line->addWidget(Kit::label(text, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, row));
    return row;
}

QWidget* slider(const QString& label, Binding<double> value, double low, double high,
                std::function<QString(double)> format, int labelWidth, const QColor& accent, QWidget* parent,
                Refresh& refresh)
{
    auto* row = new QWidget(parent);
    row->setObjectName(label);
    QHBoxLayout* line = Kit::row(row, QMargins(12, 0, 12, 0), 8);
    QLabel* caption = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    caption->setFixedWidth(labelWidth);
    line->addWidget(caption);
    auto* bar = new BoundSlider(value, low, high, row);
    Kit::setSheet(bar,
                  Kit::sliderSheet({.groove = 3,
                                    .track = ZODColor::bgLift(),
                                    .trackRadius = 1,
                                    .fill = accent,
                                    .handle = ZODColor::textPrimary(),
                                    .handleSize = 10}));
    line->addWidget(bar, 1);
    QLabel* shown = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, row);
    shown->setObjectName(u"value"_s);
    shown->setFixedWidth(56);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(shown);
    refresh = [bar, shown, value, format] {
        const QSignalBlocker block(bar);
        bar->sync();
        shown->setText(format(value.get()));
    };
    refresh();
    return row;
}

QWidget* toggle(const QString& label, Binding<bool> value, QWidget* parent, Refresh& refresh)
{
    auto* row = new QWidget(parent);
    row->setObjectName(label);
    QHBoxLayout* line = Kit::row(row, QMargins(12, 0, 12, 0), 8);
    auto* on = new PanelSwitch(value, row);
    line->addWidget(on);
    line->addWidget(Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row));
    line->addStretch(1);
    refresh = [on] { on->sync(); };
    return row;
}

QWidget* menu(const QString& label, const QStringList& items, Binding<int> index, QWidget* parent, Refresh& refresh)
{
    auto* row = new QWidget(parent);
    QHBoxLayout* line = Kit::row(row, QMargins(12, 0, 12, 0), 8);
    line->addWidget(Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row));
    QComboBox* picker = Kit::picker(items, 10, row);
    picker->setObjectName(label);
    line->addWidget(picker, 1);
    QObject::connect(picker, &QComboBox::activated, row, [index](int i) { index.set(i); });
    refresh = [picker, index] {
        const QSignalBlocker block(picker);
        picker->setCurrentIndex(index.get());
    };
    refresh();
    return row;
}

} // namespace oryn::ColorSettingsRows
