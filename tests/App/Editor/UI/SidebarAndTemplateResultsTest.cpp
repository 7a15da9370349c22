// Every insertable sidebar item (Titles, Generators, Transitions) and every
// template tile of the media browser, chosen on a timeline of generated pictures,
// gives the result its catalogue row declares, measured on the export: a
// generator item draws that generator node (drawn directly, beside the export);
// an effect item draws what the effect gives on the clip below; a transition item
// draws that transition on the nearest cut, exactly as that transition set by
// hand; a title draws its text; a placeholder leaves picture and sound as they
// were and says it is one; a refusal changes nothing and gives its reason. The
// cases come from the catalogues, so a new item is measured by its declaration.
// It runs with a GUI application (offscreen), so that titles draw their text.

#include "App/Editor/BrowserTemplateHandlers.h"
#include "App/Editor/DeclaredClips.h"
#include "App/Editor/GeneratorInsertions.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Core/Store/TimelineViewState.h"
#include "Media/Browser/BrowserTemplateCatalog.h"
#include "Media/Browser/SidebarCatalog.h"
#include "../SessionHandlerFixture.h"
#include "support/ExportedOutputs.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <iostream>
#include <map>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using Kind = DeclaredResult::Kind;

constexpr QSize kSize(160, 90);
/// Film grain is noise seeded by the clip that carries it: the grain of an
/// adjustment clip is held to the grain of the same effect on the clip below by
/// its statistics (mean and spread of what it adds, in levels of luma).
constexpr double kGrainMeanLevels = 1.0;
constexpr double kGrainSpreadShare = 0.2;

/// What one choice did.
struct Pick {
    QString said;
    WorkspaceActionTone tone = WorkspaceActionTone::info;
    qsizetype steps = 0;
    Timeline before, after;
    test::ExportedOutputs pictureBefore, pictureAfter;
    bool undoRestores = false; ///< undoing the step gives the timeline back
};

class SidebarAndTemplateResults : public test::SessionHandlerTest {
protected:
    GeneratorInsertions insertions{*session};
    BrowserTemplateHandlers templates{*session};
    QString m_movie;

    /// Frames looked at: before the playhead, inside what a pick adds, and the cut.
    static constexpr qint64 kBefore = 20, kInside = 90, kCut = 60;
    static constexpr qint64 kFrames[] = {kBefore, kCut, kInside};

