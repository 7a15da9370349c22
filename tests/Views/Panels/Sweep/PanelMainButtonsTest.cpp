// Every panel's main button (Apply, Add, Insert, Generate, Export…) either makes
// one named undo step that changes the document or says why it does not: pressed
// with and without a selected clip, on a timeline of pictures, a title and sound.
// A press that says nothing changed says why, and no panel opens empty. A step
// whose message says it changed the picture or the sound is held to the export's
// pictures and the mix's sound, and what a press says fits its panel. A step is
// held to what its panel declares the button gives (`PanelDescriptor::gives`):
// the same export for an organising press, a change of the targeted span alone
// for an edit, the named effect on the targeted clip for an effect.

#include "Core/Store/StoreFixtures.h"

#include "Core/Engine/Audio/MixTestTimeline.h"

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Engine/Audio/FileAudioClipSource.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/Audio/DualSystemSyncStore.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Panels/Audio/DualSystemSync/ORYNDualSystemSyncPanel.h"
#include "Views/Panels/Sweep/DeclaredPanelResult.h"
#include "Views/Panels/Sweep/NothingChangedReason.h"
#include "support/ExportedOutputs.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/PanelShots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(fixtureCacheDir());
    return instance;
}

/// A moving test card without sound, long enough for every clip of the fixture
/// to show its own frames, with a key frame every half second so that a frame is
/// found quickly.
constexpr qint64 kCardFrames = 420;
QString movingCard()
{
    return fixtures().make(QStringLiteral("panel_sweep_card_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30", "-frames:v",
                                      QString::number(kCardFrames), "-c:v", "libx264", "-preset", "veryfast", "-g",
                                      "15", "-pix_fmt", "yuv420p", out});
    });
}

/// A separate recording for the dual-system sync panel: a steady tone of 4 s, shorter
/// than the picture clips it is synced under read a second in.
constexpr qint64 kRecordingFrames = 120;
QString recording()
{
    return fixtures().make(QStringLiteral("panel_sweep_recording_v1.wav"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "sine=frequency=660:duration=4:sample_rate=48000", "-c:a", "pcm_s16le", out});
    });
}

/// Any dialog a press opens is turned down as soon as it shows, so that a modal
/// one cannot hold the test; that it showed counts as the panel answering.
class DialogRefuser : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* dialog = qobject_cast<QDialog*>(watched)) {
            ++shown;
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        } else if (auto* menu = qobject_cast<QMenu*>(watched)) {
            ++shown;
            QMetaObject::invokeMethod(menu, &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }
    int shown = 0;
};

struct Heard {
    QStringList statuses;
    QStringList commands;
    QStringList opened;
    QStringList proxies; ///< assets whose proxy the window was asked to make
    bool copied = false; ///< the press put something on the clipboard, where the user pastes it
    int closed = 0;
    bool any() const
    {
        return !statuses.isEmpty() || !commands.isEmpty() || !opened.isEmpty() || !proxies.isEmpty() || copied;
    }
};

bool isMainLabel(const QString& text)
{
    static const QRegularExpression main(QStringLiteral(
        R"(^(Apply|Add|Insert|Create|Replace|Fill|Append|Connect|Place|Use|Save|Make|Build|Assign|Auto-Assign|Freeze|)"
        R"(Detect|Analy[sz]e|Sync|Synchronize|Normalize|Match|Remove|Clean|Separate|Stabilize|Track|Reframe|Extract|)"
        R"(Fix|Tighten|Trim|Convert|Detach|Duplicate|Relink|Reconnect|Consolidate|Scan|Suggest|)"
        R"(Generate|Render|Export|Run|Start|Import|Enhance|Restore|Denoise|Transcribe|Measure)\b)"));
    return main.match(text.trimmed()).hasMatch();
}

