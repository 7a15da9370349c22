#include "Views/Panels/AI/NovelFeatures/NovelFeatureDetailKit.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace oryn::NovelFeatureDetailKit {

using namespace Qt::StringLiterals;

QWidget* row(QWidget* parent, int spacing, QHBoxLayout** out)
{
    auto* box = new QWidget(parent);
    QHBoxLayout* layout = PanelKit::row(box, {}, spacing);
    layout->setAlignment(Qt::AlignVCenter);
    if (out)
        *out = layout;
    return box;
}

QWidget* symbolLabel(const QString& symbol, const QString& text, double size, ORYNFontWeight weight,
                     const QColor& color, QWidget* parent)
{
    QHBoxLayout* layout = nullptr;
    QWidget* box = row(parent, 6, &layout);
    layout->addWidget(new SymbolView(symbol, size, color, box));
    QLabel* label = PanelKit::label(text, size, weight, color, false, box);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return box;
}

QWidget* symbolBox(const QString& symbol, double size, const QColor& color, int width, QWidget* parent)
{
    auto* view = new SymbolView(symbol, size, color, parent);
    view->setFixedWidth(width);
    return view;
}

QProgressBar* bar(double value, const QColor& tint, QWidget* parent)
{
    auto* line = new QProgressBar(parent);
    line->setRange(0, 1000);
    line->setTextVisible(false);
    line->setFixedHeight(4);
    line->setMinimumWidth(40);
    line->setValue(std::isfinite(value) ? int(std::lround(std::clamp(value, 0.0, 1.0) * 1000)) : 0);
    PanelKit::styleProgressBar(line, ZODColor::bgLift(), tint);
    return line;
}

QWidget* fixedWidth(QWidget* widget, int width)
{
    widget->setFixedWidth(width);
    return widget;
}

} // namespace oryn::NovelFeatureDetailKit
