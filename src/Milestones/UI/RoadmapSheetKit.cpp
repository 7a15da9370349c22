/*
 * Builds the small widgets that the milestone sheets have in common, so that their text and
 * buttons look alike. The text helpers build on each other: checkRow() calls wrapped(), which
 * calls label(), so a change in label() reaches all three. Each function returns a new widget
 * created under the given parent, and the caller still has to place it in a layout.
 */
#include "Milestones/UI/RoadmapSheetKit.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/KeptLayoutLabel.h"
#include "Views/Components/PanelKit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

namespace oryn {

QWidget* RoadmapSheetKit::checkRow(const QString& text, const QColor& tint, const QColor& textColor, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("checkRow"));
    auto* line = PanelKit::row(row, {}, 8);
    auto* symbol = new SymbolView(QStringLiteral("checkmark.circle.fill"), 11, tint, row);
    // Top alignment keeps the symbol beside the first line when the text wraps; the text's stretch
    // gives it the remaining width.
    line->addWidget(symbol, 0, Qt::AlignTop);
    line->addWidget(wrapped(text, 12, textColor, row), 1);
    return row;
}

QAbstractButton* RoadmapSheetKit::primaryButton(const QString& text, std::function<void()> action, QWidget* parent)
{
    auto* button = EditorChrome::flatButton(text, ORYNType::systemFont(13, ORYNFontWeight::semibold), ZODColor::ink1(),
                                            ZODColor::primary(), 8, 16, 10, std::move(action), Qt::transparent, parent);
    return button;
}

QLabel* RoadmapSheetKit::label(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    return PanelKit::plainText(new KeptLayoutLabel(text, parent), font, color);
}

QLabel* RoadmapSheetKit::wrapped(const QString& text, double size, const QColor& color, QWidget* parent)
{
    QLabel* l = label(text, ORYNType::systemFont(size, ORYNFontWeight::regular), color, parent);
    // Wrapping is the one thing added to label(), which leaves its text on a single line.
    l->setWordWrap(true);
    return l;
}

} // namespace oryn