/// What the panel shows of itself: each widget's visibility and enabled state and
/// every text it shows; a press that answers inside the panel changes it.
QString faceOf(QWidget* panel)
{
    QString face;
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        face += w->isVisibleTo(panel) ? u'v' : u'h';
        face += w->isEnabled() ? u'e' : u'd';
        if (auto* label = qobject_cast<QLabel*>(w))
            face += label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            face += button->text() + (button->isChecked() ? u'1' : u'0');
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            face += line->text();
        face += w->styleSheet(); // a choice shown by its colour
        face += u'|';
    }
    return face;
}

/// Every text the panel shows in a label, the panel's own status lines included.
QStringList shownTexts(QWidget* panel)
{
    QStringList texts;
    for (QLabel* label : panel->findChildren<QLabel*>())
        if (label->isVisibleTo(panel) && !label->text().trimmed().isEmpty())
            texts << label->text();
    return texts;
}

/// Whether `label`, shown, has less room than its text needs: a line wider than
/// the label, or more lines than its height holds. A label inside a scrolling
/// area may run past what is scrolled into view; it must still fit its own box.
bool clipped(const QLabel* label)
{
    const QRect box =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()) || label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        return needed > label->height() + 1;
    }
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split(u'\n');
    for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > box.width() + 1)
            return true;
    return metrics.height() * lines.size() > box.height() + 1 + metrics.leading() * lines.size();
}

/// The document as a save writes it: the project and the timelines' mixers through
/// the package's writers, into `folder`, every file read back in name order.
QByteArray documentText(EditorStore& store, const QString& folder)
{
    QDir package(folder);
    package.removeRecursively();
    package.mkpath(QStringLiteral("."));
    if (store.project()) {
        const QString path = package.filePath(QLatin1String(ProjectPackageStore::kFrameProjectFileName));
        EXPECT_TRUE(ProjectPackageStore::write(*store.project(), path).has_value()) << "the project was not written";
    }
    EXPECT_TRUE(AudioMixStore::of(store).save(folder).has_value()) << "the mixers were not written";
    QByteArray text;
    for (const QFileInfo& file : package.entryInfoList(QDir::Files, QDir::Name)) {
        QFile in(file.filePath());
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        text += file.fileName().toUtf8() + '\n' + in.readAll() + '\n';
    }
    return text;
}

/// What the user sees and hears of the timeline: the export's pictures at a few
/// frames, drawn small, and the mix's sound. A picture differs when at least
/// kChangedPixels of its pixels do; a sound when what it lost or gained is at
/// least kChangedSoundDB against it.
constexpr QSize kPictureSize(160, 90);
constexpr qint64 kChangedPixels = 8;
constexpr double kChangedSoundDB = -50;
/// Inside the opening clip, either side of its cut to the title (where an out
/// transition draws), inside the title and inside the closing clip.
constexpr qint64 kFrames[] = {20, 140, 160, 200, 300};
/// The sound is mixed over the opening clip, the title and the closing clip.
constexpr qint64 kMixedFrames = 390;

