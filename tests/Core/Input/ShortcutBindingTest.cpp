/*
 * Tests how stored shortcut overrides change what a key press runs. The ShortcutStore holds the
 * overrides, the ShortcutRouter maps combinations to handlers, and the ShortcutBinder made by each
 * test applies the first to the second. Handlers only append to m_ran, so a test sets a key,
 * triggers a combination and reads which command ran. Restart tests build a second UserDefaults
 * and ShortcutStore from the same file but keep the router.
 */
#include "Core/Input/ShortcutBinder.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Input/ShortcutStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Override strings use glyphs for the same combinations: ⌘ is ControlModifier and ⌥ is
// AltModifier, so "⌥B" is kAltB.
constexpr KeyCombo kCtrlB{Qt::ControlModifier, Qt::Key_B};
constexpr KeyCombo kAltB{Qt::AltModifier, Qt::Key_B};
constexpr KeyCombo kCtrlT{Qt::ControlModifier, Qt::Key_T};

// The router's handlers and the binder's callbacks capture the fixture. Binders are locals of the
// tests, so they are gone before the router and store they were given.
class ShortcutBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = test::makeTempDir();
        m_path = m_dir->path() + QStringLiteral("/defaults.ini");
        m_defaults = std::make_unique<UserDefaults>(m_path);
        m_store = std::make_unique<ShortcutStore>(*m_defaults);
        // The blade key as the menu item and the hidden button install it, and a
        // second command on its own key.
        addBinding(QStringLiteral("Clip/Blade"), kCtrlB, 1, QStringLiteral("bladeAtPlayhead"));
        addBinding(QStringLiteral("Hidden/timelineControl/Blade at Playhead"), kCtrlB, 1000,
                   QStringLiteral("bladeAtPlayhead"));
        addBinding(QStringLiteral("Clip/Add Cross Dissolve"), kCtrlT, 1, QStringLiteral("addCrossDissolve"));
    }
    // A failed ASSERT leaves only this helper, not the calling test, and it needs the void return
    // type. The handler records the command rather than the binding id, so both blade bindings
    // leave the same entry.
    void addBinding(const QString& id, KeyCombo combo, int precedence, const QString& command)
    {
        ASSERT_TRUE(m_router.add({id, combo, precedence, {}, [this, command] { m_ran.append(command); }, command}));
    }
    // Takes the store as a parameter so that the restart tests can pass one reread from disk.
    std::unique_ptr<ShortcutBinder> makeBinder(ShortcutStore& store)
    {
        ShortcutBinder::SlotAccess access;
        access.isSlot = [](const QString& id) {
            return id == u"bladeAtPlayhead" || id == u"addCrossDissolve" || id == u"breakApartStoryline";
        };
        access.isBound = [](const QString&) { return true; };
        // The "slot:" prefix tells a direct slot call from a run through a router binding's
        // handler.
        access.call = [this](const QString& id) { m_ran.append(QStringLiteral("slot:") + id); };
        return std::make_unique<ShortcutBinder>(store, m_router, access);
    }
    // Empties the record as it returns it, so each check sees only what ran since the previous
    // call.
    QStringList takeRan()
    {
        QStringList ran = m_ran;
        m_ran.clear();
        return ran;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ShortcutStore> m_store;
    ShortcutRouter m_router;
    QStringList m_ran;
};