    void SetUp() override
    {
        SessionHandlerTest::SetUp();
        test::MediaFixtures media(test::fixtureCacheDir());
        m_movie = media.make(u"sidebar_template_results.mp4"_s, [](const QString& out) {
            return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x90:r=30", "-t", "12", "-c:v", "libx264",
                                          "-preset", "veryfast", "-g", "1", "-pix_fmt", "yuv420p", out});
        });
        ASSERT_FALSE(m_movie.isEmpty());
    }

    static Clip movieClip(const QString& id, qint64 start, qint64 length, qint64 sourceIn)
    {
        Clip c;
        c.id = id;
        c.name = id;
        c.type = NLEClipType::video;
        c.assetId = u"movie"_s;
        c.timelineStartFrame = start;
        c.durationFrames = length;
        c.sourceInFrame = sourceIn;
        c.sourceOutFrame = sourceIn + length;
        return c;
    }

    /// Two stretches of a moving test picture with handles, cut at 60, at 30 fps.
    static Timeline baseTimeline()
    {
        Timeline t;
        t.id = u"t1"_s;
        t.frameRate = 30;
        t.primaryStoryline = {movieClip(u"a"_s, 0, 60, 0), movieClip(u"b"_s, 60, 240, 90)};
        return t;
    }

    void open(const Timeline& t)
    {
        MediaAsset movie;
        movie.id = u"movie"_s;
        movie.name = movie.id;
        movie.filePath = m_movie;
        movie.type = NLEMediaAssetType::video;
        movie.frameRate = 30;
        movie.durationFrames = 360;
        movie.width = 160;
        movie.height = 90;
        Project project;
        project.id = u"p1"_s;
        project.mediaAssets = {movie};
        project.timelines = {t};
        store().setProject(project);
        store().setSelectedTimelineID(t.id);
        store().viewState().setEditMode(TimelineEditMode::position);
        store().seek(kCut);
    }

    test::ExportedOutputs exported() const { return test::exportedOutputs(session->store(), kFrames, kSize, 120); }

    test::ExportedOutputs exportedOf(const Timeline& t)
    {
        open(t);
        return exported();
    }

    Pick pick(const std::function<void()>& choose)
    {
        open(baseTimeline());
        Pick p;
        p.before = *store().currentTimeline();
        p.pictureBefore = exported();
        const qsizetype stepsBefore = store().undoStack().size();
        choose();
        p.steps = store().undoStack().size() - stepsBefore;
        p.after = *store().currentTimeline();
        p.pictureAfter = exported();
        if (session->workspaceStatus()) {
            p.said = session->workspaceStatus()->message;
            p.tone = session->workspaceStatus()->tone;
        }
        if (p.steps == 1) {
            store().undo();
            p.undoRestores = *store().currentTimeline() == p.before;
        }
        return p;
    }

    /// The clip the pick added (the one id the timeline did not have).
    static std::optional<Clip> added(const Pick& p)
    {
        QSet<QString> old;
        for (const ClipList* l : {&p.before.primaryStoryline, &p.before.connectedClips})
            for (const Clip& c : *l)
                old.insert(c.id);
        for (const ClipList* l : {&p.after.primaryStoryline, &p.after.connectedClips})
            for (const Clip& c : *l)
                if (!old.contains(c.id))
                    return c;
        return std::nullopt;
    }

    /// The generator node `node` drawn directly for `clip` at timeline frame `frame`.
    QImage drawnDirectly(const QString& node, const Clip& clip, qint64 frame) const
    {
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const EffectNode* drawn = registry.find(node, EffectNode::Role::generator);
        if (!drawn || !drawn->kernel)
            return {};
        const auto request = StoreExportRequest::make(session->store());
        NodeContext c;
        c.frameSize = kSize;
        c.projectSize = QSizeF(request->pictures->projectSize);
        c.clipFrame = frame - clip.timelineStartFrame;
        c.clipID = clip.id;
        c.clipDurationFrames = clip.durationFrames;
        c.frameRate = request->pictures->frameRate;
        Effect settings;
        for (const Effect& e : clip.details().effects)
            if (registry.find(e.type, EffectNode::Role::generator) == drawn)
                settings = e;
        return drawn->kernel({}, registry.sample(settings, c.clipFrame), c);
    }

    /// Mean and spread of what `picture` adds to `base`, in levels of luma.
    static std::pair<double, double> grainOf(const QImage& picture, const QImage& base)
    {
        double sum = 0, squares = 0;
        qint64 n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const double d = qGray(picture.pixel(x, y)) - qGray(base.pixel(x, y));
                sum += d;
                squares += d * d;
                ++n;
            }
        const double mean = n ? sum / double(n) : 0;
        return {mean, std::sqrt(std::max(0.0, (n ? squares / double(n) : 0) - mean * mean))};
    }

    /// Holds the pick to what `declared` says it gives.
    void expectDeclared(const QString& name, const DeclaredResult& declared, const Pick& p)
    {
        const std::string said = p.said.toStdString();
        if (declared.kind == Kind::refused) {
            EXPECT_FALSE(declared.reason.isEmpty());
            EXPECT_EQ(p.said, declared.reason);
            EXPECT_EQ(p.tone, WorkspaceActionTone::blocked);
            EXPECT_EQ(p.steps, 0);
            EXPECT_EQ(p.after, p.before) << "refused, yet the timeline changed";
            return;
        }
        ASSERT_EQ(p.steps, 1) << said;
        EXPECT_TRUE(p.undoRestores) << "undo does not give the timeline back";
        EXPECT_FALSE(p.said.startsWith(u"Added "_s) && declared.kind == Kind::placeholder) << said;
        // What lies before the playhead is never touched.
        EXPECT_EQ(test::changedPixels(p.pictureAfter.pictures.value(0), p.pictureBefore.pictures.value(0)), 0)
            << "the pick changed the picture before the span it adds";
        switch (declared.kind) {
        case Kind::placeholder: {
            const QString differs = test::outputsDiffer(p.pictureBefore, p.pictureAfter);
            EXPECT_TRUE(differs.isEmpty()) << "a placeholder draws and plays nothing: " << differs.toStdString();
            const std::optional<Clip> clip = added(p);
            ASSERT_TRUE(clip);
            EXPECT_TRUE(clip->name.contains(u"placeholder"_s, Qt::CaseInsensitive)) << clip->name.toStdString();
            EXPECT_TRUE(clip->details().effects.isEmpty());
            EXPECT_EQ(p.said, DeclaredClips::placeholderStatus(name));
            EXPECT_FALSE(p.said.contains(u"inserted"_s));
            return;
        }
        case Kind::generator: {
            const std::optional<Clip> clip = added(p);
            ASSERT_TRUE(clip);
            const QImage direct = drawnDirectly(declared.node, *clip, kInside);
            ASSERT_FALSE(direct.isNull()) << "no generator node draws " << declared.node.toStdString();
            EXPECT_EQ(test::changedPixels(p.pictureAfter.pictures.value(2), direct), 0)
                << "the export does not draw " << declared.node.toStdString();
            return;
        }
        case Kind::effect: {
            // The same effect, at the tile's values, set on the clip below by hand.
            const std::optional<Clip> clip = added(p);
            ASSERT_TRUE(clip);
            ASSERT_EQ(clip->details().effects.size(), 1);
            EXPECT_EQ(clip->details().effects.first().type.name(), declared.node);
            Timeline byHand = p.before;
            for (Clip& c : byHand.primaryStoryline)
                if (c.id == u"b"_s)
                    c.editDetails().effects.append(clip->details().effects.first());
            const test::ExportedOutputs expected = exportedOf(byHand);
            const QImage& got = p.pictureAfter.pictures.value(2);
            const QImage& want = expected.pictures.value(2);
            if (declared.node == EffectTypeName::filmGrain.name()) {
                const auto [gotMean, gotSpread] = grainOf(got, p.pictureBefore.pictures.value(2));
                const auto [wantMean, wantSpread] = grainOf(want, p.pictureBefore.pictures.value(2));
                EXPECT_GT(wantSpread, 1.0) << "the grain set by hand adds no grain";
                EXPECT_NEAR(gotMean, wantMean, kGrainMeanLevels);
                EXPECT_NEAR(gotSpread, wantSpread, kGrainSpreadShare * wantSpread);
            } else {
                EXPECT_EQ(test::changedPixels(got, want), 0) << "the effect over the clip is not the effect on it";
            }
            EXPECT_GT(test::changedPixels(got, p.pictureBefore.pictures.value(2)), 0) << "the effect draws nothing";
            return;
        }
        case Kind::transition: {
            EXPECT_TRUE(TransitionKernels::draws(declared.node)) << declared.node.toStdString();
            EXPECT_TRUE(TransitionCatalogue::entry(declared.node)) << declared.node.toStdString();
            const std::optional<TransitionEffect> set = p.after.primaryStoryline.first().details().transitionOut;
            ASSERT_TRUE(set);
            EXPECT_EQ(set->type, declared.node);
            Timeline byHand = p.before;
            TransitionEffect t;
            t.type = declared.node;
            t.durationFrames = set->durationFrames;
            t.alignment = u"centered"_s;
            byHand.primaryStoryline.first().editDetails().transitionOut = t;
            const test::ExportedOutputs expected = exportedOf(byHand);
            const QString differs = test::outputsDiffer(expected, p.pictureAfter);
            EXPECT_TRUE(differs.isEmpty()) << "the export does not draw " << declared.node.toStdString()
                                           << " at the cut: " << differs.toStdString();
            EXPECT_GT(test::changedPixels(p.pictureAfter.pictures.value(1), p.pictureBefore.pictures.value(1)), 0)
                << declared.node.toStdString() << " draws nothing at the cut";
            return;
        }
        case Kind::title: {
            const std::optional<Clip> clip = added(p);
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->type, NLEClipType::title);
            EXPECT_TRUE(clip->details().titleText && !clip->details().titleText->isEmpty());
            // Its text is what it draws: the same timeline with the text taken out.
            Timeline textless = p.after;
            for (ClipList* l : {&textless.primaryStoryline, &textless.connectedClips})
                for (Clip& c : *l)
                    if (c.id == clip->id)
                        c.editDetails().titleText = QString();
            const test::ExportedOutputs withoutText = exportedOf(textless);
            EXPECT_GT(test::changedPixels(p.pictureAfter.pictures.value(2), withoutText.pictures.value(2)), 0)
                << "the title draws no text";
            return;
        }
        case Kind::refused:
        case Kind::filter:
        case Kind::sameOutput:
        case Kind::changesSpan:
        case Kind::onlyTargets: break;
        }
        ADD_FAILURE() << "an insert declares " << int(declared.kind);
    }
};

