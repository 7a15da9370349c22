#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/SettingsSheets.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Style/ZODColor.h"
#include "Theme/EditorTheme.h"
#include "support/PanelShots.h"

namespace oryn::app {
namespace {

class ThemeRender : public test::EditorWindowTest {
public:
    ORYNEditorLayout* layout() const { return find<ORYNEditorLayout>(); }
    void settle()
    {
        QCoreApplication::processEvents();
        layout()->syncNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    void setSheet(const char* flag, bool on)
    {
        session()->updateWindowState([flag, on](EditorWindowState& w) { w.setFlag(QString::fromLatin1(flag), on); });
        settle();
    }
    void shoot(const QString& scheme)
    {
        test::savePanelShots(window.get(), QStringLiteral("theme-%1-editor").arg(scheme));
        for (const char* flag : {"showCreatorStyleLibrary", "showCommandPalette", "showActivityCenter"}) {
            setSheet(flag, true);
            ASSERT_NE(layout()->presentedSheet(QString::fromLatin1(flag)), nullptr) << flag;
            test::savePanelShots(window.get(), QStringLiteral("theme-%1-%2").arg(scheme, QString::fromLatin1(flag)));
            setSheet(flag, false);
        }
        for (SettingsCategory category :
             {SettingsCategory::theme, SettingsCategory::shortcuts, SettingsCategory::ai, SettingsCategory::privacy}) {
            oryn::SettingsSheets::openAt(*layout(), category);
            settle();
            test::savePanelShots(
                window.get(),
                QStringLiteral("theme-%1-settings-%2").arg(scheme, rawValue(category).remove(u' ').remove(u'&')));
            setSheet("showSettingsPanel", false);
        }
    }
};

// The editor and three busy sheets in both schemes, and the settings sheet (dark in
// both) over them, at 1x and 2x, for review.
TEST_F(ThemeRender, EditorAndBusySheetsInBothSchemes)
{
    openEditor([this] { writeStoryline({90, 60, 120, 45}); });
    setSheet("showWhatsNew", false);
    shoot(QStringLiteral("dark"));
    EditorTheme::shared().setMode(session()->defaults(), QStringLiteral("light"));
    settle();
    ASSERT_EQ(ZODColor::programScheme(), EditorColorScheme::light);
    shoot(QStringLiteral("light"));
    EditorTheme::shared().setMode(session()->defaults(), QStringLiteral("dark"));
}

} // namespace
} // namespace oryn::app
