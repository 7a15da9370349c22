/*
 * Shows a centred column of spinner, message and optional project name, over a backdrop it paints
 * itself at 92% opacity.
 */
#include "App/Editor/UI/EditorProjectLoadOverlay.h"

#include "App/Editor/UI/EditorBusySpinner.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Views/Components/EditorChrome.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oryn {

EditorProjectLoadOverlay::EditorProjectLoadOverlay(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(new EditorBusySpinner(29, ZODColor::primary(), this), 0, Qt::AlignHCenter);
    column->addWidget(EditorChrome::label(QStringLiteral("Loading project…"),
                                          ORYNType::systemFont(13, ORYNFontWeight::medium), ZODColor::textPrimary(),
                                          this),
                      0, Qt::AlignHCenter);
    m_name = EditorChrome::label({}, ORYNType::systemFont(11), ZODColor::textSecondary(), this);
    // A hidden widget takes no room in the layout, so the spinner and message are centred by
    // themselves until a name arrives.
    m_name->hide();
    column->addWidget(m_name, 0, Qt::AlignHCenter);
}

void EditorProjectLoadOverlay::setProjectName(const QString& name)
{
    // The document's name, shown as data.
    m_name->setText(ShownText::escaped(name));
    // Tests the name as given, not its escaped form. The line can be shown and hidden repeatedly
    // as names come and go.
    m_name->setVisible(!name.isEmpty());
}

void EditorProjectLoadOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Painted on the overlay itself, so it lies beneath the child widgets and dims only what is
    // behind them.
    p.fillRect(rect(), ZODColor::withOpacity(ZODColor::bgPanel(), 0.92));
}

} // namespace oryn
