// A window open read-only writes no byte in or beside its package, whichever path
// it was opened by (a link to the package, a link to the folder above, "..", a
// relative path, a bind mount): opened as the application opens a package (the
// catalog registers it, then the window opens it), every menu-bar item chosen, an
// edit saved and saved automatically, closed; every file and folder below the test
// folder keeps its bytes and times. The writer's next save still succeeds: nothing
// the read-only window did touched the document it holds.
// It runs with a GUI application (offscreen), so that titles draw their text.

#include "App/Editor/ReadOnlyFixture.h"
#include "App/Editor/Wiring/EditorCommandWiring.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/EditorCommandCenter.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuModel.h"
#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDirIterator>
#include <QProcess>

#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace oryn;
using namespace oryn::test;

namespace {

/// What a file or folder is on disk: its bytes (files) and its times.
struct OnDisk {
    QByteArray bytes;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const OnDisk&) const = default;
};

qint64 nanoseconds(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

class ReadOnlyWritesNothing : public ReadOnlyTest {
protected:
    QString shelf() const { return m_dir->path() + QStringLiteral("/shelf"); }

    /// The application's own files, which any window stamps whether it writes its
    /// project or not: the project library (the last time each was opened) and the
    /// folders of media caches shared by every project.
    static bool isApplicationWide(const QString& relative)
    {
        return relative.endsWith(u"/ProjectLibrary.json") || relative.contains(u"/Proxies");
    }

    /// Everything below the test folder but the application's own settings and
    /// catalog (which every open stamps, writer or not), looked at without following links.
    QMap<QString, OnDisk> everything() const
    {
        QMap<QString, OnDisk> found;
        const QDir root(m_dir->path());
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        QStringList paths{root.path()};
        // The folder that holds the project library changes with it.
        const auto support = StandardLocations::applicationSupport();
        const QString applicationFolder = support ? root.relativeFilePath(*support) : QString();
        while (it.hasNext())
            paths << it.next();
        for (const QString& path : std::as_const(paths)) {
            const QString relative = root.relativeFilePath(path);
            if (relative == u"." || relative.startsWith(u"defaults.ini") || isApplicationWide(relative)
                || relative == applicationFolder)
                continue;
            struct stat info { };
            if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
                continue;
            OnDisk entry;
            entry.modifiedNs = nanoseconds(info.st_mtim);
            entry.changedNs = nanoseconds(info.st_ctim);
            if (S_ISREG(info.st_mode)) {
                QFile file(path);
                entry.bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
            }
            found.insert(relative, entry);
        }
        return found;
    }

    static void expectSame(const QMap<QString, OnDisk>& before, const QMap<QString, OnDisk>& after)
    {
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (!before.contains(it.key()))
                ADD_FAILURE() << "made: " << it.key().toStdString();
            else if (before.value(it.key()).bytes != it.value().bytes)
                ADD_FAILURE() << "written: " << it.key().toStdString();
            else if (before.value(it.key()) != it.value())
                ADD_FAILURE() << "touched (its times changed): " << it.key().toStdString();
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!after.contains(it.key()))
                ADD_FAILURE() << "removed: " << it.key().toStdString();
    }

    /// Chooses every menu-bar item this window carries out, as the window routes it.
    int chooseEveryMenuItem(EditorSession& session)
    {
        EditorHandlers handlers(session, nullptr, [](const QString&) {});
        EditorCommandCenter commands;
        EditorWiringContext context;
        handlers.configure(context);
        context.panelAvailable = [](const QString&) { return true; };
        wireEditorCommands(session, commands, context);
        int chosen = 0;
        const std::function<void(const QList<MenuEntry>&)> walk = [&](const QList<MenuEntry>& entries) {
            for (const MenuEntry& e : entries) {
                if (e.kind == MenuEntry::Kind::submenu) {
                    walk(e.children);
                    continue;
                }
                if (e.kind != MenuEntry::Kind::item || e.item.appAction != MenuAppAction::none
                    || !isMenuItemSlotBound(e.item, commands))
                    continue;
                SCOPED_TRACE(e.item.title.toStdString());
                if (e.item.textArgument)
                    commands.callHandleAIQuery(*e.item.textArgument);
                else if (e.item.presetArgument)
                    commands.callSetClipAppearance(*e.item.presetArgument);
                else
                    commands.call(e.item.slot);
                ++chosen;
                settle();
                m_clock.advance(EditorSession::kAutoSaveDelayMs);
                settle();
            }
        };
        for (const Menu& menu : menuBarModel())
            walk(menu.entries);
        unwireEditorCommands(commands, context);
        return chosen;
    }
};

} // namespace

