// The AI Behavior section with its creator style, marketplace and style clone parts.

#include "Views/Settings/SettingsSections.h"

#include "AI/LearningEvents/LearningEventExport.h"
#include "AI/LearningEvents/StyleClone.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/Learning/LearningModuleMarketplace.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SettingsRows.h"
#include "Views/Settings/SettingsSectionKit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

using namespace SettingsSectionKit;

namespace {

// "sparkles.tv.fill  Creator Style Library ……  51 curated · 2 yours"
QHBoxLayout* subsectionHeader(const QString& symbol, const QString& title, const QString& trailing, QWidget* parent)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(new SymbolView(symbol, 11, ZODColor::primary(), parent));
    line->addWidget(PanelKit::label(title, 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent));
    line->addStretch(1);
    if (!trailing.isEmpty()) {
        auto* count = PanelKit::label(trailing, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
        count->setObjectName(QStringLiteral("subsectionCount"));
        line->addWidget(count);
    }
    return line;
}

QAbstractButton* accentButton(const QString& text, const QString& symbol, bool filled, std::function<void()> action,
                              QWidget* parent)
{
    auto* button = EditorChrome::flatButton(
        text, ORYNType::systemFont(11, ORYNFontWeight::semibold), filled ? ZODColor::ink1() : ZODColor::primary(),
        filled ? ZODColor::primary() : ZODColor::withOpacity(ZODColor::primary(), 0.2), filled ? 8 : 4, 12, 8,
        std::move(action), filled ? Qt::transparent : ZODColor::withOpacity(ZODColor::primary(), 0.5), parent);
    if (auto* push = qobject_cast<QPushButton*>(button); push && !symbol.isEmpty()) {
        push->setIcon(OrynSymbols::pixmap(symbol, 11, filled ? ZODColor::ink1() : ZODColor::primary(), 2.0));
        push->setIconSize(QSize(12, 12));
    }
    return button;
}

QWidget* creatorStyle(SettingsViewContext& c, QWidget* parent)
{
    auto* part = new QWidget(parent);
    auto* col = sectionColumn(part, 8);
    const auto counts = c.styleProfileCounts ? c.styleProfileCounts() : std::pair<qsizetype, qsizetype>{0, 0};
    col->addLayout(subsectionHeader(QStringLiteral("sparkles.tv.fill"), QStringLiteral("Creator Style Library"),
                                    QStringLiteral("%1 curated · %2 yours").arg(counts.first).arg(counts.second),
                                    part));
    col->addWidget(note(QStringLiteral("Apply any creator's editing style to your project, or generate an inspired "
                                       "edit draft. 14 curated archetypes ship built-in; add more by importing your "
                                       "own clips."),
                        10, part));
    const QString label = c.learning->thresholdOverrideLabel();
    if (!label.isEmpty()) {
        auto* box = new SettingsCard(part);
        box->setObjectName(QStringLiteral("styleOverrideBox"));
        box->setCursor(Qt::ArrowCursor);
        box->setLook(ZODColor::withOpacity(ZODColor::primary(), 0.08), Qt::transparent, 8);
        auto* line = PanelKit::row(box, {8, 8, 8, 8}, 6);
        line->addWidget(swatch(ZODColor::primary(), QSize(6, 6), 3, box));
        auto* text = PanelKit::label(QStringLiteral("Active style override: ") + label, 10, ORYNFontWeight::semibold,
                                     ZODColor::primary(), false, box);
        line->addWidget(text, 1);
        auto* clear = PanelKit::plainButton(QStringLiteral("Clear"), 9, ZODColor::textSecondary(), box);
        clear->setObjectName(QStringLiteral("clearOverrideButton"));
        QObject::connect(clear, &QAbstractButton::clicked, box, [&c] { c.learning->clearThresholdOverride(); });
        line->addWidget(clear);
        col->addWidget(box);
    }
    auto* open = accentButton(
        QStringLiteral("Open Creator Style Library"), QStringLiteral("arrow.up.right.square"), true,
        [&c] {
            if (c.openCreatorStyleLibrary)
                c.openCreatorStyleLibrary();
        },
        part);
    open->setObjectName(QStringLiteral("openCreatorStyleLibrary"));
    open->setEnabled(bool(c.openCreatorStyleLibrary));
    if (!open->isEnabled())
        open->setToolTip(QStringLiteral("The creator style library is not available in this window yet."));
    col->addWidget(leading(open, part));
    return part;
}

QWidget* marketplaceRow(SettingsViewContext& c, const MarketplaceModule& offer,
                        const SettingsSections::Refresh& refresh, QWidget* parent)
{
    auto* row = new SettingsCard(parent);
    row->setObjectName(QStringLiteral("marketplaceRow"));
    row->setProperty("offer", offer.id);
    row->setCursor(Qt::ArrowCursor);
    row->setLook(ZODColor::bgLift(), ZODColor::borderSubtle(), 8);
    auto* line = PanelKit::row(row, {8, 8, 8, 8}, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(4);
    nameLine->addWidget(PanelKit::label(offer.name, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, row));
    if (offer.authorVerified) {
        auto* seal = new SymbolView(QStringLiteral("checkmark.seal.fill"), 9, ZODColor::primary(), row);
        seal->setObjectName(QStringLiteral("verifiedSeal"));
        nameLine->addWidget(seal);
    }
    nameLine->addStretch(1);
    texts->addLayout(nameLine);
    texts->addWidget(PanelKit::label(LearningModuleMarketplace::ratingLine(offer), 9, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, row));
    texts->addWidget(note(offer.description, 10, row));
    line->addLayout(texts, 1);
    auto* import = EditorChrome::flatButton(
        QStringLiteral("Import"), ORYNType::systemFont(10, ORYNFontWeight::semibold), ZODColor::ink1(),
        ZODColor::primary(), 4, 12, 4,
        [&c, offer, refresh] {
            const LearningModule module = LearningModuleMarketplace::importModule(offer, *c.learning);
            c.learning->setActive(module.key);
            refresh();
        },
        Qt::transparent, row);
    import->setObjectName(QStringLiteral("importButton"));
    line->addWidget(import, 0, Qt::AlignTop);
    return row;
}

QWidget* marketplace(SettingsViewContext& c, const SettingsSections::Refresh& refresh, QWidget* parent)
{
    auto* part = new QWidget(parent);
    auto* col = sectionColumn(part, 8);
    const auto& catalog = LearningModuleMarketplace::catalog();
    col->addLayout(subsectionHeader(QStringLiteral("bag.fill"), QStringLiteral("Module Marketplace"),
                                    QStringLiteral("%1 available").arg(catalog.size()), part));
    col->addWidget(note(QStringLiteral("Community-shared LearningModules. Import one to add it to your active modules "
                                       "list."),
                        10, part));
    for (const MarketplaceModule& offer : catalog)
        col->addWidget(marketplaceRow(c, offer, refresh, part));
    return part;
}

QWidget* styleClone(SettingsViewContext& c, const SettingsSections::Refresh& refresh, QWidget* parent)
{
    auto* part = new QWidget(parent);
    auto* col = sectionColumn(part, 8);
    col->addLayout(subsectionHeader(QStringLiteral("person.crop.square.filled.and.at.rectangle"),
                                    QStringLiteral("Clone My Style"), {}, part));
    col->addWidget(note(QStringLiteral("Derive a personal LearningModule from your last 5 exports. Compounds with your "
                                       "learning event log."),
                        10, part));
    auto* line = new QHBoxLayout;
    auto* derive = accentButton(
        QStringLiteral("Derive personal module"), QStringLiteral("wand.and.rays"), false,
        [&c, refresh] {
            StyleClone::deriveAndActivate(c.learningEvents->recent(50), *c.learning);
            refresh();
        },
        part);
    derive->setObjectName(QStringLiteral("deriveModuleButton"));
    line->addWidget(derive);
    line->addStretch(1);
    auto* count = PanelKit::label(CountText::of(c.learningEvents->eventCount(), u"event") + QStringLiteral(" on disk"),
                                  9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, part);
    count->setObjectName(QStringLiteral("cloneEventCount"));
    line->addWidget(count);
    col->addLayout(line);
    return part;
}

} // namespace

QWidget* SettingsSections::ai(SettingsViewContext& c, const Refresh& refresh, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* col = sectionColumn(section, 16);
    col->addWidget(SettingsRows::settingsRow(QStringLiteral("Active learning module"),
                                             c.learning->activeModule().displayName, false, section));
    auto* chips = new QWidget;
    auto* chipRow = PanelKit::row(chips, {}, 6);
    const QList<LearningModule>& modules = c.learning->allModules();
    for (qsizetype i = 0; i < std::min<qsizetype>(7, modules.size()); ++i) {
        const LearningModule& module = modules[i];
        const bool active = module.key == c.learning->activeModuleKey();
        auto* chip = EditorChrome::flatButton(
            module.displayName, ORYNType::systemFont(11, active ? ORYNFontWeight::semibold : ORYNFontWeight::regular),
            active ? ZODColor::textPrimary() : ZODColor::textSecondary(),
            active ? ZODColor::withOpacity(ZODColor::primary(), 0.18) : ZODColor::bgLift(), 8, 10, 5,
            [&c, key = module.key, refresh] {
                c.learning->setActive(key);
                refresh();
            },
            active ? ZODColor::primary() : ZODColor::borderSubtle(), chips);
        chip->setObjectName(QStringLiteral("moduleChip"));
        chip->setProperty("moduleKey", module.key);
        chip->setProperty("active", active);
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    auto* strip = new QScrollArea(section);
    strip->setWidget(chips);
    chips->setAutoFillBackground(false);
    strip->setWidgetResizable(true);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(chips->sizeHint().height() + 2);
    strip->viewport()->setAutoFillBackground(false);
    col->addWidget(strip);
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    col->addWidget(SettingsRows::settingsRow(QStringLiteral("Learning events on disk"),
                                             QString::number(c.learningEvents->eventCount()), false, section));
    const QString consent =
        c.defaults->stringValue(QString::fromLatin1(PersistedKeys::kLearningConsentState)).value_or(QString());
    auto* consentLine = new QHBoxLayout;
    consentLine->addWidget(
        PanelKit::label(QStringLiteral("Learning consent"), 11, ORYNFontWeight::semibold, ZODColor::textSecondary()));
    consentLine->addStretch(1);
    const bool agreed = LearningEventExport::consentButton(consent).next == AILearningConsentState::revoked;
    auto* state = PanelKit::label(LearningEventExport::consentText(consent), 11, ORYNFontWeight::semibold,
                                  agreed ? ZODColor::primary() : ZODColor::textSecondary(), false, section);
    state->setObjectName(QStringLiteral("consentState"));
    consentLine->addWidget(state);
    col->addLayout(consentLine);
    col->addWidget(note(QStringLiteral("ORYN only persists learning events when consent is 'agreed'. Toggle in "
                                       "Privacy & Data."),
                        10, section));
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    col->addWidget(creatorStyle(c, section));
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    col->addWidget(marketplace(c, refresh, section));
    col->addWidget(PanelKit::divider(ZODColor::border(), section));
    col->addWidget(styleClone(c, refresh, section));
    return section;
}

} // namespace oryn
