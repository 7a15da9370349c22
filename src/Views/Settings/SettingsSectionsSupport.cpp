// The shortcuts, privacy, help and about sections.

#include "Platform/Foundation/CountText.h"
#include "Views/Settings/SettingsSections.h"

#include "AI/LearningEvents/LearningEventExport.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Workspace/TrademarkAttribution.h"
#include "Core/Store/Settings/SettingsSectionRules.h"
#include "Core/Store/Settings/ShortcutReference.h"
#include "Core/Style/PerformanceHUD.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SettingsRows.h"
#include "Views/Settings/SettingsSectionKit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace Rules = SettingsSectionRules;
using namespace SettingsSectionKit;

namespace {

QLabel* keyCap(const QString& keys, QWidget* parent, const QColor& text = ZODColor::textPrimary())
{
    auto* cap = PanelKit::label(keys, 10, ORYNFontWeight::semibold, text, true, parent);
    cap->setObjectName(QStringLiteral("keyCap"));
    // The sheet rule names the text colour too: a style sheet draws the label with
    // the application's palette otherwise, whatever the label's own says.
    PanelKit::styleLook(cap,
                        {.normal = {.text = text,
                                    .fill = ZODColor::bgLift(),
                                    .edge = PanelKit::SheetEdge(1, ZODColor::borderSubtle()),
                                    .radius = 4,
                                    .padding = {1, 6}}});
    return cap;
}

QHBoxLayout* symbolHeader(const QString& symbol, const QString& title, QWidget* parent)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(new SymbolView(symbol, 12, ZODColor::primary(), parent));
    line->addWidget(PanelKit::label(title, 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent));
    line->addStretch(1);
    return line;
}

} // namespace

QWidget* SettingsSections::shortcuts(const SettingsViewContext& c, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* col = sectionColumn(section, 0);
    col->addWidget(note(QStringLiteral("The keys each command runs with now, including keys you set yourself. "
                                       "To change one, press Ctrl+Alt+/ (Customize Keyboard Shortcuts)."),
                        11, section));
    col->addSpacing(12);
    const auto& groups = ShortcutReference::groups();
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const ShortcutReference::Group& group = groups[g];
        auto* title = heading(group.title.toUpper(), section);
        title->setObjectName(QStringLiteral("shortcutGroupTitle"));
        col->addWidget(title);
        col->addSpacing(6);
        auto* box = new SettingsCard(section);
        box->setObjectName(QStringLiteral("shortcutGroup"));
        box->setCursor(Qt::ArrowCursor);
        box->setLook(ZODColor::withOpacity(ZODColor::bgLift(), 0.6), ZODColor::borderSubtle(), 8);
        auto* rows = PanelKit::column(box, {10, 4, 10, 4}, 0);
        for (qsizetype r = 0; r < group.rows.size(); ++r) {
            auto* line = new QWidget(box);
            line->setObjectName(QStringLiteral("shortcutRow"));
            auto* h = PanelKit::row(line, {0, 5, 0, 5}, 8);
            const ShortcutReference::ShownKeys keys = ShortcutReference::shown(group.rows[r], c.shortcutKeyOf);
            line->setProperty("available", keys.available);
            h->addWidget(PanelKit::label(group.rows[r].action, 11, ORYNFontWeight::regular,
                                         keys.available ? ZODColor::textPrimary() : ZODColor::textDisabled(), false,
                                         line),
                         1);
            QLabel* cap = keyCap(keys.keys, line, keys.available ? ZODColor::textPrimary() : ZODColor::textDisabled());
            h->addWidget(cap);
            // A key the editor does not have yet shows as the card gives it, dimmed.
            if (!keys.available) {
                line->setEnabled(false);
                line->setToolTip(QStringLiteral("Not available in this version."));
            }
            rows->addWidget(line);
            if (r + 1 < group.rows.size())
                rows->addWidget(PanelKit::divider(ZODColor::withOpacity(ZODColor::borderSubtle(), 0.6), box));
        }
        col->addWidget(box);
        if (g + 1 < groups.size()) {
            col->addSpacing(12);
            auto* divider = PanelKit::divider(ZODColor::border(), section);
            divider->setObjectName(QStringLiteral("groupDivider"));
            col->addWidget(divider);
            col->addSpacing(12);
        }
    }
    return section;
}

