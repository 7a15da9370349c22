#include "Core/Store/SyncTools/SynchronizeClipsStore.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace oryn::test {
namespace {

struct LoggedLine {
    QString category;
    QtMsgType type;
    QString text;
};

QList<LoggedLine>& logged()
{
    static QList<LoggedLine> lines;
    return lines;
}

/// Runs `body` and returns what it wrote to the "SyncClips" log.
template <class F>
QList<LoggedLine> syncClipsLog(F&& body)
{
    logged().clear();
    const auto previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& m) {
            if (QLatin1String(context.category) == QLatin1String("SyncClips"))
                logged().append({QString::fromLatin1(context.category), type, m});
        });
    body();
    qInstallMessageHandler(previous);
    return logged();
}

TEST(SynchronizeClipsStore, StartsEmptyWithAudioWaveformAndTheFirstOptionOn)
{
    SynchronizeClipsStore store;
    EXPECT_TRUE(store.clips().isEmpty());
    EXPECT_EQ(store.syncMethod(), ClipSyncMethod::audioWaveform);
    EXPECT_TRUE(store.useFirstClipAsSync());
    EXPECT_FALSE(store.disableAudioComponents());
    EXPECT_FALSE(store.createMulticam());
    EXPECT_FALSE(store.isSyncing());
    EXPECT_FALSE(store.synced());
    EXPECT_EQ(store.syncProgress(), 0);
    EXPECT_TRUE(store.status().isEmpty());
}

TEST(SynchronizeClipsStore, AddedEntriesAreNamedFromTheCurrentCount)
{
    SynchronizeClipsStore store;
    for (int i = 0; i < 3; ++i)
        store.addClip();
    ASSERT_EQ(store.clips().size(), 3);
    QSet<QString> ids;
    for (int i = 0; i < 3; ++i) {
        const SyncClip& c = store.clips().at(i);
        EXPECT_EQ(c.name, QStringLiteral("Clip %1").arg(i + 1));
        EXPECT_EQ(c.type, SyncClipType::video);
        EXPECT_EQ(c.duration, QStringLiteral("\u2014"));
        EXPECT_EQ(c.offsetSec, 0);
        EXPECT_TRUE(c.isEnabled);
        EXPECT_FALSE(c.isMasterAudio);
        EXPECT_EQ(c.id.size(), 36);
        EXPECT_EQ(c.id, c.id.toUpper());
        ids.insert(c.id);
    }
    EXPECT_EQ(ids.size(), 3);
    store.removeClip(store.clips().at(1).id);
    store.addClip();
    ASSERT_EQ(store.clips().size(), 3);
    EXPECT_EQ(store.clips().at(1).name, QStringLiteral("Clip 3"));
    EXPECT_EQ(store.clips().at(2).name, QStringLiteral("Clip 3"));
    EXPECT_NE(store.clips().at(1).id, store.clips().at(2).id);
}

TEST(SynchronizeClipsStore, FewerThanTwoEnabledEntriesOnlySetTheStatus)
{
    struct Case {
        int entries;
        QList<int> disabled;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {}}, Case{3, {0, 2}}}) {
        SynchronizeClipsStore store;
        for (int i = 0; i < c.entries; ++i)
            store.addClip();
        for (int i : c.disabled)
            store.toggleClip(store.clips().at(i).id);
        const QList<SyncClip> before = store.clips();
        const auto log = syncClipsLog([&] { store.synchronize(); });
        EXPECT_EQ(store.status(), QStringLiteral("Need at least 2 enabled clips.")) << c.entries;
        EXPECT_EQ(store.clips(), before);
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST(SynchronizeClipsStore, SynchronizeRecordsTheEnabledEntriesAndLogsThem)
{
    SynchronizeClipsStore store;
    for (int i = 0; i < 3; ++i)
        store.addClip();
    store.toggleClip(store.clips().at(1).id);
    store.setSyncMethod(ClipSyncMethod::manual);
    const QList<SyncClip> before = store.clips();
    QSignalSpy changed(&store, &SynchronizeClipsStore::changed);
    const auto log = syncClipsLog([&] { store.synchronize(); });
    EXPECT_EQ(store.status(),
              QStringLiteral("Sync configuration recorded (Manual, 2 clips) \u2014 waveform/TC matching pending."));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.at(0).type, QtInfoMsg);
    EXPECT_EQ(log.at(0).text, QStringLiteral("Recorded: Manual clips: Clip 1, Clip 3"));
    EXPECT_FALSE(store.isSyncing());
    EXPECT_FALSE(store.synced());
    EXPECT_EQ(store.syncProgress(), 0);
    EXPECT_EQ(store.clips(), before);
    EXPECT_GE(changed.count(), 1);
}