class PanelMainButtons : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        jobs = std::make_unique<JobRegistry>(2);
        MediaAsset picture;
        picture.id = QStringLiteral("asset-v");
        picture.filePath = movingCard();
        picture.name = QStringLiteral("card.mp4");
        picture.durationFrames = kCardFrames;
        picture.frameRate = 30;
        picture.width = 320;
        picture.height = 180;
        Clip v1 = clip(QStringLiteral("v1"), 0, 150);
        v1.assetId = picture.id;
        v1.name = QStringLiteral("Opening");
        Clip title = clip(QStringLiteral("t1"), 150, 90, NLEClipType::title);
        title.name = QStringLiteral("Title");
        Clip v2 = clip(QStringLiteral("v2"), 240, 150);
        v2.assetId = picture.id;
        v2.name = QStringLiteral("Closing");
        Clip voice = connected(QStringLiteral("a1"), 0, 150, QStringLiteral("v1"), -1);
        voice.type = NLEClipType::audio;
        voice.name = QStringLiteral("Voice");
        Project p = project({timeline(QStringLiteral("T"), {v1, title, v2}, {voice})});
        p.mediaAssets = {picture};
        store = makeStore(p);
    }
    void TearDown() override
    {
        store.reset();
        jobs->shutdown();
        StoreTest::TearDown();
    }

    std::unique_ptr<QWidget> build(const QString& flag, const QString& selected, Heard& heard)
    {
        if (flag == u"showDualSystemSyncPanel" && store->project() && store->project()->mediaAssets.size() < 2) {
            // The recording sits in the project only while this panel is swept; no
            // clip uses it, so the fixture's pictures and sound stay as they were.
            MediaAsset sound;
            sound.id = QStringLiteral("asset-rec");
            sound.name = QStringLiteral("recorder.wav");
            sound.filePath = recording();
            sound.type = NLEMediaAssetType::audio;
            sound.frameRate = 30;
            sound.durationFrames = kRecordingFrames;
            Project p = *store->project();
            p.mediaAssets.append(sound);
            store->setProject(p);
        }
        store->setSelectedClipIDs(selected.isEmpty() ? QSet<QString>{} : QSet<QString>{selected});
        auto status = [&heard](const QString& message, WorkspaceActionTone) { heard.statuses << message; };
        PanelContext context{*store,
                             clock,
                             *jobs,
                             flag,
                             [&heard] { ++heard.closed; },
                             [this, selected, status] {
                                 return PanelApplyContext{*store, selected, status, [](const QString&) {}};
                             },
                             nullptr};
        context.aiCommand = [&heard](const QString& c) { heard.commands << c; };
        context.open = [&heard](const QString& f) { heard.opened << f; };
        context.openGuarded = [&heard](const QString& f) {
            heard.opened << f;
            return true;
        };
        context.status = status;
        context.mediaFolder = [] { return QString(); };
        context.browserSelection = [] { return QString(); };
        context.proxies.generate = [&heard](const QString& assetID) { heard.proxies << assetID; };
        context.proxies.progress = [] { return QMap<QString, double>(); };
        std::unique_ptr<QWidget> panel(LandedFloatingPanels::registry().build(context));
        if (panel)
            prepare(flag, panel.get());
        return panel;
    }

    /// Panels whose main button acts only on a state the user reaches first are
    /// brought there, so the sweep presses that button too: Dual-System Sync after
    /// its detection paired the picture with the project's recording, at a manual
    /// offset of a second (the recording started first).
    void prepare(const QString& flag, QWidget* panel)
    {
        if (flag != u"showDualSystemSyncPanel")
            return;
        auto* sync = qobject_cast<ORYNDualSystemSyncPanel*>(panel);
        if (!sync)
            sync = panel->findChild<ORYNDualSystemSyncPanel*>();
        ASSERT_TRUE(sync);
        panel->findChild<QAbstractButton*>(QStringLiteral("autoDetect"))->click();
        settle();
        sync->syncStore().setSelectedMethod(DualSyncMethod::manual);
        sync->syncStore().setManualOffsetSeconds(-1.0);
        sync->syncNow();
        ASSERT_FALSE(sync->syncStore().matched().isEmpty()) << "the recording is paired with the picture";
    }

    /// What a press started has answered: the work it queued has returned and its
    /// results have landed, a few hand-offs deep, and the panel has gathered its
    /// redraws on the scheduler's next turn; so what is looked at next does not
    /// depend on how fast the machine is.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            for (JobRegistry* registry : {jobs.get(), &JobRegistry::shared(), &JobRegistry::media(),
                                          &JobRegistry::serial(QStringLiteral("oryn.mediaSearch")),
                                          &JobRegistry::serial(QStringLiteral("oryn.sceneDetection"))})
                registry->waitForIdle();
            QCoreApplication::processEvents();
            clock.advance(50);
        }
        QCoreApplication::processEvents();
    }

    /// The current timeline as the export draws it and as the export's mix plays it,
    /// the picture clips sounding a tone; any other clip (a sound a panel inserted)
    /// plays its file.
    ExportedOutputs outputs() const
    {
        static const QHash<QString, QList<float>> tone{{u"asset-v"_s, toneWithClicks(14)}};
        return exportedOutputs(*store, kFrames, kPictureSize, kMixedFrames, tone);
    }

    /// The fixture's pictures and sound before any press: the same for every panel,
    /// so drawn and mixed once.
    const ExportedOutputs& baseline() const
    {
        static const ExportedOutputs once = outputs();
        return once;
    }

    FakeScheduler clock;
    std::unique_ptr<JobRegistry> jobs;
    std::unique_ptr<EditorStore> store;
};

