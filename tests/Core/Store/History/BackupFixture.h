/*
 * Gives backup tests a complete store with its own folders, defaults and clock, and a sample
 * timeline to back up. A test picks a destination, starts a backup through backUp or the store
 * itself, and lets settle run the event loop until the work is done. What the store reports is
 * collected in messages and failures, which grow in step, so the last entry of each describes the
 * same event. Calling reopen stands for an application restart on the same data.
 */
#pragma once

#include "Core/Store/History/ProjectBackupStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QEventLoop>
#include <QTemporaryDir>

#include <memory>

namespace oryn::test {

/// A store over its own defaults and folders, with a fake clock.
struct BackupFixture {
    // Members are built in the order they are declared, and make() uses defaults, local, clock and
    // jobs. The store must stay below them, or it would be constructed from members that don't
    // exist yet.
    std::unique_ptr<QTemporaryDir> dir = makeTempDir();
    QString root = dir->path();
    QString local = root + QStringLiteral("/data/Backups");
    QString packages = root + QStringLiteral("/Projects");
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(root + QStringLiteral("/defaults.json"));
    FakeScheduler clock;
    JobRegistry jobs{1};
    std::unique_ptr<ProjectBackupStore> store = make();
    QStringList messages;
    QList<bool> failures;

    BackupFixture() { listen(); }

    std::unique_ptr<ProjectBackupStore> make()
    {
        return std::make_unique<ProjectBackupStore>(*defaults, local, clock, &jobs);
    }
    void reopen()
    {
        // The new store is constructed before the assignment destroys the old one. Signal
        // connections go with the old store, so listen() has to run again.
        store = make();
        listen();
    }
    void listen()
    {
        // The lambda holds this fixture's address, so a fixture must stay where it was created for
        // as long as its store lives.
        QObject::connect(store.get(), &ProjectBackupStore::message, [this](const QString& text, bool failure) {
            messages << text;
            failures << failure;
        });
    }
    void useLocalFolder()
    {
        BackupConfig config = store->config();
        config.destination = BackupDestination::local;
        // Uncompressed backups keep the plain .timeline.json ending.
        config.compressBackups = false;
        store->setConfig(config);
    }
    BackupProject project(const QString& id = QStringLiteral("P1"), const QString& name = QStringLiteral("Demo")) const
    {
        return {id, name, packages + u'/' + name + QStringLiteral(".oryn")};
    }
    BackupRequest request(const BackupProject& p, std::optional<Timeline> t) const
    {
        BackupRequest r;
        r.project = p;
        r.timeline = std::move(t);
        return r;
    }
    /// Runs the event loop until the store has no backup or restore in flight.
    void settle()
    {
        // Each changed signal ends one inner loop, and the flags are then checked again, since a
        // signal may announce something other than the end of the work. If nothing is running, no
        // loop is entered.
        while (store->isBackingUp() || store->isRestoring()) {
            QEventLoop loop;
            QObject::connect(store.get(), &ProjectBackupStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    void backUp(const BackupProject& p, const Timeline& t)
    {
        store->backup(request(p, t));
        settle();
    }
};

// Lays clips of 30 frames end to end, so the default three cover frames 0 to 90. The connected
// clip hangs on c0, so ask for at least one clip. Different counts give timelines with different
// content.
inline Timeline sample(int clips = 3)
{
    QList<Clip> storyline;
    for (int i = 0; i < clips; ++i)
        storyline.append(clip(QStringLiteral("c%1").arg(i), i * 30, 30));
    Timeline t =
        timeline(QStringLiteral("T1"), storyline, {connected(QStringLiteral("k"), 10, 20, QStringLiteral("c0"))});
    t.markers.append(Marker{.id = QStringLiteral("m"), .frame = 12, .name = QStringLiteral("Beat")});
    return t;
}

} // namespace oryn::test
