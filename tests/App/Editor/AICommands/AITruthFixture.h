#pragma once

#include "AI/Agent/OrynNLParser.h"
#include "App/Editor/AICommands/AIFreeTextTask.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/RecordedCommand.h"
#include "InHouseWorkflowFixture.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace oryn::test {

/// A small real project on a session: four two-second clips of generated picture
/// and tone ("Intro", "Beach", "Interview", "Outro", ids c1…c4) and an eight-second
/// music bed (m1) under them, at 30 fps. The language-model service is a loopback
/// server whose chat replies each test scripts; the learning thresholds and creator
/// styles are this test's own.
class AITruthTest : public InHouseWorkflowTest {
protected:
    LearningModuleStore learning{&defaults};
    LocalCreatorStyleLibrary styles{&defaults};
    LoopbackHttpServer server;
    HttpClient http;
    OrynNLParser parser{&http, &scheduler};
    QByteArray previousAddress = qgetenv(OrynNLParser::kEnvironmentVariable);
    bool hadAddress = qEnvironmentVariableIsSet(OrynNLParser::kEnvironmentVariable);

    AITruthTest()
    {
        LearningModuleStore::setShared(&learning);
        LocalCreatorStyleLibrary::setShared(&styles);
        EXPECT_TRUE(server.listen());
        qputenv(OrynNLParser::kEnvironmentVariable, server.url(QString()).toString().toUtf8());
        server.route("GET", "/health", LoopbackResponse{.status = 204});
        router.freeTextTask().setParser(&parser);
    }
    ~AITruthTest() override
    {
        if (hadAddress)
            qputenv(OrynNLParser::kEnvironmentVariable, previousAddress);
        else
            qunsetenv(OrynNLParser::kEnvironmentVariable);
        LocalCreatorStyleLibrary::setShared(nullptr);
        LearningModuleStore::setShared(nullptr);
    }

    void openProject()
    {
        const char* names[] = {"Intro", "Beach", "Interview", "Outro"};
        const char* colours[] = {"red", "blue", "green", "yellow"};
        QList<Clip> storyline;
        QList<MediaAsset> assets;
        for (int i = 0; i < 4; ++i) {
            Clip c = clip(QStringLiteral("c%1").arg(i + 1), 60 * i, 60);
            c.name = QString::fromLatin1(names[i]);
            storyline << c;
            MediaAsset asset;
            asset.id = *c.assetId;
            asset.name = c.name;
            asset.filePath = fixtures.colourToneMp4(QString::fromLatin1(colours[i]), 220 * (i + 1), 2);
            asset.durationFrames = 60;
            asset.hasAudio = true;
            asset.audioChannels = 2;
            assets << asset;
        }
        Clip music = clip(QStringLiteral("m1"), 0, 240, NLEClipType::audio);
        music.name = QStringLiteral("Music Bed");
        music.editDetails().semanticRole = QStringLiteral("music");
        MediaAsset bed;
        bed.id = *music.assetId;
        bed.name = music.name;
        bed.type = NLEMediaAssetType::audio;
        bed.filePath = fixtures.sineWav(8 * 48000);
        bed.durationFrames = 240;
        bed.hasAudio = true;
        assets << bed;
        open(storyline, {music});
        Project project = *store().project();
        project.mediaAssets = assets;
        Timeline& timeline = project.timelines[0];
        timeline.durationFrames = 240;
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
        store().setSelectedClipIDs({});
    }

    /// Every chat reply is `content` as the message's text.
    void reply(const QByteArray& content)
    {
        const nlohmann::json body = {
            {"choices", {{{"message", {{"role", "assistant"}, {"content", content.toStdString()}}}}}}};
        server.route("POST", "/v1/chat/completions",
                     LoopbackResponse::json(200, QByteArray::fromStdString(body.dump())));
    }
    qsizetype chats() const
    {
        qsizetype n = 0;
        for (const LoopbackRequest& r : server.requests())
            n += r.path == "/v1/chat/completions";
        return n;
    }

    /// Sends `text` through the router and waits for the toast it ends in.
    AIEditResult toastOf(const QString& text)
    {
        // A toast equal to the last one would change nothing: start from none.
        store().analysis().setLastAIResult(std::nullopt);
        QSignalSpy shown(&store().analysis(), &AnalysisResults::lastAIResultChanged);
        router.handleAICommand(text);
        EXPECT_TRUE(waitForCount(shown, 1)) << text.toStdString();
        return store().analysis().lastAIResult().value_or(AIEditResult{});
    }
    /// Sends `text` to the in-house workflow and waits for the banner it ends in.
    QString bannerOf(const QString& text)
    {
        QSignalSpy shown(&session->statusBanner(), &WorkspaceStatusBanner::statusChanged);
        EXPECT_TRUE(send(text)) << text.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty() && !status().isEmpty(); }, kWaitMs))
            << text.toStdString();
        return status();
    }

    Clip storyClip(int index) { return timeline().primaryStoryline.at(index); }
};

} // namespace oryn::test
