#include "Panels/CommandRegistry.h"
#include "App/EditorCommandCenter.h"
#include "App/EditorCommands.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuModel.h"
#include "Panels/PanelRegistry.h"

#include <gtest/gtest.h>

#include <QSet>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

QString qs(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

void walk(const QList<MenuEntry>& entries, const std::function<void(const MenuItem&)>& visit)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::item)
            visit(entry.item);
        else if (entry.kind == MenuEntry::Kind::submenu)
            walk(entry.children, visit);
    }
}

TEST(CommandRegistry, EveryCommandAndPanelSlotIsDeclaredOnce)
{
    const CommandRegistry& commands = editorCommands();
    EXPECT_TRUE(commands.problems().isEmpty()) << commands.problems().join(u'\n').toStdString();
    QSet<QString> ids;
    for (const std::string_view id : commands.ids()) {
        EXPECT_FALSE(ids.contains(qs(id))) << id;
        ids.insert(qs(id));
    }
    for (const PanelSlot& slot : PanelRegistry::shared().panelSlots())
        EXPECT_TRUE(ids.contains(qs(slot.slot))) << slot.slot;
    // Every menu item names a declared command, and the registry is where the menus
    // read why one is unavailable.
    for (const Menu& menu : menuBarModel()) {
        walk(menu.entries, [&](const MenuItem& item) {
            const QString id = menuItemCommandId(item);
            if (id.isEmpty())
                return;
            EXPECT_TRUE(commands.resolve(id).has_value())
                << menu.title.toStdString() << " › " << item.title.toStdString();
        });
    }
}

TEST(CommandRegistry, RefusesAnUnknownIdNamingIt)
{
    CommandRegistry registry;
    ASSERT_TRUE(registry.declare({"bladeAtPlayhead", "Blade", {}}));
    EXPECT_FALSE(registry.declare({"bladeAtPlayhead", "Blade again", {}}));
    EXPECT_FALSE(registry.declare({{}, "Nameless", {}}));
    ASSERT_EQ(registry.problems().size(), 2);
    EXPECT_TRUE(registry.problems().at(0).contains(u"bladeAtPlayhead"_s));
    EXPECT_TRUE(registry.problems().at(1).contains(u"Nameless"_s));

    ASSERT_TRUE(registry.resolve(u"bladeAtPlayhead"_s).has_value());
    for (const QString& id : {u"bladeAtPlayhed"_s, u"BladeAtPlayhead"_s, u"showNothing"_s, QString()}) {
        const auto resolved = registry.resolve(id);
        ASSERT_FALSE(resolved.has_value()) << id.toStdString();
        EXPECT_EQ(resolved.error(), u"Unknown command \u201C"_s + id + u"\u201D."_s);
    }
}

TEST(CommandRegistry, IntentsRunBoundCommandsAndRefuseTheRestWithTheReason)
{
    EditorCommandCenter center;
    int blades = 0;
    ASSERT_TRUE(center.setAction(u"bladeAtPlayhead"_s, [&] { ++blades; }));
    // The AI commands are bound by an editor whose typed-command handler exists, and
    // still refused: the registry declares them unavailable.
    ASSERT_TRUE(center.setAction(u"generateAIDraft"_s, [&] { ADD_FAILURE() << "an unavailable command ran"; }));
    const QString aiReason = u"Typed AI commands are not available yet: the typed AI command router is not built."_s;
    struct Case {
        QString id;
        QString refusal; ///< empty: runs
    };
    const Case cases[] = {
        {u"bladeAtPlayhead"_s, {}},
        {u"bladeAtPlayhed"_s, u"Unknown command \u201CbladeAtPlayhed\u201D."_s},
        {u"generateAIDraft"_s, aiReason},
        {u"matchColor"_s, aiReason},
        {u"setInPoint"_s, u"\u201CsetInPoint\u201D cannot run now."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const auto ran = runCommandIntent(center, c.id);
        EXPECT_EQ(ran.has_value(), c.refusal.isEmpty());
        if (!ran) {
            EXPECT_EQ(ran.error(), c.refusal);
        }
    }
    EXPECT_EQ(blades, 1);
    EXPECT_EQ(editorCommands().unavailableReason(QString::fromLatin1(EditorCommandCenter::kHandleAIQuery)), aiReason);
}

} // namespace
} // namespace oryn