/// A press's answer, as the user meets it.
struct Answer {
    qsizetype steps = 0;
    QString stepName;
    Heard heard;
    bool dialog = false;
    bool panelChanged = false;
    QString face; ///< the panel after the press
    QStringList texts; ///< what the panel's labels read after the press
    bool documentChanged = false; ///< the saved document differs after the press
    QStringList cutOff; ///< texts the press showed that their label cannot show whole
    QStringList newTexts; ///< labels whose text the press changed, as they read after it
    std::optional<OutputChange> output; ///< measured after a press that recorded a step
    std::optional<ExportedOutputs> exported; ///< what the export shows and plays after that step
    std::optional<Timeline> before, after; ///< the timeline either side of that step
    /// Everything the press said, in the window's status and in the panel.
    QStringList said() const { return heard.statuses + texts; }
    bool any() const { return steps > 0 || heard.any() || dialog || panelChanged; }
};

/// Presses that make no edit and say nothing, and why that is right.
struct Exception {
    const char* flag;
    const char* label;
    const char* reason;
};
const Exception kExceptions[] = {
    {"showGapFillerPanel", "Insert B-Roll",
     "the fill mode chosen as the panel opens: choosing it again changes nothing; each gap has its own Fill button"},
    {"showClipConnectionsPanel", "Apply",
     "the footer keeps the last answer across openings, so a second press finds its answer shown already"},
};

const Exception* exceptionFor(const QString& flag, const QString& label)
{
    for (const Exception& e : kExceptions)
        if (flag == QLatin1String(e.flag) && label == QLatin1String(e.label))
            return &e;
    return nullptr;
}

/// What a press must say, where a quiet press was mended.
struct Expected {
    const char* flag;
    const char* label;
    bool withClip;
    const char* text; ///< in the window's status or the panel
};
const Expected kExpected[] = {
    {"showAudioGatePanel", "Apply to Clip", false, "Select a clip first."},
    {"showEQPanel", "Apply", false, "Select a clip first."},
    {"showSubtitleStylePanel", "Apply to Selected", false, "Select a clip first."},
    {"showBeatSyncPanel", "Apply Beat Sync", false, "No beats to sync to: detect or tap the beats first."},
    {"showBeatSyncPanel", "Apply Beat Sync", true, "No beats to sync to: detect or tap the beats first."},
    {"showMusicCueSheetPanel", "Fill from Timeline", true, "No music clips on the timeline."},
    {"showKeywordEditorPanel", "Add", true, "Type a keyword to add."},
    {"showRoleAssignmentPanel", "Auto-Assign", false, "No clip's name suggests another role: nothing was changed."},
    {"showAudioSpectrogramPanel", "Analyze", false, "Select a clip with sound to analyze."},
    {"showAudioSpectrogramPanel", "Analyze", true, "No sound could be read from the selected clip."},
    {"showSmartBRollPanel", "Analyze", true, "No media matched the transcript's keywords."},
    {"showAudioGatePanel", "Apply to Clip", true, nullptr},
    {"showEQPanel", "Apply", true, nullptr},
};

class PanelMainButtonsEach : public PanelMainButtons, public ::testing::WithParamInterface<QString> {
protected:
    QStringList mainLabels(const QString& selected)
    {
        Heard probe;
        std::unique_ptr<QWidget> panel = build(GetParam(), selected, probe);
        QStringList labels;
        if (!panel)
            return labels;
        for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
            if (isMainLabel(b->text()) && b->isEnabled() && b->isVisibleTo(panel.get()))
                labels << b->text();
        labels.removeDuplicates();
        return labels;
    }