TEST_F(ShortcutBinding, AnOverrideMovesTheCommandToItsNewKey)
{
    auto binder = makeBinder(*m_store);
    EXPECT_EQ(binder->liveKey(QStringLiteral("bladeAtPlayhead")), kCtrlB);
    m_store->set(QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌥B"));
    EXPECT_TRUE(m_router.trigger(kAltB));
    // Exactly one entry is expected although two bindings carry this command: one press runs it
    // once.
    EXPECT_EQ(takeRan(), QStringList{QStringLiteral("bladeAtPlayhead")});
    EXPECT_FALSE(m_router.trigger(kCtrlB)) << "the old key no longer runs it";
    EXPECT_TRUE(takeRan().isEmpty());
    EXPECT_EQ(binder->liveKey(QStringLiteral("bladeAtPlayhead")), kAltB);

    m_store->reset(QStringLiteral("bladeAtPlayhead"));
    EXPECT_FALSE(m_router.trigger(kAltB));
    EXPECT_TRUE(m_router.trigger(kCtrlB));
    EXPECT_EQ(takeRan(), QStringList{QStringLiteral("bladeAtPlayhead")});
}

TEST_F(ShortcutBinding, OverridesBindAgainAfterReloadingTheSettingsFile)
{
    {
        // The inner scope ends this binder before the next one is made on the same router.
        auto binder = makeBinder(*m_store);
        m_store->set(QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌥B"));
    }
    UserDefaults reread(m_path);
    ShortcutStore store(reread);
    // Nothing is set after this point, so the stored override has to take effect without a new
    // change to the store.
    auto binder = makeBinder(store);
    EXPECT_TRUE(m_router.trigger(kAltB));
    EXPECT_FALSE(m_router.trigger(kCtrlB));
    EXPECT_EQ(takeRan(), QStringList{QStringLiteral("bladeAtPlayhead")});
}

TEST_F(ShortcutBinding, TheLaterOfTwoClashingKeysStillWinsAfterARestart)
{
    {
        auto binder = makeBinder(*m_store);
        m_store->set(QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌥B"));
        // Cross dissolve is assigned last and must win again after the reload, so the order of
        // assignment has to survive in the file along with the keys.
        m_store->set(QStringLiteral("addCrossDissolve"), QStringLiteral("⌥B"));
    }
    UserDefaults reread(m_path);
    ShortcutStore store(reread);
    auto binder = makeBinder(store);
    EXPECT_TRUE(m_router.trigger(kAltB));
    EXPECT_EQ(takeRan(), QStringList{QStringLiteral("addCrossDissolve")});
    EXPECT_EQ(binder->shadowedBy(QStringLiteral("bladeAtPlayhead")), u"addCrossDissolve");
}

TEST_F(ShortcutBinding, TheLastAssignmentTakesAClashedKeyAndTheOtherRowIsMarked)
{
    auto binder = makeBinder(*m_store);
    m_store->set(QStringLiteral("addCrossDissolve"), QStringLiteral("⌥B"));
    m_store->set(QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌥B"));
    EXPECT_TRUE(m_router.trigger(kAltB));
    EXPECT_EQ(takeRan(), QStringList{QStringLiteral("bladeAtPlayhead")});
    // The row that lost the key names the command that took it, while the winner's own answer is
    // an empty string.
    EXPECT_EQ(binder->shadowedBy(QStringLiteral("addCrossDissolve")), u"bladeAtPlayhead");
    EXPECT_EQ(binder->shadowedBy(QStringLiteral("bladeAtPlayhead")), QString());
    // Assigning the first again gives it the key back.
    m_store->set(QStringLiteral("addCrossDissolve"), QStringLiteral("⌥⌘B"));
    // Going through ⌥⌘B first makes this a real change of key, and so the latest assignment of ⌥B.
    m_store->set(QStringLiteral("addCrossDissolve"), QStringLiteral("⌥B"));
    EXPECT_TRUE(m_router.trigger(kAltB));
    EXPECT_EQ(takeRan(), QStringList{QStringLiteral("addCrossDissolve")});
    // Ctrl+T, which cross dissolve left, now runs nothing.
    EXPECT_FALSE(m_router.trigger(kCtrlT));
}

TEST_F(ShortcutBinding, SlotOnlyCommandsGetABindingAndOthersAreNotBindable)
{
    auto binder = makeBinder(*m_store);
    EXPECT_TRUE(binder->isBindable(QStringLiteral("breakApartStoryline")));
    EXPECT_FALSE(binder->isBindable(QStringLiteral("toggleTodoMarker")));
    // This command is a slot with no router binding, so it is bindable but has no live key until
    // an override gives it F7.
    EXPECT_EQ(binder->liveKey(QStringLiteral("breakApartStoryline")), std::nullopt);
    m_store->set(QStringLiteral("breakApartStoryline"), QStringLiteral("F7"));
    m_store->set(QStringLiteral("toggleTodoMarker"), QStringLiteral("F8"));
    EXPECT_TRUE(m_router.trigger(KeyCombo{Qt::NoModifier, Qt::Key_F7}));
    EXPECT_EQ(takeRan(), QStringList{QStringLiteral("slot:breakApartStoryline")});
    EXPECT_FALSE(m_router.trigger(KeyCombo{Qt::NoModifier, Qt::Key_F8}));
    // toggleTodoMarker is neither a slot nor bound in the router. Its override is kept and listed
    // here, but F8 runs nothing.
    EXPECT_EQ(binder->unboundOverrides(), QStringList{QStringLiteral("toggleTodoMarker")});
    // An empty override takes the command's key away.
    m_store->set(QStringLiteral("bladeAtPlayhead"), QString());
    EXPECT_FALSE(m_router.trigger(kCtrlB));
    EXPECT_EQ(binder->liveKey(QStringLiteral("bladeAtPlayhead")), std::nullopt);
}

TEST_F(ShortcutBinding, BindingsRegisteredLaterFollowTheirOverride)
{
    // The override is stored before the binder exists and before any binding carries the command,
    // so F8 has nothing to run at first.
    m_store->set(QStringLiteral("toggleTodoMarker"), QStringLiteral("F8"));
    auto binder = makeBinder(*m_store);
    EXPECT_FALSE(m_router.trigger(KeyCombo{Qt::NoModifier, Qt::Key_F8}));
    // A hidden button of the command arrives with the editor.
    addBinding(QStringLiteral("Hidden/markers/Toggle To-Do"), KeyCombo{Qt::NoModifier, Qt::Key_T}, 1000,
               QStringLiteral("toggleTodoMarker"));
    // Lets queued events run before the checks, so the binder may pick up the new binding from the
    // event loop rather than inside add().
    QCoreApplication::processEvents();
    EXPECT_TRUE(binder->unboundOverrides().isEmpty());
    EXPECT_TRUE(m_router.trigger(KeyCombo{Qt::NoModifier, Qt::Key_F8}));
    // The binding was added on T, but the waiting override moves it to F8 and leaves T without a
    // command.
    EXPECT_FALSE(m_router.trigger(KeyCombo{Qt::NoModifier, Qt::Key_T}));
    EXPECT_EQ(takeRan(), QStringList{QStringLiteral("toggleTodoMarker")});
}

} // namespace
} // namespace oryn