QWidget* SettingsSections::privacy(SettingsViewContext& c, const Refresh& refresh, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* col = sectionColumn(section, 16);
    const QString stored =
        c.defaults->stringValue(QString::fromLatin1(PersistedKeys::kLearningConsentState)).value_or(QString());
    const LearningEventExport::ConsentButton button = LearningEventExport::consentButton(stored);
    auto* head = new QHBoxLayout;
    head->addWidget(PanelKit::label(QStringLiteral("Learning consent"), 12, ORYNFontWeight::semibold,
                                    ZODColor::textPrimary(), false, section));
    head->addStretch(1);
    auto* consent = EditorChrome::flatButton(
        button.label, ORYNType::systemFont(11, ORYNFontWeight::semibold), button.tint,
        ZODColor::withOpacity(button.tint, 0.2), 6, 12, 5,
        [&c, next = button.next, refresh] {
            AILearningConsentStore::save(next, *c.defaults);
            refresh();
        },
        button.tint, section);
    consent->setObjectName(QStringLiteral("consentButton"));
    head->addWidget(consent);
    col->addLayout(head);
    col->addWidget(note(QStringLiteral("When granted, ORYN persists draft-apply / draft-reject events to disk so "
                                       "per-genre LearningModules adapt over time. Revoke any time; existing events "
                                       "stay on disk until you purge."),
                        11, section));
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    col->addWidget(SettingsRows::settingsRow(QStringLiteral("Events on disk"),
                                             QString::number(c.learningEvents->eventCount()), false, section));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* exportButton = tintedButton(QStringLiteral("Export events as JSON"), ZODColor::primary(), section,
                                      QStringLiteral("square.and.arrow.up"));
    exportButton->setObjectName(QStringLiteral("exportEventsButton"));
    exportButton->setEnabled(bool(c.chooseExportPath));
    QObject::connect(exportButton, &QAbstractButton::clicked, section, [&c] {
        const QString name = LearningEventExport::suggestedFileName(QDateTime::currentDateTime());
        const std::optional<QString> path = c.chooseExportPath(name);
        if (!path) // a dismissed save panel is silent
            return;
        (void)LearningEventExport::exportTo(*path, c.learningEvents->loadedEvents(), *c.activity);
    });
    actions->addWidget(exportButton);
    auto* purge = tintedButton(QStringLiteral("Purge learning events"), ZODColor::destructive(), section,
                               QStringLiteral("trash"));
    purge->setObjectName(QStringLiteral("purgeEventsButton"));
    QObject::connect(purge, &QAbstractButton::clicked, section, [&c, refresh] {
        ActivityCenter* activity = c.activity;
        QPointer<QObject> guard(activity);
        const qsizetype count = c.learningEvents->purge(activity, [activity](bool removed) {
            if (!removed)
                activity->log(ActivityEntry::Kind::error, QStringLiteral("Learning events purge failed"),
                              QStringLiteral("The events file could not be removed."));
        });
        activity->log(ActivityEntry::Kind::timelineEdit, QStringLiteral("Learning events purged"),
                      QStringLiteral("%1 removed").arg(CountText::of(count, u"event")));
        refresh();
    });
    actions->addWidget(purge);
    actions->addStretch(1);
    col->addLayout(actions);
    return section;
}