    /// A fresh panel, its button pressed once; any step it made is undone after.
    Answer press(const QString& selected, const QString& label, DialogRefuser& refuser, const QString& shot = {})
    {
        Answer answer;
        std::unique_ptr<QWidget> panel = build(GetParam(), selected, answer.heard);
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
            if (b->text() == label && b->isEnabled() && b->isVisibleTo(panel.get()))
                button = b;
        if (!button) {
            ADD_FAILURE() << "no button " << label.toStdString();
            return answer;
        }
        const qsizetype before = store->undoStack().size();
        const int dialogs = refuser.shown;
        const QString faceBefore = faceOf(panel.get());
        QHash<const QLabel*, QString> textsBefore;
        for (const QLabel* shown : panel->findChildren<QLabel*>())
            textsBefore.insert(shown, shown->text());
        const QString package = m_dir->filePath(QStringLiteral("document"));
        const QByteArray documentBefore = documentText(*store, package);
        if (m_measure)
            baseline(); // drawn while the fixture is as it was built
        const std::optional<Timeline> timelineBefore = store->currentTimeline();
        const QMetaObject::Connection copying = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                                                 [&answer] { answer.heard.copied = true; });
        button->click();
        settle();
        QObject::disconnect(copying);
        answer.documentChanged = documentText(*store, package) != documentBefore;
        answer.face = faceOf(panel.get());
        answer.texts = shownTexts(panel.get());
        for (const QLabel* shown : panel->findChildren<QLabel*>())
            if (shown->isVisibleTo(panel.get()) && textsBefore.value(shown) != shown->text())
                answer.newTexts << shown->text();
        answer.panelChanged = answer.face != faceBefore;
        answer.dialog = refuser.shown != dialogs;
        answer.steps = store->undoStack().size() - before;
        if (answer.steps > 0) {
            answer.stepName = store->undoStack().last()->name();
            answer.before = timelineBefore;
            answer.after = store->currentTimeline();
            if (m_measure) {
                answer.exported = outputs();
                answer.output = compareOutputs(baseline(), *answer.exported, kChangedPixels, kChangedSoundDB);
            }
        }
        if (m_measure) {
            // Shown at the size it opens at: every text the press put up fits its label.
            panel->resize(panel->sizeHint().expandedTo(panel->minimumSizeHint()));
            panel->show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            for (const QLabel* shown : panel->findChildren<QLabel*>()) {
                if (!shown->isVisible() || shown->text().trimmed().isEmpty()
                    || textsBefore.value(shown) == shown->text())
                    continue;
                if (clipped(shown))
                    answer.cutOff << shown->text();
            }
            if (!answer.cutOff.isEmpty())
                savePanelShots(panel.get(), QStringLiteral("panel-cut-off-") + GetParam().mid(4));
            panel->hide();
        }
        if (!shot.isEmpty()) {
            panel->resize(panel->sizeHint().expandedTo(QSize(420, 360)));
            savePanelShots(panel.get(), shot);
        }
        panel.reset();
        while (store->undoStack().size() > before)
            store->undo();
        return answer;
    }

    /// press() measures what the user sees and hears after a step, and shows the
    /// panel after the press to look at its labels.
    bool m_measure = false;
};