void report(const char* catalogue, const std::map<int, int>& kinds)
{
    static const char* names[] = {"filter", "same output", "changes span", "only targets", "generator",
                                  "effect", "transition",  "title",        "placeholder",  "refused"};
    std::cout << catalogue << ":";
    for (const auto& [kind, count] : kinds)
        std::cout << ' ' << names[kind] << ' ' << count;
    std::cout << '\n';
}

TEST_F(SidebarAndTemplateResults, EverySidebarInsertGivesWhatItsItemDeclares)
{
    for (const ORYNSidebarSection section :
         {ORYNSidebarSection::titles, ORYNSidebarSection::generators, ORYNSidebarSection::transitions}) {
        std::map<int, int> kinds;
        for (const SidebarGroupSpec& g : SidebarCatalog::groups(section, {})) {
            ASSERT_EQ(g.inserts.size(), g.items.size()) << g.title.toStdString() << ": every item declares its insert";
            for (qsizetype i = 0; i < g.items.size(); ++i) {
                const QString& name = g.items[i];
                SCOPED_TRACE(QString(rawValue(section) + u" › "_s + g.title + u" › "_s + name).toStdString());
                const Pick p = pick([&] {
                    if (section == ORYNSidebarSection::transitions)
                        insertions.insertTransitionAtPlayhead(name);
                    else
                        insertions.insertItem(section, name);
                });
                expectDeclared(name, g.inserts[i], p);
                ++kinds[int(g.inserts[i].kind)];
            }
        }
        report(rawValue(section).toUtf8().constData(), kinds);
    }
}

