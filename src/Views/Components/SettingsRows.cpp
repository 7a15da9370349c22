/*
 * Builds rows for settings pages, as plain widgets with no state of their own. One kind shows a
 * fixed text value beside its label, the other ties a switch to the caller's binding and explains
 * it with a help line.
 */
#include "Views/Components/SettingsRows.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oryn {

QWidget* SettingsRows::settingsRow(const QString& label, const QString& value, bool mono, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = PanelKit::row(row, {}, 12);
    auto* name = PanelKit::label(label, 11, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, row);
    // A fixed label column makes the values of stacked rows start at the same x.
    name->setFixedWidth(160);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->addWidget(name, 0, Qt::AlignTop);
    auto* shown = PanelKit::label(value, 12, ORYNFontWeight::regular, ZODColor::textPrimary(), mono, row);
    shown->setObjectName(QStringLiteral("settingsValue"));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    shown->setWordWrap(true);
    // The stretch gives the value all the remaining width, and long text wraps within it.
    line->addWidget(shown, 1, Qt::AlignTop);
    return row;
}

QWidget* SettingsRows::settingsToggle(const QString& label, Binding<bool> isOn, const QString& help, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = PanelKit::row(row, {}, 12);
    auto* toggle = new PanelSwitch(std::move(isOn), row);
    toggle->setObjectName(QStringLiteral("settingsSwitch"));
    // The visible label is a separate widget, so the switch must carry the name itself for screen
    // readers.
    toggle->setAccessibleName(label);
    line->addWidget(toggle, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(PanelKit::label(label, 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, row));
    auto* helpLine = PanelKit::label(help, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    helpLine->setWordWrap(true);
    texts->addWidget(helpLine);
    line->addLayout(texts, 1);
    return row;
}

} // namespace oryn