TEST_P(PanelMainButtonsEach, EachMainButtonMakesOneNamedStepOrSaysWhyNot)
{
    DialogRefuser refuser;
    qApp->installEventFilter(&refuser);
    const QString flag = GetParam();
    m_measure = true;
    QStringList stepped; ///< buttons a press of which recorded a step
    for (const QString& selected : {QString(), QStringLiteral("v1")}) {
        for (const QString& label : mainLabels(selected)) {
            SCOPED_TRACE(label.toStdString() + (selected.isEmpty() ? " without a selected clip" : " on a clip"));
            const Answer a = press(selected, label, refuser);
            if (a.steps > 0)
                stepped << label;
            // What a press says, a reason above all, is shown whole at the panel's size.
            for (const QString& text : a.cutOff)
                ADD_FAILURE() << "cut off at the panel's size: " << text.toStdString();
            // A step whose message says it changed the picture or the sound did.
            const QStringList told = a.heard.statuses + a.newTexts;
            if (a.steps == 1 && a.output && std::any_of(told.cbegin(), told.cend(), [](const QString& t) {
                    return saysItChangedPictureOrSound(t);
                })) {
                EXPECT_TRUE(a.output->picture || a.output->sound)
                    << "says \"" << told.join(u" | "_s).toStdString()
                    << "\" but the export's picture and the mix's sound are as they were";
            }
            // A status is computed from the result: one that tells of a done edit
            // follows a recorded step that changed the document.
            for (const QString& status : a.heard.statuses) {
                if (a.steps == 0 && saysItChangedPictureOrSound(status))
                    ADD_FAILURE() << "says \"" << status.toStdString() << "\" but recorded no undo step";
                else if (a.steps > 0 && saysItChangedPictureOrSound(status) && !a.documentChanged)
                    ADD_FAILURE() << "says \"" << status.toStdString() << "\" but the saved document is as it was";
            }
            EXPECT_LE(a.steps, 1) << "one press, one undo step";
            if (a.steps == 1 && a.exported && a.before && a.after) {
                const PanelButtonGives* declared = declaredGives(LandedFloatingPanels::registry(), flag, label);
                if (!declared)
                    ADD_FAILURE() << "the button records an edit but its panel does not declare what it gives";
                else
                    expectDeclaredGives(*declared,
                                        {selected, &*a.before, &*a.after, &baseline(), &*a.exported, kFrames});
            }
            if (a.steps == 1) {
                EXPECT_FALSE(a.stepName.trimmed().isEmpty());
                EXPECT_NE(a.stepName, QStringLiteral("Edit")) << "the step is named after what it did";
            }
            if (const Exception* e = exceptionFor(flag, label)) {
                EXPECT_EQ(a.steps, 0) << "listed as making no edit: " << e->reason;
                continue;
            }
            EXPECT_TRUE(a.any()) << "the press made no edit and said nothing";
        }
    }
    // A declaration names a button that is there and records an edit.
    if (const PanelDescriptor* panel = LandedFloatingPanels::registry().find(flag))
        for (const PanelButtonGives& g : panel->gives) {
            const QString label = QString::fromUtf8(g.label.data(), qsizetype(g.label.size()));
            EXPECT_TRUE(stepped.contains(label)) << "declares what \"" << label.toStdString()
                                                 << "\" gives, but no press of such a button recorded an edit";
        }
    for (const Expected& x : kExpected) {
        if (flag != QLatin1String(x.flag))
            continue;
        const QString selected = x.withClip ? QStringLiteral("v1") : QString();
        SCOPED_TRACE(std::string(x.label) + (x.withClip ? " on a clip" : " without a selected clip"));
        const QString shot = QStringLiteral("panel-press-") + flag.mid(4) + (x.withClip ? u"-clip"_s : u"-none"_s);
        m_measure = false;
        const Answer a = press(selected, QString::fromLatin1(x.label), refuser, shot);
        if (!x.text) {
            EXPECT_EQ(a.steps, 1) << "applied to the selected clip";
            continue;
        }
        const QString text = QString::fromUtf8(x.text);
        EXPECT_EQ(a.steps, 0);
        EXPECT_TRUE(a.heard.statuses.contains(text) || a.face.contains(text))
            << "says: " << x.text << "; heard " << a.heard.statuses.join(u'|').toStdString();
        EXPECT_EQ(a.heard.closed, 0) << "a refused press leaves the panel open";
    }
    qApp->removeEventFilter(&refuser);
}