TEST_F(SidebarAndTemplateResults, EveryTemplateTileGivesWhatItDeclares)
{
    std::map<int, int> kinds;
    for (const BrowserTemplateTile& tile : BrowserTemplateCatalog::tiles()) {
        SCOPED_TRACE(QString(rawValue(tile.kind) + u" › "_s + tile.name).toStdString());
        const Pick p = pick([&] { templates.addTemplateToTimeline(ORYNBrowserTemplate::templateOf(tile.kind, tile.name)); });
        expectDeclared(tile.name, tile.result, p);
        EXPECT_EQ(BrowserTemplateCatalog::resultOf(tile.kind, tile.name), tile.result);
        ++kinds[int(tile.result.kind)];
    }
    report("template tiles", kinds);
}

// A template dropped under a name no tile has: a title is a title, a sound a
// placeholder, a generator refused, never an empty clip that says "Added".
TEST_F(SidebarAndTemplateResults, ADroppedTemplateNoTileHasIsATitleAPlaceholderOrRefused)
{
    using T = ORYNBrowserTemplateKind;
    EXPECT_EQ(BrowserTemplateCatalog::resultOf(T::title, u"Part 1: Intro"_s).kind, Kind::title);
    EXPECT_EQ(BrowserTemplateCatalog::resultOf(T::musicBed, u"Epic Trailer"_s).kind, Kind::placeholder);
    const Pick p = pick([&] { templates.addTemplateToTimeline(ORYNBrowserTemplate::templateOf(T::generator, u"Snow"_s)); });
    expectDeclared(u"Snow"_s, BrowserTemplateCatalog::resultOf(T::generator, u"Snow"_s), p);
    EXPECT_EQ(p.said, u"Snow is not a template the editor draws; nothing added."_s);
}

} // namespace
} // namespace oryn
