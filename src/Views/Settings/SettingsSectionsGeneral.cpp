// The account, performance, layout and theme sections, and the category symbols.

#include "Views/Settings/SettingsSections.h"

#include "Core/Activity/ActivityCenter.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Workspace/AppPerformanceMode.h"
#include "Core/Services/AppPerformancePreferences.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/Settings/SettingsSectionRules.h"
#include "Core/Style/ORYNAppearance.h"
#include "Core/Style/ORYNDesignSystem.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SettingsRows.h"
#include "Views/Settings/SettingsSectionKit.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oryn {

namespace Rules = SettingsSectionRules;
using namespace SettingsSectionKit;

QString SettingsSections::icon(SettingsCategory category)
{
    switch (category) {
    case SettingsCategory::account: return QStringLiteral("person.crop.circle");
    case SettingsCategory::performance: return QStringLiteral("speedometer");
    case SettingsCategory::layout: return QStringLiteral("rectangle.3.group");
    case SettingsCategory::theme: return QStringLiteral("paintpalette");
    case SettingsCategory::ai: return QStringLiteral("sparkles");
    case SettingsCategory::shortcuts: return QStringLiteral("keyboard");
    case SettingsCategory::privacy: return QStringLiteral("lock.shield");
    case SettingsCategory::help: return QStringLiteral("questionmark.circle");
    case SettingsCategory::about: return QStringLiteral("info.circle");
    }
    return {};
}

QWidget* SettingsSections::account(SettingsViewContext& c, const Refresh&, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* col = sectionColumn(section, 16);
    for (const SettingsRowText& row : Rules::accountRows(c.accounts->session()))
        col->addWidget(SettingsRows::settingsRow(row.label, row.value, row.mono, section));
    col->addSpacing(4);
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    col->addSpacing(4);
    auto* signOut = tintedButton(QStringLiteral("Sign Out"), ZODColor::destructive(), section);
    signOut->setObjectName(QStringLiteral("signOutButton"));
    QObject::connect(signOut, &QAbstractButton::clicked, section, [&c, signOut] {
        // The stored session goes first: a session left in the keyring would sign in
        // again. The keyring may ask the user first, so the button waits, not the window.
        signOut->setEnabled(false);
        c.accounts->signOutAsync([&c, button = QPointer<QAbstractButton>(signOut)](std::expected<void, QString> done) {
            if (!button)
                return;
            button->setEnabled(true);
            if (!done) {
                c.activity->log(ActivityEntry::Kind::error, QStringLiteral("Sign out failed"), done.error());
                if (c.showError)
                    c.showError(done.error());
                return;
            }
            if (c.dismiss)
                c.dismiss();
        });
    });
    col->addWidget(leading(signOut, section));
    return section;
}