QWidget* SettingsSections::help(SettingsViewContext& c, const Refresh& refresh, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* col = sectionColumn(section, 16);
    col->addWidget(SettingsRows::settingsRow(QStringLiteral("Version"), Rules::versionText(), false, section));
    col->addWidget(SettingsRows::settingsRow(QStringLiteral("Build"), Rules::buildText(QDateTime::currentDateTimeUtc()),
                                             false, section));
    col->addWidget(note(QStringLiteral("Generate a diagnostics bundle for support. Includes recent errors, perception "
                                       "graph summary, and learning event totals. No source media is included."),
                        11, section));
    auto* zip = tintedButton(QStringLiteral("Generate diagnostics zip"), ZODColor::primary(), section,
                             QStringLiteral("doc.zipper"));
    zip->setObjectName(QStringLiteral("diagnosticsButton"));
    zip->setEnabled(bool(c.generateDiagnostics));
    if (!zip->isEnabled())
        zip->setToolTip(QStringLiteral("Diagnostics bundles are made from the editor window."));
    QObject::connect(zip, &QAbstractButton::clicked, section, [&c] { c.generateDiagnostics(); });
    col->addWidget(leading(zip, section));
    col->addWidget(PanelKit::divider(ZODColor::border(), section));

    auto* hudHead = symbolHeader(QStringLiteral("speedometer"), QStringLiteral("Performance HUD"), section);
    PerformanceHUD* hud = c.hud;
    auto* hudSwitch =
        new PanelSwitch({[hud] { return hud->visible(); }, [hud](const bool& on) { hud->setVisible(on); }}, section);
    hudSwitch->setObjectName(QStringLiteral("hudSwitch"));
    hudHead->addWidget(hudSwitch);
    col->addLayout(hudHead);
    col->addWidget(note(QStringLiteral("Overlay shows FPS / resident memory / last AI inference time. Off by default; "
                                       "persists across launches."),
                        11, section));
    col->addWidget(PanelKit::divider(ZODColor::border(), section));

    auto* undoHead =
        symbolHeader(QStringLiteral("arrow.uturn.backward.circle"), QStringLiteral("Crash-Safe Undo"), section);
    const qint64 entries = Rules::undoLogEntryCount(c.undoLogPath ? c.undoLogPath() : std::nullopt);
    auto* count = PanelKit::label(Rules::undoLogEntryText(entries), 10, ORYNFontWeight::regular,
                                  ZODColor::textSecondary(), false, section);
    count->setObjectName(QStringLiteral("undoLogCount"));
    undoHead->addWidget(count);
    col->addLayout(undoHead);
    col->addWidget(note(QStringLiteral("Every edit command persists a compact diff to ~/.local/share/ORYN/undo/. "
                                       "Survives crashes."),
                        11, section));
    auto* purge =
        tintedButton(QStringLiteral("Purge undo log"), ZODColor::destructive(), section, QStringLiteral("trash"));
    purge->setObjectName(QStringLiteral("purgeUndoButton"));
    purge->setEnabled(bool(c.purgeUndoLog));
    QObject::connect(purge, &QAbstractButton::clicked, section, [&c, refresh] {
        c.purgeUndoLog();
        refresh();
    });
    col->addWidget(leading(purge, section));
    return section;
}

QWidget* SettingsSections::about(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* col = sectionColumn(section, 8);
    col->addWidget(
        PanelKit::label(QStringLiteral("ORYN"), 26, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, section));
    col->addWidget(PanelKit::label(QStringLiteral("AI-first video editor · projects-first workspace"), 12,
                                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, section));
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    col->addWidget(SettingsRows::settingsRow(QStringLiteral("Schema versions"),
                                             QStringLiteral("ai.action-envelope.v1 · auth.v1 · learning.seed.v1"),
                                             false, section));
    col->addWidget(SettingsRows::settingsRow(
        QStringLiteral("License"), QStringLiteral("Closed beta — licensed for evaluation only"), false, section));
    col->addWidget(
        SettingsRows::settingsRow(QStringLiteral("Auth contract"), QStringLiteral("oryn.auth.v1"), false, section));
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    QFont headingFont = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    col->addWidget(
        PanelKit::label(QStringLiteral("Trademark Attribution"), headingFont, ZODColor::textSecondary(), section));
    auto* notice = note(TrademarkAttribution::notice(), 10, section);
    notice->setObjectName(QStringLiteral("trademarkNotice"));
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    col->addWidget(notice);
    return section;
}

} // namespace oryn
