/*
 * Builds the scopes window and keeps it in step with its VideoScopesStore. Tabs, toggle and slider
 * write to the store only; the store's changed signal goes through the coalescer to sync(), which
 * reads the store and updates the widgets. The measurement is passed on to the canvas, and a
 * placeholder takes the canvas's place when there is none.
 */
#include "Views/Panels/Video/VideoScopes/ORYNVideoScopesPanel.h"

#include "Core/Style/ZODColor.h"
#include "Media/Viewer/VideoScopesStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Video/VideoScopes/VideoScopeCanvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Tab order from left to right. sync() pairs m_tabs[i] with kTabs[i], so the constructor must add
// exactly one button per entry, in this order.
constexpr std::pair<ColorScopeType, const char*> kTabs[] = {{ColorScopeType::waveform, "Waveform"},
                                                            {ColorScopeType::vectorscope, "Vectorscope"},
                                                            {ColorScopeType::histogram, "Histogram"},
                                                            {ColorScopeType::rgbParade, "Parade"}};

QWidget* rule(QWidget* parent)
{
    return Kit::divider(ZODColor::withOpacity(ZODColor::textPrimary(), 0.1), parent);
}

} // namespace

// The store is created first because the controls' bindings read and write it. The sync callback
// touches nearly every widget, so observing the store and the first sync() come last, once all of
// them exist.
ORYNVideoScopesPanel::ORYNVideoScopesPanel(EditorStore& store, JobRegistry& jobs, QWidget* parent)
    : QWidget(parent)
    , m_store(new VideoScopesStore(store, jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("videoScopesPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(480, 340));
    Kit::fill(this, Qt::black);
    // Kit::bar() hands back the bar's layout through this pointer, so the bar has to be made
    // before anything is added to `head`. The footer's `foot` works the same way.
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::bar(this, QMargins(8, 4, 8, 4), 4, &head, ZODColor::bgDeep()));
    for (const auto& [type, label] : kTabs) {
        auto* tab = new QPushButton(QString::fromLatin1(label), this);
        tab->setObjectName(QStringLiteral("scopeTab"));
        tab->setFlat(true);
        // The init-capture copies the type, so each button keeps its own scope after the loop has
        // moved on.
        connect(tab, &QPushButton::clicked, this, [this, t = type] { m_store->setActiveScope(t); });
        head->addWidget(tab);
        m_tabs.append(tab);
    }
    head->addStretch(1);
    // The toggle holds no state of its own to keep in step: it reads and writes the store through
    // this getter and setter. The gain slider is bound the same way.
    m_overlay = new BoundToggle(
        {[this] { return m_store->showsOverlay(); }, [this](const bool& on) { m_store->setShowsOverlay(on); }},
        QStringLiteral("IRE"), this);
    m_overlay->setObjectName(QStringLiteral("ireToggle"));
    head->addWidget(m_overlay);
    column->addWidget(rule(this));

    m_canvas = new VideoScopeCanvas(this);
    m_canvas->setObjectName(QStringLiteral("scopeCanvas"));
    column->addWidget(m_canvas, 1);
    // Canvas and placeholder both sit in the column with stretch 1. sync() shows exactly one of
    // them, and as a hidden widget takes no room in a Qt layout, the visible one fills the space
    // between the two rules.
    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(QStringLiteral("noDataPlaceholder"));
    Kit::fill(m_placeholder, ZODColor::bgDeep());
    auto* placeholder = Kit::column(m_placeholder, {}, 8);
    placeholder->addStretch(1);
    auto* icon = new QLabel(m_placeholder);
    icon->setPixmap(OrynSymbols::pixmap(QStringLiteral("waveform.slash"), 22,
                                        ZODColor::withOpacity(ZODColor::textPrimary(), 0.2), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    placeholder->addWidget(icon);
    QLabel* hint = Kit::label(QStringLiteral("No frame at the playhead to measure"), 10, ORYNFontWeight::regular,
                              ZODColor::withOpacity(ZODColor::textPrimary(), 0.3), false, m_placeholder);
    hint->setAlignment(Qt::AlignCenter);
    placeholder->addWidget(hint);
    placeholder->addStretch(1);
    column->addWidget(m_placeholder, 1);
    column->addWidget(rule(this));

    QHBoxLayout* foot = nullptr;
    column->addWidget(Kit::bar(this, QMargins(8, 4, 8, 4), 8, &foot, ZODColor::bgDeep()));
    foot->addWidget(Kit::label(QStringLiteral("Gain"), 9, ORYNFontWeight::regular,
                               ZODColor::withOpacity(ZODColor::textPrimary(), 0.5), false, this));
    m_gain = new BoundSlider({[this] { return m_store->gain(); }, [this](const double& v) { m_store->setGain(v); }},
                             VideoScopesStore::kMinGain, VideoScopesStore::kMaxGain, this);
    m_gain->setObjectName(QStringLiteral("gainSlider"));
    m_gain->setFixedWidth(160);
    foot->addWidget(m_gain);
    m_gainText =
        Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::withOpacity(ZODColor::textPrimary(), 0.5), true, this);
    m_gainText->setObjectName(QStringLiteral("gainText"));
    // The fixed width keeps the footer from shifting as the gain text changes.
    m_gainText->setFixedWidth(32);
    foot->addWidget(m_gainText);
    foot->addStretch(1);
    m_frameText =
        Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::withOpacity(ZODColor::textPrimary(), 0.3), true, this);
    m_frameText->setObjectName(QStringLiteral("frameText"));
    foot->addWidget(m_frameText);

    m_sync->observe(m_store, &VideoScopesStore::changed);
    sync();
}

// Nothing is deleted by hand: the child widgets are destroyed with the panel through Qt's parent
// ownership.
ORYNVideoScopesPanel::~ORYNVideoScopesPanel() = default;

// Brings the widgets up to date before returning, without waiting for the coalescer. The direct
// sync() makes the result independent of what flush() had to do; running it twice is harmless,
// since it calls no store setter.
void ORYNVideoScopesPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNVideoScopesPanel::sync()
{
    const VideoScopesStore& s = *m_store;
    for (int i = 0; i < m_tabs.size(); ++i) {
        // The whole look is set again for every tab on each pass, so the tab that was active
        // before loses its fill and bold weight without being tracked.
        const bool active = kTabs[i].first == s.activeScope();
        Kit::styleLook(
            m_tabs[i],
            {.normal = {.text = active ? ZODColor::textPrimary() : ZODColor::withOpacity(ZODColor::textPrimary(), 0.4),
                        .fill = active ? ZODColor::withOpacity(ZODColor::textPrimary(), 0.12) : QColor(Qt::transparent),
                        .edge = Kit::SheetEdge::nothing(),
                        .radius = 4,
                        .padding = {4, 8},
                        .fontPt = 9,
                        .weight = active ? 600 : 400}});
    }
    m_overlay->sync();
    m_gain->sync();
    m_gainText->setText(QString::asprintf("%.1f×", s.gain()));
    // An empty measurement still goes to setScope(), so the canvas drops its old data instead of
    // keeping a stale frame while hidden. The frame text is cleared too, as there is no measured
    // frame to name.
    const bool has = s.scopes().has_value();
    m_canvas->setVisible(has);
    m_placeholder->setVisible(!has);
    m_canvas->setScope(s.scopes(), s.activeScope(), s.gain(), s.showsOverlay());
    m_frameText->setText(has ? QStringLiteral("frame %1").arg(s.measuredFrame()) : QString());
}

} // namespace oryn