/// The same presses, held to what they leave behind.
class NoEmptySteps : public PanelMainButtonsEach {
protected:
    /// Each main button pressed once on a fresh panel, with no clip selected and with one.
    void eachPress(const std::function<void(const QString& label, const Answer&)>& check)
    {
        DialogRefuser refuser;
        qApp->installEventFilter(&refuser);
        for (const QString& selected : {QString(), QStringLiteral("v1")}) {
            for (const QString& label : mainLabels(selected)) {
                SCOPED_TRACE(label.toStdString() + (selected.isEmpty() ? " without a selected clip" : " on a clip"));
                check(label, press(selected, label, refuser));
            }
        }
        qApp->removeEventFilter(&refuser);
    }
};

TEST_P(NoEmptySteps, EveryStepChangesTheDocument)
{
    eachPress([](const QString&, const Answer& a) {
        if (a.steps > 0) {
            EXPECT_TRUE(a.documentChanged)
                << "the step \"" << a.stepName.toStdString() << "\" left the saved document as it was";
        }
    });
}

TEST_P(NoEmptySteps, NothingChangedSaysWhy)
{
    // What a panel shows as it opens (a status kept from an earlier press included)…
    for (const QString& selected : {QString(), QStringLiteral("v1")}) {
        Heard heard;
        std::unique_ptr<QWidget> panel = build(GetParam(), selected, heard);
        ASSERT_TRUE(panel) << "the panel was not built";
        for (const QString& text : shownTexts(panel.get()) + heard.statuses) {
            if (saysNothingChanged(text)) {
                EXPECT_TRUE(saysWhy(text)) << "shows that nothing changed without the reason: " << text.toStdString();
            }
        }
    }
    // …and everything a press says.
    eachPress([](const QString&, const Answer& a) {
        for (const QString& message : a.said()) {
            if (!saysNothingChanged(message))
                continue;
            EXPECT_TRUE(saysWhy(message)) << "says nothing changed without the reason: " << message.toStdString();
            EXPECT_EQ(a.steps, 0) << "says nothing changed but recorded a step: " << message.toStdString();
        }
    });
}

/// The text a control shows the user: a label's or button's, a field's text or
/// the hint it shows while empty, a picker's choice, a tab's title; empty for any
/// other widget.
QString textOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text().isEmpty() ? line->placeholderText() : line->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* tabs = qobject_cast<QTabBar*>(w))
        return tabs->count() > 0 ? tabs->tabText(0) : QString();
    return {};
}

/// A view the program paints itself (a list, a graph, a grid of tiles); its icons
/// alone are not content.
bool isPaintedView(QWidget* w)
{
    const QLatin1StringView name(w->metaObject()->className());
    return name.startsWith(QLatin1StringView("oryn::")) && name != QLatin1StringView("oryn::SymbolView")
        && name != QLatin1StringView("oryn::PanelSwitch");
}

// A panel shows at least one control with text; one with the kit's header (its
// title, switch and close button) shows something below that header as well: a
// control with text or a view of its own.
TEST_P(NoEmptySteps, PanelShowsControlsWithText)
{
    for (const QString& selected : {QString(), QStringLiteral("v1")}) {
        SCOPED_TRACE(selected.isEmpty() ? "without a selected clip" : "on a clip");
        Heard heard;
        std::unique_ptr<QWidget> panel = build(GetParam(), selected, heard);
        ASSERT_TRUE(panel) << "the panel was not built";
        panel->resize(panel->sizeHint().expandedTo(panel->minimumSizeHint()));
        panel->show();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* header = panel->findChild<QWidget*>(QStringLiteral("panelHeader"));
        if (header && !header->isVisible())
            header = nullptr;
        QStringList texts;
        QStringList body;
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->visibleRegion().isEmpty())
                continue;
            const QString text = textOf(w).trimmed();
            if (!text.isEmpty())
                texts << text;
            if (header && w != header && !header->isAncestorOf(w) && (!text.isEmpty() || isPaintedView(w)))
                body << (text.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : text);
        }
        const QString size = QString::number(panel->width()) + u'x' + QString::number(panel->height());
        EXPECT_FALSE(texts.isEmpty()) << "at " << size.toStdString() << " the panel shows no control with text";
        if (header) {
            EXPECT_FALSE(body.isEmpty()) << "at " << size.toStdString() << " the panel shows its header (\""
                                         << texts.join(u'|').toStdString() << "\") and nothing below it";
        }
        if (texts.isEmpty() || (header && body.isEmpty()))
            savePanelShots(panel.get(), QStringLiteral("panel-empty-") + GetParam().mid(4));
        panel->hide();
    }
}