TEST_F(ReadOnlyWritesNothing, ByEveryPathAReadOnlyWindowLeavesEveryByteAndTimeAsItWas)
{
    ASSERT_TRUE(QDir().mkpath(shelf()));
    m_package = shelf() + QStringLiteral("/Film.orynproj");
    ASSERT_TRUE(QDir().mkpath(m_package));
    writePackage(filmProject());
    // The application knows the package by its own path, as the writer opened it.
    ASSERT_TRUE(ProjectCatalogStore::registerProjectPackage(m_package, {QStringLiteral("local")}));

    struct Case {
        const char* what;
        /// The path the read-only window is opened by; empty when this machine cannot make it.
        std::function<QString()> reach;
        std::function<void()> undo = [] {};
    };
    const QString bound = m_dir->path() + QStringLiteral("/bound");
    const QString workingFolder = QDir::currentPath();
    QList<Case> cases{
        {"a link to the package",
         [this]() -> QString {
             const QString link = shelf() + QStringLiteral("/Film link.orynproj");
             EXPECT_TRUE(QFile::link(m_package, link));
             return link;
         }},
        {"a link to the folder above it",
         [this]() -> QString {
             const QString link = m_dir->path() + QStringLiteral("/shelf link");
             EXPECT_TRUE(QFile::link(shelf(), link));
             return link + QStringLiteral("/Film.orynproj");
         }},
        {"a path with . and .. in it",
         [this]() -> QString { return shelf() + QStringLiteral("/./../shelf/Film.orynproj/"); }},
        {"a relative path",
         [this]() -> QString {
             EXPECT_TRUE(QDir::setCurrent(shelf()));
             return QStringLiteral("Film.orynproj");
         },
         [workingFolder] { QDir::setCurrent(workingFolder); }},
        {"a bind mount",
         [this, bound]() -> QString {
             QDir().mkpath(bound);
             const bool mounted = ::mount(QFile::encodeName(shelf()).constData(), QFile::encodeName(bound).constData(),
                                          nullptr, MS_BIND, nullptr)
                 == 0;
             return mounted ? bound + QStringLiteral("/Film.orynproj") : QString();
         },
         [bound] { ::umount2(QFile::encodeName(bound).constData(), MNT_DETACH); }},
    };

    EditorSession writer(sessionOptions(m_package), services());
    writer.open();
    writer.waitForBackgroundWork();
    ASSERT_FALSE(writer.readOnlyReason());
    // The writer's own follow-ups after its open are done before anything is compared.
    const auto settleWriter = [&] {
        m_clock.advance(10 * EditorSession::kSuggestionDelayMs);
        writer.waitForBackgroundWork();
        settle();
    };
    settleWriter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString reached = c.reach();
        if (reached.isEmpty()) {
            std::printf("%s: cannot be made on this machine\n", c.what);
            continue;
        }
        settle();
        const auto before = everything();
        {
            // Opened as the application opens a package it is given by path.
            const auto registered = ProjectCatalogStore::registerProjectPackage(reached, {QStringLiteral("external")});
            ASSERT_TRUE(registered) << registered.error().message().toStdString();
            EditorSession& reader = openSession(reached);
            ASSERT_TRUE(reader.store().project());
            ASSERT_TRUE(reader.readOnlyReason()) << "two writers";
            const int chosen = chooseEveryMenuItem(reader);
            EXPECT_GT(chosen, 0);
            std::printf("%s: %d menu items chosen\n", c.what, chosen);
            edit(QStringLiteral("read-only edit"));
            EXPECT_FALSE(reader.saveProject());
            m_clock.advance(EditorSession::kAutoSaveDelayMs);
            reader.discardChangesAtClose();
            reader.close();
            m_session.reset();
            settle();
        }
        expectSame(before, everything());
        c.undo();

        // The writer's document is the one it read: its save goes through.
        EditorStore& store = writer.store();
        const Timeline was = *store.currentTimeline();
        Timeline now = was;
        now.primaryStoryline.first().name = QStringLiteral("writer after ") + QString::fromUtf8(c.what);
        store.execute(snapshot(QStringLiteral("Rename"), was, now));
        ASSERT_TRUE(writer.saveProject());
        writer.waitForBackgroundWork();
        ASSERT_TRUE(writer.workspaceStatus());
        EXPECT_EQ(writer.workspaceStatus()->message, QStringLiteral("Project saved."));
        settleWriter();
    }
    writer.close();
    settle();
}
