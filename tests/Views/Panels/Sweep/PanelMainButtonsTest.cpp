// Every panel's main button (Apply, Add, Insert…) either makes one named undo
// step or says why it does not: pressed with and without a selected clip, on a
// timeline of pictures, a title and sound.

#include "Core/Store/StoreFixtures.h"

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "support/MediaFixtures.h"
#include "support/PanelShots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(fixtureCacheDir());
    return instance;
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
    int closed = 0;
    bool any() const { return !statuses.isEmpty() || !commands.isEmpty() || !opened.isEmpty(); }
};

bool isMainLabel(const QString& text)
{
    static const QRegularExpression main(QStringLiteral(
        R"(^(Apply|Add|Insert|Create|Replace|Fill|Append|Connect|Place|Use|Save|Make|Build|Assign|Auto-Assign|Freeze|)"
        R"(Detect|Analy[sz]e|Sync|Synchronize|Normalize|Match|Remove|Clean|Separate|Stabilize|Track|Reframe|Extract|)"
        R"(Fix|Tighten|Trim|Convert|Detach|Duplicate|Relink|Reconnect|Consolidate|Scan|Suggest)\b)"));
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
        face += u'|';
    }
    return face;
}

class PanelMainButtons : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        jobs = std::make_unique<JobRegistry>(2);
        MediaAsset picture;
        picture.id = QStringLiteral("asset-v");
        picture.filePath = fixtures().sizedClip(320, 180);
        picture.name = QStringLiteral("card.mp4");
        picture.durationFrames = 3;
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
        return std::unique_ptr<QWidget>(LandedFloatingPanels::registry().build(context));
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
    bool any() const { return steps > 0 || heard.any() || dialog || panelChanged; }
};

/// Presses that make no edit and say nothing, and why that is right.
struct Exception {
    const char* flag;
    const char* label;
    const char* reason;
};
const Exception kExceptions[] = {
    {"showGapFillerPanel", "Freeze Frame", "chooses how the gaps are filled; each gap has its own Fill button"},
    {"showGapFillerPanel", "Insert B-Roll", "chooses how the gaps are filled; each gap has its own Fill button"},
    {"showTempoMapPanel", "Apply Tempo Map",
     "the map lives in its panel and nothing else in the editor reads it: applying writes the log line only"},
    {"showSceneOrganizerPanel", "Detect",
     "the scene cards are made from the timeline's analysis, which a press starts and which ends on a later turn"},
    {"showClipConnectionsPanel", "Apply",
     "the footer keeps the last answer across openings, so it reads \"No connection changed.\" already"},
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
        button->click();
        settle();
        answer.face = faceOf(panel.get());
        answer.panelChanged = answer.face != faceBefore;
        answer.dialog = refuser.shown != dialogs;
        answer.steps = store->undoStack().size() - before;
        if (answer.steps > 0)
            answer.stepName = store->undoStack().last()->name();
        if (!shot.isEmpty()) {
            panel->resize(panel->sizeHint().expandedTo(QSize(420, 360)));
            savePanelShots(panel.get(), shot);
        }
        panel.reset();
        while (store->undoStack().size() > before)
            store->undo();
        return answer;
    }
};

TEST_P(PanelMainButtonsEach, EachMainButtonMakesOneNamedStepOrSaysWhyNot)
{
    DialogRefuser refuser;
    qApp->installEventFilter(&refuser);
    const QString flag = GetParam();
    for (const QString& selected : {QString(), QStringLiteral("v1")}) {
        for (const QString& label : mainLabels(selected)) {
            SCOPED_TRACE(label.toStdString() + (selected.isEmpty() ? " without a selected clip" : " on a clip"));
            const Answer a = press(selected, label, refuser);
            EXPECT_LE(a.steps, 1) << "one press, one undo step";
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
    for (const Expected& x : kExpected) {
        if (flag != QLatin1String(x.flag))
            continue;
        const QString selected = x.withClip ? QStringLiteral("v1") : QString();
        SCOPED_TRACE(std::string(x.label) + (x.withClip ? " on a clip" : " without a selected clip"));
        const QString shot = QStringLiteral("panel-press-") + flag.mid(4) + (x.withClip ? u"-clip"_s : u"-none"_s);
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

QList<QString> everyPanel()
{
    return LandedFloatingPanels::registry().flagsWithFactory();
}

INSTANTIATE_TEST_SUITE_P(PanelActionsAct, PanelMainButtonsEach, ::testing::ValuesIn(everyPanel()),
                         [](const ::testing::TestParamInfo<QString>& p) { return p.param.toStdString(); });

} // namespace
} // namespace oryn::test