/// Every panel with a search field, its search typed so that it matches nothing:
/// a main button then adds nothing (no undo step), whatever was selected before.
class EmptySearchAddsNothingPanels : public PanelMainButtonsEach { };

bool isSearchField(const QLineEdit* field)
{
    const QString hint = field->placeholderText() + u' ' + field->objectName() + u' ' + field->accessibleName();
    return hint.contains(u"search", Qt::CaseInsensitive) || hint.contains(u"filter", Qt::CaseInsensitive);
}

/// A fresh panel with every search field typed to match nothing; null without one.
std::unique_ptr<QWidget> searchedToNothing(std::unique_ptr<QWidget> panel)
{
    QList<QLineEdit*> fields;
    for (QLineEdit* field : panel->findChildren<QLineEdit*>())
        if (field->isVisibleTo(panel.get()) && field->isEnabled() && isSearchField(field))
            fields << field;
    if (fields.isEmpty())
        return nullptr;
    for (QLineEdit* field : fields) {
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("qzxv no such item"));
    }
    return panel;
}

TEST_P(EmptySearchAddsNothingPanels, ASearchThatMatchesNothingAddsNothing)
{
    DialogRefuser refuser;
    qApp->installEventFilter(&refuser);
    for (const QString& selected : {QString(), QStringLiteral("v1")}) {
        // The main buttons the searched panel offers, each pressed on a panel of its own.
        QStringList labels;
        {
            Heard probe;
            std::unique_ptr<QWidget> panel = searchedToNothing(build(GetParam(), selected, probe));
            if (!panel)
                continue;
            settle();
            for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
                if (isMainLabel(b->text()) && b->isEnabled() && b->isVisibleTo(panel.get()))
                    labels << b->text();
            labels.removeDuplicates();
        }
        for (const QString& label : std::as_const(labels)) {
            SCOPED_TRACE(label.toStdString() + (selected.isEmpty() ? " without a selected clip" : " on a clip"));
            Heard heard;
            std::unique_ptr<QWidget> panel = searchedToNothing(build(GetParam(), selected, heard));
            ASSERT_TRUE(panel);
            settle();
            QPointer<QAbstractButton> button;
            for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
                if (b->text() == label && b->isEnabled() && b->isVisibleTo(panel.get()))
                    button = b;
            if (!button)
                continue;
            const qsizetype before = store->undoStack().size();
            button->click();
            settle();
            EXPECT_EQ(store->undoStack().size(), before)
                << "with a search that matches nothing, the press still added or changed something";
            panel.reset();
            while (store->undoStack().size() > before)
                store->undo();
        }
    }
    qApp->removeEventFilter(&refuser);
}

QList<QString> everyPanel()
{
    return LandedFloatingPanels::registry().flagsWithFactory();
}

INSTANTIATE_TEST_SUITE_P(PanelActionsAct, PanelMainButtonsEach, ::testing::ValuesIn(everyPanel()),
                         [](const ::testing::TestParamInfo<QString>& p) { return p.param.toStdString(); });
INSTANTIATE_TEST_SUITE_P(EveryPanelSearch, EmptySearchAddsNothingPanels, ::testing::ValuesIn(everyPanel()),
                         [](const ::testing::TestParamInfo<QString>& p) { return p.param.toStdString(); });
INSTANTIATE_TEST_SUITE_P(PanelActionsAct, NoEmptySteps, ::testing::ValuesIn(everyPanel()),
                         [](const ::testing::TestParamInfo<QString>& p) { return p.param.toStdString(); });

} // namespace
} // namespace oryn::test
