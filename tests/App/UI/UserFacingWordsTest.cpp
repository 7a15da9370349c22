// What the editor shows a user is written in the user's words: no menu entry,
// palette row, Creator home card, undo name, tooltip or accessible name of the
// window reads like a development stage ("Phase 4") or a raw identifier from the
// code ("scene_number", "sceneNumber", "LearningModule", "Broll").

#include "AI/Agent/Phase4Features.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/Palette/CommandPaletteModel.h"
#include "Creator/CreatorBriefStore.h"
#include "Creator/CreatorOSHome.h"
#include "Views/Creator/CreatorOSDashboard.h"
#include "Views/Creator/DashboardFeatureCardView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

namespace oryn::app {
namespace {

class UserFacingWords : public test::EditorWindowTest { };

/// Why `text` reads as the code's word instead of the user's; empty when it does not.
QString internalWord(const QString& text)
{
    static const QRegularExpression phase(QStringLiteral("\\b(phase ?|ph)\\d"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (phase.match(text).hasMatch())
        return QStringLiteral("a development stage");
    // Names of products and formats written as their makers write them.
    static const QStringList brands{"iPhone",         "iPad",    "iCloud",     "macOS",   "iOS",
                                    "YouTube",        "TikTok",  "LinkedIn",   "DaVinci", "ProRes",
                                    "OpenTimelineIO", "GitHub",  "WhatsApp",   "OpenAI",  "PlayStation",
                                    "FaceTime",       "AirPods", "JavaScript", "WebVTT",  "PostScript"};
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9_]+"));
    static const QRegularExpression snake(QStringLiteral("^[A-Za-z]+[0-9]*_[A-Za-z0-9_]*[A-Za-z]$"));
    static const QRegularExpression lowerCamel(QStringLiteral("^[a-z]+[A-Z][a-z]"));
    static const QRegularExpression upperCamel(QStringLiteral("^[A-Z][a-z]+[A-Z][a-z]+"));
    // Two words run together and capitalised once, as a raw role or field reads.
    static const QStringList runTogether{"Broll", "Scenenumber", "Brollinsertion", "Semanticrole"};
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (brands.contains(w))
            continue;
        if (snake.match(w).hasMatch())
            return QStringLiteral("a snake_case identifier: ") + w;
        if (lowerCamel.match(w).hasMatch() || upperCamel.match(w).hasMatch())
            return QStringLiteral("a camel-case identifier: ") + w;
        if (runTogether.contains(w))
            return QStringLiteral("two words run together: ") + w;
    }
    return {};
}

TEST_F(UserFacingWords, TheCheckCatchesTheWordsItLooksFor)
{
    const std::pair<const char*, bool> cases[] = {
        {"Run Phase 4 feature", true},
        {"phase4 all features", true},
        {"Scenenumber", true},
        {"Add Broll", true},
        {"Sort by sceneNumber", true},
        {"Switch LearningModule", true},
        {"auto_broll_insertion_suggestions", true},
        {"Auto B-Roll Insertion Suggestions", false},
        {"Export to YouTube from your iPhone", false},
        {"ORYNXML 1.10 emitter", false},
        {"Scene Number", false},
        {"Save a Version…", false},
        {"Ph4", true},
        {"Soon", false},
    };
    for (const auto& [text, internal] : cases)
        EXPECT_EQ(!internalWord(QString::fromUtf8(text)).isEmpty(), internal) << text;
}

TEST_F(UserFacingWords, MenusPaletteCardsAndUndoNamesSpeakTheUsersWords)
{
    openEditor([this] { writeStoryline({90}); });
    QStringList faults;
    const auto check = [&faults](const QString& where, const QString& text) {
        const QString why = internalWord(text);
        if (!why.isEmpty())
            faults.append(where + QStringLiteral(" \"") + text + QStringLiteral("\": ") + why);
    };

    // Every entry of every menu, submenus included, as the menus fill themselves on opening.
    int entries = 0;
    const std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        Q_EMIT menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            ++entries;
            const QString name = path + QStringLiteral(" › ") + QString(action->text()).remove(u'&');
            check(QStringLiteral("menu entry"), name);
            check(QStringLiteral("tooltip of ") + name, action->toolTip());
            check(QStringLiteral("status tip of ") + name, action->statusTip());
            if (action->menu())
                walk(action->menu(), name);
        }
    };
    for (QAction* top : window->menuBar()->actions())
        if (top->menu())
            walk(top->menu(), QString(top->text()).remove(u'&'));
    EXPECT_GT(entries, 200);

    CommandPaletteModel palette(LearningModuleStore::shared(), app->defaults());
    const QList<CommandPaletteItem> rows = palette.allItems();
    EXPECT_GT(rows.size(), 70);
    for (const CommandPaletteItem& row : rows) {
        check(QStringLiteral("palette row"), row.title);
        check(QStringLiteral("palette row subtitle of ") + row.title, row.subtitle);
    }

    const QList<DashboardFeatureCard> cards = CreatorOSHome::featureCards({});
    EXPECT_EQ(cards.size(), 10);
    for (const DashboardFeatureCard& card : cards) {
        check(QStringLiteral("Creator home card"), card.title);
        check(QStringLiteral("Creator home card subtitle of ") + card.title, card.subtitle);
    }
    // The home as drawn: its cards' titles, subtitles and corner pills.
    {
        CreatorBriefStore briefs(app->defaults());
        CreatorOSDashboard home({}, briefs, scheduler);
        const QList<DashboardFeatureCardView*> tiles = home.findChildren<DashboardFeatureCardView*>();
        EXPECT_EQ(tiles.size(), 10);
        for (const DashboardFeatureCardView* tile : tiles)
            for (const QLabel* label : tile->findChildren<QLabel*>())
                check(QStringLiteral("Creator home card ") + tile->card().title, label->text());
    }

    // The names the agent's feature runs give their undo steps and result toasts.
    for (const Phase4Feature& feature : Phase4Features::runList())
        check(QStringLiteral("undo name"), Phase4Features::intentName(QString::fromLatin1(feature.id)));

    // What the window's own controls say: texts, tooltips and accessible names.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        check(QStringLiteral("tooltip"), widget->toolTip());
        check(QStringLiteral("accessible name"), widget->accessibleName());
        if (auto* label = qobject_cast<QLabel*>(widget))
            check(QStringLiteral("label"), label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            check(QStringLiteral("button"), button->text());
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
} // namespace oryn::app