QWidget* SettingsSections::performance(SettingsViewContext& c, const Refresh& refresh, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* col = sectionColumn(section, 16);
    col->addWidget(note(QStringLiteral("Choose how much of your machine ORYN may use during AI analysis and export."),
                        11, section));
    const AppPerformanceMode selected = Rules::selectedPerformanceMode(*c.defaults);
    for (AppPerformanceMode mode : allCases<AppPerformanceMode>()) {
        const bool on = mode == selected;
        auto* row = new SettingsCard(section);
        row->setObjectName(QStringLiteral("performanceRow"));
        row->setProperty("mode", rawValue(mode));
        row->setProperty("selected", on);
        auto* line = PanelKit::row(row, {12, 10, 12, 10}, 10);
        line->addWidget(new SymbolView(on ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"), 14,
                                       on ? ZODColor::primary() : ZODColor::textSecondary(), row),
                        0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(PanelKit::label(AppPerformancePreferences::label(mode), 12, ORYNFontWeight::semibold,
                                         ZODColor::textPrimary(), false, row));
        texts->addWidget(note(AppPerformancePreferences::hint(mode), 11, row));
        line->addLayout(texts, 1);
        row->setLook(on ? ZODColor::withOpacity(ZODColor::primary(), 0.12) : Qt::transparent, ZODColor::borderSubtle(),
                     8);
        QObject::connect(row, &QAbstractButton::clicked, section, [&c, mode, refresh] {
            AppPerformancePreferences::saveMode(*c.defaults, mode);
            refresh();
        });
        col->addWidget(row);
    }
    return section;
}

QWidget* SettingsSections::layout(SettingsViewContext& c, const Refresh& refresh, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* col = sectionColumn(section, 16);
    const QString stored = Rules::storedWorkspacePreset(*c.defaults);
    auto* current = new QHBoxLayout;
    current->setSpacing(6);
    current->addWidget(note(QStringLiteral("Workspace preset:"), 11, section));
    auto* name = PanelKit::label(WorkspacePresetLayout::of(Rules::workspacePresetShown(stored)).title, 11,
                                 ORYNFontWeight::semibold, ZODColor::textPrimary(), false, section);
    name->setObjectName(QStringLiteral("workspacePresetName"));
    current->addWidget(name);
    current->addStretch(1);
    col->addLayout(current);
    col->addWidget(note(QStringLiteral("Snaps the editor's browser / inspector widths, the inspector tab, and scope "
                                       "visibility. Manual adjustments persist per project."),
                        11, section));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const std::optional<WorkspacePreset> emphasised = Rules::emphasisedWorkspacePreset(stored);
    for (WorkspacePreset preset : allCases<WorkspacePreset>()) {
        const WorkspacePresetLayout info = WorkspacePresetLayout::of(preset);
        const bool on = emphasised == preset;
        auto* button = new SettingsCard(section);
        button->setObjectName(QStringLiteral("workspacePresetButton"));
        button->setProperty("preset", rawValue(preset));
        button->setProperty("emphasised", on);
        auto* inner = PanelKit::column(button, {6, 10, 6, 10}, 4);
        inner->addWidget(new SymbolView(info.symbol, 16, on ? ZODColor::primary() : ZODColor::textSecondary(), button),
                         0, Qt::AlignHCenter);
        auto* title = PanelKit::label(info.title, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, button);
        title->setAlignment(Qt::AlignCenter);
        inner->addWidget(title);
        auto* summary =
            PanelKit::label(info.summary(), 8, ORYNFontWeight::semibold, ZODColor::textSecondary(), true, button);
        summary->setAlignment(Qt::AlignCenter);
        inner->addWidget(summary);
        button->setLook(on ? ZODColor::withOpacity(ZODColor::primary(), 0.15) : ZODColor::bgLift(),
                        on ? ZODColor::withOpacity(ZODColor::primary(), 0.5) : ZODColor::borderSubtle(), 8);
        const QString key = rawValue(preset);
        QObject::connect(button, &QAbstractButton::clicked, section, [&c, key, refresh] {
            if (c.chooseWorkspacePreset)
                c.chooseWorkspacePreset(key);
            refresh();
        });
        buttons->addWidget(button, 1);
    }
    col->addLayout(buttons);
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    const std::pair<const char*, const char*> switches[] = {
        {"Smart snapping", "Clips snap to nearby edits + the playhead."},
        {"Skimming", "Preview frames under the cursor without clicking."},
        {"Audio skimming", "Play short audio bursts while skimming."},
        {"Fixed playhead", "Playhead stays centered; timeline scrolls under it."},
    };
    const Binding<bool>* bindings[] = {&c.snappingEnabled, &c.skimmingEnabled, &c.audioSkimmingEnabled,
                                       &c.fixedPlayheadEnabled};
    for (int i = 0; i < 4; ++i)
        col->addWidget(SettingsRows::settingsToggle(QString::fromUtf8(switches[i].first), *bindings[i],
                                                    QString::fromUtf8(switches[i].second), section));
    return section;
}

QWidget* SettingsSections::theme(SettingsViewContext& c, const Refresh& refresh, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* col = sectionColumn(section, 16);
    col->addWidget(heading(QStringLiteral("DESIGN SYSTEM"), section));
    col->addWidget(note(QStringLiteral("Choose a visual identity. Changes colors, shadows, and corner radii across the "
                                       "entire app. Does not affect functionality or AI behavior."),
                        11, section));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    int index = 0;
    for (ORYNDesignSystemId id : allCases<ORYNDesignSystemId>()) {
        const ORYNDesignSystemDef& def = ORYNDesignSystems::system(id);
        const bool current = id == c.appearance->designSystem();
        auto* card = new SettingsCard(section);
        card->setObjectName(QStringLiteral("designSystemCard"));
        card->setProperty("designSystem", rawValue(id));
        card->setProperty("current", current);
        auto* inner = PanelKit::column(card, {12, 12, 12, 12}, 6);
        auto* chips = new QHBoxLayout;
        chips->setSpacing(4);
        for (const QColor& chip : {def.palette.bgDeep, def.palette.bgPanel, def.palette.accent, def.palette.aiPurple})
            chips->addWidget(swatch(chip, QSize(14, 14), 4, card));
        chips->addStretch(1);
        if (current)
            chips->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 12, def.palette.accent, card));
        inner->addLayout(chips);
        inner->addWidget(PanelKit::label(def.name, 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, card));
        auto* description = note(def.description, 10, card);
        inner->addWidget(description);
        card->setLook(current ? ZODColor::withOpacity(def.palette.accent, 0.08) : ZODColor::bgLift(),
                      current ? def.palette.accent : ZODColor::borderSubtle(), 8, current ? 1.5 : 1.0);
        QObject::connect(card, &QAbstractButton::clicked, section, [&c, id, refresh] {
            c.appearance->setDesignSystem(id);
            refresh();
        });
        grid->addWidget(card, index / 2, index % 2);
        ++index;
    }
    col->addLayout(grid);
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    col->addWidget(heading(QStringLiteral("THEME MODE"), section));
    auto* modes = new QHBoxLayout;
    modes->setSpacing(8);
    const ThemeMode currentMode = Rules::currentThemeMode(*c.defaults);
    for (ThemeMode mode : allCases<ThemeMode>()) {
        const bool on = mode == currentMode;
        auto* button = EditorChrome::flatButton(
            Rules::themeModeLabel(mode),
            ORYNType::systemFont(11, on ? ORYNFontWeight::semibold : ORYNFontWeight::regular),
            on ? ZODColor::textPrimary() : ZODColor::textSecondary(),
            on ? ZODColor::withOpacity(ZODColor::accent(), 0.2) : ZODColor::bgPanel(), 8, 12, 8,
            [&c, mode, refresh] {
                if (c.chooseThemeMode)
                    c.chooseThemeMode(rawValue(mode));
                else
                    c.defaults->setString(QLatin1String(PersistedKeys::kThemeMode), rawValue(mode));
                refresh();
            },
            on ? ZODColor::accent() : ZODColor::borderSubtle(), section);
        button->setObjectName(QStringLiteral("themeModeButton"));
        button->setProperty("mode", rawValue(mode));
        button->setProperty("current", on);
        modes->addWidget(button);
    }
    modes->addStretch(1);
    col->addLayout(modes);
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(8);
    const ORYNDesignSystemPalette palette = c.appearance->cachedPalette();
    const std::pair<const char*, QColor> named[] = {
        {"Accent", palette.accent}, {"AI", palette.aiPurple},    {"Success", palette.green},
        {"Danger", palette.red},    {"Warning", palette.orange},
    };
    for (const auto& [label, color] : named) {
        auto* box = new QWidget(section);
        box->setObjectName(QStringLiteral("paletteSwatch"));
        box->setProperty("swatchColor", color);
        auto* v = PanelKit::column(box, {}, 4);
        v->addWidget(swatch(color, QSize(48, 28), 8, box));
        auto* name = PanelKit::label(QString::fromLatin1(label), 8, ORYNFontWeight::semibold, ZODColor::textSecondary(),
                                     false, box);
        v->addWidget(name);
        swatches->addWidget(box);
    }
    swatches->addStretch(1);
    col->addLayout(swatches);
    return section;
}

} // namespace oryn
