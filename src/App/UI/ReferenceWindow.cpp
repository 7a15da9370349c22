#include "App/UI/ReferenceWindow.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/EditorViewerZone.h"
#include "App/EditorCommandCenter.h"
#include "Core/Style/ZODColor.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Platform/Foundation/ShownText.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Viewer/ORYNViewerPanel.h"

#include <QPalette>
#include <QVBoxLayout>

namespace oryn::app {

ReferenceWindow::ReferenceWindow(EditorSession& session, const QString& projectName, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_center(std::make_unique<EditorCommandCenter>())
{
    setObjectName(QStringLiteral("referenceWindow"));
    // The name is the document's: shown as data in the title bar and window lists.
    setWindowTitle(ShownText::escaped(projectName) + QStringLiteral(" — Reference"));
    QPalette background = palette();
    background.setColor(QPalette::Window, ZODColor::bgDeep());
    setPalette(background);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Saving a frame belongs to the main window's shell; the monitor here hides it.
    m_viewer = new EditorViewerZone(session, {}, this);
    m_viewer->setMinimumHeight(160);
    // The main window's monitor plays the sound; a second one would double it.
    m_viewer->panel()->player().setPlaysSound(false);
    column->addWidget(m_viewer, 1);
    column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this, Qt::Horizontal));
    m_timeline = new EditorTimelineZone(session, this);
    m_timeline->setMinimumWidth(static_cast<int>(EditorWindowRules::kMinimumTimelineWidth));
    column->addWidget(m_timeline);
}

ReferenceWindow::~ReferenceWindow() = default;

} // namespace oryn::app