TEST(SynchronizeClipsStore, OptionsDoNotChangeTheRecordedConfiguration)
{
    const auto run = [](bool flipOptions) {
        SynchronizeClipsStore store;
        store.addClip();
        store.addClip();
        if (flipOptions) {
            store.setUseFirstClipAsSync(false);
            store.setDisableAudioComponents(true);
            store.setCreateMulticam(true);
        }
        const auto log = syncClipsLog([&] { store.synchronize(); });
        return std::pair(store.status(), log.isEmpty() ? QString() : log.at(0).text);
    };
    EXPECT_EQ(run(false), run(true));
    EXPECT_EQ(
        run(false).first,
        QStringLiteral("Sync configuration recorded (Audio Waveform, 2 clips) \u2014 waveform/TC matching pending."));
}

TEST(SynchronizeClipsStore, ToggleAndMasterAudioActOnTheGivenIdOnly)
{
    SynchronizeClipsStore store;
    store.addClip();
    store.addClip();
    const QString a = store.clips().at(0).id;
    const QString b = store.clips().at(1).id;
    const QList<SyncClip> start = store.clips();

    QSignalSpy changed(&store, &SynchronizeClipsStore::changed);
    store.toggleClip(QStringLiteral("no-such-id"));
    EXPECT_EQ(changed.count(), 0);
    store.toggleClip(a);
    EXPECT_FALSE(store.clips().at(0).isEnabled);
    EXPECT_TRUE(store.clips().at(1).isEnabled);
    store.toggleClip(a);
    EXPECT_EQ(store.clips(), start);

    store.toggleClip(b); // a disabled video entry can still be master
    store.setMasterAudio(a);
    store.setMasterAudio(b);
    EXPECT_FALSE(store.clips().at(0).isMasterAudio);
    EXPECT_TRUE(store.clips().at(1).isMasterAudio);
    store.setMasterAudio(QStringLiteral("no-such-id"));
    EXPECT_FALSE(store.clips().at(0).isMasterAudio);
    EXPECT_FALSE(store.clips().at(1).isMasterAudio);
}

TEST(SynchronizeClipsStore, SyncClipJsonNeedsEveryKeyAndAKnownType)
{
    SyncClip clip{.id = QStringLiteral("ID-1"),
                  .name = QStringLiteral("Cam A"),
                  .type = SyncClipType::audio,
                  .duration = QStringLiteral("0:12"),
                  .offsetSec = 1.5,
                  .isEnabled = false,
                  .isMasterAudio = true};
    const Json json = toJson(clip);
    EXPECT_EQ(QByteArray::fromStdString(json.dump()),
              QByteArray(R"({"id":"ID-1","name":"Cam A","type":"audio","duration":"0:12","offsetSec":1.5,)"
                         R"("isEnabled":false,"isMasterAudio":true})"));
    SyncClip back;
    ASSERT_TRUE(fromJson(json, back));
    EXPECT_EQ(back, clip);

    struct Case {
        const char* what;
        Json json;
    };
    Json noOffset = json;
    noOffset.erase("offsetSec");
    Json upperType = json;
    upperType["type"] = "Video";
    Json textFlag = json;
    textFlag["isEnabled"] = "true";
    for (const Case& c : {Case{"missing offsetSec", noOffset}, Case{"type Video", upperType},
                          Case{"flag as text", textFlag}, Case{"not an object", Json::array()}}) {
        SyncClip out;
        EXPECT_FALSE(fromJson(c.json, out)) << c.what;
    }
}

} // namespace
} // namespace oryn::test
