/*
 * Keeps the inspector column in step with the editor store. Store, analysis and cache signals, tab
 * clicks and several setters ask m_sync for a sync(), which shows the batch page for more than one
 * selected clip and otherwise the tab row with the empty state or one tab's page. It then hands
 * the selected clip to a sync function per tab; those build inspectors on demand and drop the ones
 * made for another clip. Edits travel back through callbacks bound to a clip ID, so an inspector
 * must not outlive its clip's turn.
 */
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Components/PanelKit.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Handlers/EffectStackHandlers.h"
#include "Actions/Handlers/EffectSwitchHandlers.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/EffectPresetStore.h"
#include "Core/Store/Inspector/AudioInspectorModel.h"
#include "Core/Store/Inspector/AudioInspectorRules.h"
#include "Core/Store/Inspector/BatchSelectionSummary.h"
#include "Core/Store/Inspector/InfoInspectorRules.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Store/Inspector/VideoTransformModel.h"
#include "Core/Style/ZODColor.h"
#include "Media/ClipAudioAnalysisCache.h"
#include "Media/InspectorMediaFacts.h"
#include "Media/WaveformCache.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNAudioInspector.h"
#include "Views/Editor/Inspector/ORYNBatchInspector.h"
#include "Views/Editor/Inspector/ORYNEffectsInspector.h"
#include "Views/Editor/Inspector/ORYNInfoInspector.h"
#include "Views/Editor/Inspector/ORYNInspectorEmptyState.h"
#include "Views/Editor/Inspector/ORYNMarkersInspector.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oryn {

namespace {

// Effects and AI use the same symbol in both states, so on those tabs only the colour and the
// underline tell that the tab is selected.
QString selectedSymbol(ORYNInspectorTab tab, bool selected)
{
    switch (tab) {
    case ORYNInspectorTab::video: return selected ? QStringLiteral("film.fill") : QStringLiteral("film");
    case ORYNInspectorTab::audio:
        return selected ? QStringLiteral("speaker.wave.2.fill") : QStringLiteral("speaker.wave.2");
    case ORYNInspectorTab::info: return selected ? QStringLiteral("info.circle.fill") : QStringLiteral("info.circle");
    case ORYNInspectorTab::effects: return QStringLiteral("wand.and.stars");
    case ORYNInspectorTab::markers: return selected ? QStringLiteral("flag.fill") : QStringLiteral("flag");
    case ORYNInspectorTab::ai: return QStringLiteral("sparkles");
    }
    return {};
}

/// One tab of the tab row: its symbol, accent and underlined while selected.
class InspectorTabButton : public QAbstractButton {
public:
    InspectorTabButton(ORYNInspectorTab tab, QWidget* parent)
        : QAbstractButton(parent)
        , m_tab(tab)
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(rawValue(tab));
        setAccessibleName(rawValue(tab));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The fade drives m_mix between 0 (grey) and 1 (accent); paintEvent() reads nothing else
        // from the animation.
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(120);
        m_fade->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_mix = v.toDouble();
            update();
        });
    }
    // The fade starts from the current m_mix, not from the far end, so a change halfway does not
    // jump: a button deselected at 0.6 fades from 0.6 to 0. A button that is not visible takes the
    // end value at once.
    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        m_fade->stop();
        m_fade->setStartValue(m_mix);
        m_fade->setEndValue(selected ? 1.0 : 0.0);
        if (isVisible())
            m_fade->start();
        else
            m_mix = selected ? 1.0 : 0.0;
        update();
    }
    bool selected() const { return m_selected; }
    QSize sizeHint() const override { return {36, 12 + 16}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor grey = ZODColor::literal(0.4, 0.4, 0.4);
        const QColor accent = ZODColor::accent();
        // Each channel is interpolated on its own. With a grey channel of 102 and an accent
        // channel of 202, an m_mix of 0.5 gives 152.
        QColor color(qRound(grey.red() + (accent.red() - grey.red()) * m_mix),
                     qRound(grey.green() + (accent.green() - grey.green()) * m_mix),
                     qRound(grey.blue() + (accent.blue() - grey.blue()) * m_mix));
        // Disabled is tested first, so a disabled tab shows no hover effect. Hover brightens
        // unselected tabs only and leaves the accent of the selected one alone.
        if (!isEnabled())
            color = ZODColor::withOpacity(grey, 0.45);
        else if (m_hovered && !m_selected)
            color = color.lighter(135);
        OrynSymbols::paint(p, QRectF(rect()), selectedSymbol(m_tab, m_selected), 12, color);
        if (m_selected)
            p.fillRect(QRectF(8, height() - 2, width() - 16, 2), accent);
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hovered = false;
        update();
    }

private:
    ORYNInspectorTab m_tab;
    bool m_selected = false;
    bool m_hovered = false;
    double m_mix = 0;
    QVariantAnimation* m_fade;
};

// Both scroll bars are hidden, but the vertical one still holds the scroll position, which the
// sync functions set to 0 for a new page. The viewport does not fill itself, so the panel's
// background shows through.
QScrollArea* plainScroll(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// The general template has no body; only the specialisations below can be linked. Another
// callbacks type needs its own specialisation.
template <class Callbacks>
void overlay(Callbacks& base, const Callbacks& overrides);

template <>
void overlay(InfoInspectorCallbacks& c, const InfoInspectorCallbacks& o)
{
    // An unset override leaves the base callback in place, so a caller can replace one action and
    // keep the rest. A callback added to the struct needs its own take() line here, or its
    // override has no effect.
    const auto take = [](auto& to, const auto& from) {
        if (from)
            to = from;
    };
    take(c.onTranscribe, o.onTranscribe);
    take(c.onTitleTextChange, o.onTitleTextChange);
    take(c.onTitleStyleChange, o.onTitleStyleChange);
    take(c.onColorLabelChange, o.onColorLabelChange);
    take(c.onNotesChange, o.onNotesChange);
    take(c.onRatingChange, o.onRatingChange);
    take(c.onClipNameChange, o.onClipNameChange);
    take(c.onKeywordsChange, o.onKeywordsChange);
    take(c.onRoleChange, o.onRoleChange);
    take(c.onPickNextTake, o.onPickNextTake);
    take(c.onPickPrevTake, o.onPickPrevTake);
    take(c.onFinalizeAudition, o.onFinalizeAudition);
    take(c.onJumpToMarker, o.onJumpToMarker);
    take(c.onRevealFile, o.onRevealFile);
}

template <>
void overlay(BatchInspectorCallbacks& c, const BatchInspectorCallbacks& o)
{
    const auto take = [](auto& to, const auto& from) {
        if (from)
            to = from;
    };
    take(c.onBatchDelete, o.onBatchDelete);
    take(c.onBatchAssignRole, o.onBatchAssignRole);
    take(c.onBatchDisable, o.onBatchDisable);
    take(c.onBatchColorGrade, o.onBatchColorGrade);
    take(c.onBatchVolume, o.onBatchVolume);
    take(c.onBatchSpeed, o.onBatchSpeed);
    take(c.onBatchRating, o.onBatchRating);
    take(c.onBatchColorLabel, o.onBatchColorLabel);
}

} // namespace

// Widgets come first, then m_sync and its observers, and last a direct sync() that fills the panel
// before the constructor returns. The button handlers use m_sync before it is assigned in the
// text, but they run only on a click, when it exists.
ORYNInspectorPanel::ORYNInspectorPanel(EditorStore& store, Binding<ORYNInspectorTab> tab, Scheduler& scheduler,
                                       InspectorSectionFlags* flags, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_customRoles(CustomRoleStore::forDefaults(store.defaults()))
    , m_tab(std::move(tab))
    , m_scheduler(scheduler)
    , m_flags(flags)
    , m_facts(new InspectorMediaFacts(this))
    , m_audioAnalysis(&ClipAudioAnalysisCache::of(store))
    , m_effectPresets(EffectPresetStore::forDefaults(store.defaults()))
{
    setAttribute(Qt::WA_StyledBackground, false);
    applyInspectorPalette(this);
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_root = new QStackedWidget(this);
    outer->addWidget(m_root);

    m_panel = new QWidget(m_root);
    auto* col = new QVBoxLayout(m_panel);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(0);
    tabRow->setContentsMargins(0, 0, 0, 0);
    // Buttons are appended in the order of the enum's case list, and tabButton() looks them up by
    // the enum's number. The list therefore has to run in numeric order from 0 without gaps.
    for (const auto& c : EnumTraits<ORYNInspectorTab>::cases) {
        auto* button = new InspectorTabButton(c.value, m_panel);
        button->setObjectName(QStringLiteral("tab_") + rawValue(c.value));
        // The AI button starts disabled because its page comes from outside; setAITab() enables it
        // once there is a function to make the page.
        button->setEnabled(c.value != ORYNInspectorTab::ai && isTabAvailable(c.value));
        // The tab binding is not among the things m_sync observes, so the click asks for the sync
        // itself after storing the new tab.
        connect(button, &QAbstractButton::clicked, this, [this, value = c.value] {
            m_tab.set(value);
            m_sync->request();
        });
        tabRow->addWidget(button, 1);
        m_tabButtons.append(button);
    }
    col->addLayout(tabRow);
    col->addWidget(PanelKit::divider(ZODColor::withOpacity(ZODColor::borderDefault(), 0.45), m_panel));

    m_header = new QWidget(m_panel);
    auto* headerCol = new QVBoxLayout(m_header);
    headerCol->setContentsMargins(0, 0, 0, 0);
    headerCol->setSpacing(0);
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->setSpacing(8);
    m_headerName = inspectorText(QString(), 11, ZODColor::textPrimary(), m_header, ORYNFontWeight::semibold);
    // The Ignored policy keeps a long clip name from setting the panel's minimum width. The name
    // takes the space left over, while the duration keeps its full size.
    m_headerName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_headerDuration = inspectorText(QString(), 10, ZODColor::textSecondary(), m_header, ORYNFontWeight::regular, true);
    m_headerDuration->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    headerRow->addWidget(m_headerName, 1);
    headerRow->addWidget(m_headerDuration);
    headerCol->addLayout(headerRow);
    headerCol->addWidget(PanelKit::divider(ZODColor::borderSubtle(), m_header));
    col->addWidget(m_header);

    m_content = new QStackedWidget(m_panel);
    // The Info and Markers tabs are built when first shown (see showInfo(),
    // showMarkers()): a window opens on the empty state, and a tab never looked at
    // costs nothing on each edit.
    m_infoScroll = plainScroll(m_content);
    m_content->addWidget(m_infoScroll);
    m_videoScroll = plainScroll(m_content);
    m_content->addWidget(m_videoScroll);
    m_audioScroll = plainScroll(m_content);
    m_content->addWidget(m_audioScroll);
    m_effectsScroll = plainScroll(m_content);
    m_content->addWidget(m_effectsScroll);
    m_aiScroll = plainScroll(m_content);
    m_aiScroll->setObjectName(QStringLiteral("aiScroll"));
    m_content->addWidget(m_aiScroll);
    col->addWidget(m_content, 1);
    m_root->addWidget(m_panel);

    // All observed changes lead to the same sync(), which reads the current state afresh and needs
    // no detail from the signal. A new source of shown data has to be observed here, or the panel
    // stays stale until something else changes.
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&m_store, &EditorStore::selectedClipIDsChanged);
    m_sync->observe(&m_store, &EditorStore::timelineChanged);
    m_sync->observe(&m_store, &EditorStore::selectedTimelineIDChanged);
    m_sync->observe(&m_store, &EditorStore::projectChanged);
    m_sync->observe(&m_store.analysis(), &AnalysisResults::clipQualityReportsChanged);
    m_sync->observe(&m_store.analysis(), &AnalysisResults::transcriptWordsChanged);
    m_sync->observe(m_customRoles.get(), &CustomRoleStore::changed);
    m_sync->observe(m_audioAnalysis, &ClipAudioAnalysisCache::changed);
    m_sync->observe(&m_audioAnalysis->waveforms(), &WaveformCache::cacheChanged);
    m_sync->observe(m_effectPresets.get(), &EffectPresetStore::changed);
    // The playhead only moves the video tab's keyframe buttons; it rebuilds nothing.
    connect(&m_store, &EditorStore::playheadFrameChanged, this, [this](qint64 frame) {
        if (m_video)
            m_video->setPlayheadFrame(frame);
    });
    // Called directly rather than requested, so that a page is chosen and the tab buttons are set
    // before the panel is first painted.
    sync();
}

ORYNInspectorPanel::~ORYNInspectorPanel() = default;

// The tabs are listed one by one, so a new enumerator stays unavailable until it is added here.
// Whether the AI page can really be shown is decided in hasTab().
bool ORYNInspectorPanel::isTabAvailable(ORYNInspectorTab tab)
{
    return tab == ORYNInspectorTab::video || tab == ORYNInspectorTab::info || tab == ORYNInspectorTab::markers
        || tab == ORYNInspectorTab::audio || tab == ORYNInspectorTab::effects || tab == ORYNInspectorTab::ai;
}

// Falls back to Info without writing to the binding. If the binding says AI while no maker is set,
// Info is shown, and the AI page comes up on a sync after setAITab() supplies one.
ORYNInspectorTab ORYNInspectorPanel::shownTab() const
{
    const ORYNInspectorTab tab = m_tab.get();
    return hasTab(tab) ? tab : ORYNInspectorTab::info;
}

// Having a batch page is not enough; it must also be the current one. This is false between
// setCallbackOverrides() clearing the pointer and the sync that builds a new page.
bool ORYNInspectorPanel::showsBatch() const
{
    return m_batch && m_root->currentWidget() == m_batch;
}

bool ORYNInspectorPanel::showsEmptyState() const
{
    return m_empty && m_content->currentWidget() == m_empty;
}

// Returns null for a number outside the list, because QList::value() gives a default value there;
// setAITab() checks for that.
QAbstractButton* ORYNInspectorPanel::tabButton(ORYNInspectorTab tab) const
{
    return m_tabButtons.value(static_cast<qsizetype>(tab));
}

// Clearing m_shownClipID makes the next sync() see the selected clip as new, so the info tab gets
// merged callbacks. That also scrolls it to the top. The batch page is dropped and rebuilt by the
// same sync if several clips are still selected.
void ORYNInspectorPanel::setCallbackOverrides(InfoInspectorCallbacks info, BatchInspectorCallbacks batch)
{
    m_infoOverrides = std::move(info);
    m_batchOverrides = std::move(batch);
    m_shownClipID.reset(); // hand the info tab its callbacks again
    if (m_batch) {
        m_batch->deleteLater();
        m_batch = nullptr;
    }
    m_sync->request();
}

// A page built by the previous function is removed at once, and the next sync builds a new one if
// the AI tab is shown. Passing an empty function turns the tab off: its button is disabled and
// shownTab() falls back to Info.
void ORYNInspectorPanel::setAITab(std::function<QWidget*()> make)
{
    m_makeAI = std::move(make);
    if (m_ai) {
        // takeWidget() hands ownership back to the panel, so the scroll area no longer refers to
        // the page when it is deleted.
        m_aiScroll->takeWidget();
        delete m_ai;
    }
    if (QAbstractButton* button = tabButton(ORYNInspectorTab::ai))
        button->setEnabled(hasTab(ORYNInspectorTab::ai));
    m_sync->request();
}

bool ORYNInspectorPanel::hasTab(ORYNInspectorTab tab) const
{
    return isTabAvailable(tab) && (tab != ORYNInspectorTab::ai || m_makeAI);
}

// The page exists only while its tab is shown, and repeated syncs on that tab keep the same page.
// The batch branch of sync() returns before this call, so a multiple selection alone does not end
// the page.
void ORYNInspectorPanel::syncAI(bool shown)
{
    if (!shown || !m_makeAI) {
        // Leaving the tab ends it and its state (history, toggles, the export result).
        if (m_ai) {
            m_aiScroll->takeWidget();
            delete m_ai;
        }
        return;
    }
    if (!m_ai) {
        m_ai = m_makeAI();
        m_aiScroll->setWidget(m_ai);
        m_aiScroll->verticalScrollBar()->setValue(0);
    }
}

// Read only when syncAudio() builds an inspector. One that is already open keeps the foot it has,
// and no sync is requested here.
void ORYNInspectorPanel::setAudioFoot(std::function<QWidget*()> make)
{
    m_audioFoot = std::move(make);
}

// Asked once per new video inspector, with the clip's ID. Without a function the inspector is
// built with no automatic grade.
void ORYNInspectorPanel::setAutoGrade(std::function<std::optional<GradeParams>(const QString& clipID)> grade)
{
    m_autoGrade = std::move(grade);
}

// The function gets the clip's ID and the scope sampler of the inspector being built, so what it
// makes must not use the sampler after that inspector is gone.
void ORYNInspectorPanel::setVideoFoot(std::function<QWidget*(const QString&, ClipScopeSampler&)> make)
{
    m_videoFoot = std::move(make);
}

// The send function goes to both the video and the audio inspector, the sample test to the video
// one alone. Both are copied when an inspector is built, so a later change reaches only inspectors
// built after it.
void ORYNInspectorPanel::setAICommandHandler(std::function<void(const QString&)> send,
                                             std::function<bool()> colorMatchSampled)
{
    m_aiSend = std::move(send);
    m_aiSampled = std::move(colorMatchSampled);
}

// Nothing is stored here, so without a video inspector there is nothing to update; a later one
// gets the sample test among its callbacks.
void ORYNInspectorPanel::colorMatchSampleChanged()
{
    if (m_video)
        m_video->refreshColorMatch();
}

void ORYNInspectorPanel::setApplyContext(std::function<PanelApplyContext()> context)
{
    m_applyContext = std::move(context);
}

// A context function set by the window wins, and clipID is then not used: the window decides which
// clip is meant. Otherwise the context holds just the store and the given clip, with the last two
// members left empty, which is why callers test showStatus before using it.
PanelApplyContext ORYNInspectorPanel::applyContext(const QString& clipID) const
{
    if (m_applyContext)
        return m_applyContext();
    return PanelApplyContext{m_store, clipID, {}, {}};
}

// Holds markers for one clip at a time, and each call replaces the previous set. sync() passes
// them on only while the selected clip's ID equals the stored owner, so a late result for another
// clip is not shown on the wrong one.
void ORYNInspectorPanel::setClipMarkers(const QString& clipID, QList<Marker> markers)
{
    m_clipMarkersOwner = clipID;
    m_clipMarkers = std::move(markers);
    m_sync->request();
}

// The panel goes first because its sync may create, replace or remove the inspectors; flushing
// them earlier could work on one about to be dropped.
void ORYNInspectorPanel::syncNow()
{
    m_sync->flush();
    if (m_info)
        m_info->syncNow();
    if (m_batch)
        m_batch->syncNow();
    if (m_markers)
        m_markers->syncNow();
    if (m_video)
        m_video->syncNow();
    if (m_audio)
        m_audio->syncNow();
}

void ORYNInspectorPanel::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ZODColor::bgPanel());
}

// The overrides are laid on last, so they can replace the store's actions and the reveal action
// set here.
InfoInspectorCallbacks ORYNInspectorPanel::infoCallbacks(const QString& clipID)
{
    InfoInspectorCallbacks callbacks = InspectorStoreActions::info(m_store, clipID);
    // Opens the folder that holds the file (local files only).
    callbacks.onRevealFile = [](const QString& path) {
        // A path that is not an existing file does nothing. For /a/b/c.mov the folder /a/b is
        // opened, not the movie itself.
        const QFileInfo file(path);
        if (file.isFile())
            QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
    };
    overlay(callbacks, m_infoOverrides);
    return callbacks;
}

// Built on first use and then kept. sync() calls this before it compares clip IDs, so the cleared
// m_shownClipID gets the new tab its callbacks in the same pass.
void ORYNInspectorPanel::showInfo()
{
    if (!m_info) {
        m_info = new ORYNInfoInspector(m_facts, m_flags);
        m_infoScroll->setWidget(m_info);
        m_shownClipID.reset(); // hand the new tab the inspected clip's callbacks
    }
    m_content->setCurrentWidget(m_infoScroll);
}

// This page goes into the stack directly, without a scroll area from plainScroll(). It is given
// the store itself, and sync() passes it no clip.
void ORYNInspectorPanel::showMarkers()
{
    if (!m_markers) {
        m_markers = new ORYNMarkersInspector(m_store, m_content);
        m_content->addWidget(m_markers);
    }
    m_content->setCurrentWidget(m_markers);
}

ORYNVideoInspector* ORYNInspectorPanel::videoInspector() const
{
    return m_video;
}

// Works in three steps: drop an inspector made for another clip, build one if the tab is shown,
// then pass on the clip's current state. Changing the tab alone does not drop it, so returning to
// Video with the same clip finds the same inspector, kept up to date meanwhile.
void ORYNInspectorPanel::syncVideo(const std::optional<Clip>& clip, bool shown)
{
    if (m_video && (!clip || !m_video->model().clip() || m_video->model().clip()->id != clip->id)) {
        // Going away sends its pending grade to the clip it was made for.
        m_videoScroll->takeWidget();
        delete m_video;
    }
    if (!m_video && clip && shown) {
        // What the tab's edits have to say goes to the window's status banner.
        VideoInspectorCallbacks videoCallbacks = InspectorStoreActions::video(
            m_store, clip->id, [this, clipID = clip->id](const QString& message, WorkspaceActionTone tone) {
                if (const PanelApplyContext context = applyContext(clipID); context.showStatus)
                    context.showStatus(message, tone);
            });
        videoCallbacks.onAICommand = m_aiSend;
        videoCallbacks.colorMatchSampled = m_aiSampled;
        // The clip's whole effect stack, kept under the clip's name for the Effects tab.
        videoCallbacks.onSaveEffectPreset = [this, clipID = clip->id, presets = m_effectPresets] {
            // The clip is looked up when the user saves, not when the callback is made, so a clip
            // renamed since then gives its current name. If the clip is no longer found, the name
            // is empty.
            const auto timeline = m_store.currentTimeline();
            const Clip* current = timeline ? PanelApply::findClip(*timeline, clipID) : nullptr;
            EffectStackHandlers::savePreset(applyContext(clipID), *presets, current ? current->name : QString());
        };
        m_video = new ORYNVideoInspector(clip, m_autoGrade ? m_autoGrade(clip->id) : std::nullopt,
                                         std::move(videoCallbacks), m_scheduler, m_flags);
        // The limit of 16384 keeps the conversion to int in range at the upper end. A larger
        // project's size is not handed to the transform model.
        if (const auto& project = m_store.project(); project && project->width <= 16384 && project->height <= 16384)
            m_video->transformModel().setProjectSize(QSize(int(project->width), int(project->height)));
        // The scopes show the clip's own first frame, at its in-point.
        const auto assets = m_store.mediaAssetDict();
        // Both a clip without an asset ID and an ID that is not in the dictionary end up at
        // constEnd(), so one test below covers them. The local dictionary has to stay in scope as
        // long as the iterator is used.
        const auto asset = clip->assetId ? assets.constFind(*clip->assetId) : assets.constEnd();
        const auto timeline = m_store.currentTimeline();
        // Without a timeline, or with a rate of zero or less, 30 is used, so the division for the
        // in-point below has a positive divisor.
        const double rate = timeline && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
        m_video->setTimelineFrameRate(rate);
        // The playhead signal reports only later moves, so a new inspector needs the current frame
        // now.
        m_video->setPlayheadFrame(m_store.playheadFrame());
        // The in-point is given in seconds: a sourceInFrame of 90 at 30 frames per second is 3.0.
        // An empty file path counts as no media.
        m_video->setClipMedia(asset != assets.constEnd() && !asset->filePath.isEmpty() ? std::optional(asset->filePath)
                                                                                       : std::nullopt,
                              double(clip->sourceInFrame) / rate);
        if (m_videoFoot)
            m_video->setFoot(m_videoFoot(clip->id, m_video->scopeSampler()));
        m_videoScroll->setWidget(m_video);
        m_videoScroll->verticalScrollBar()->setValue(0);
    }
    // This also runs right after building, and for an inspector whose tab is hidden, so its model
    // follows every edit of the clip.
    if (m_video)
        m_video->clipChanged(clip);
}

ORYNAudioInspector* ORYNInspectorPanel::audioInspector() const
{
    return m_audio;
}

// Drops an inspector made for another clip, then stops unless the tab is shown. Unlike Video, a
// hidden audio inspector is not updated; it gets everything at once on the first sync after its
// tab is shown again.
void ORYNInspectorPanel::syncAudio(const std::optional<Clip>& clip, bool shown)
{
    if (m_audio && (!clip || !m_audio->model().clip() || m_audio->model().clip()->id != clip->id)) {
        // Going away sends its pending commits to the clip it was made for.
        m_audioScroll->takeWidget();
        delete m_audio;
    }
    if (!clip || !shown) {
        return;
    }
    const auto assets = m_store.mediaAssetDict();
    const auto asset = clip->assetId ? assets.constFind(*clip->assetId) : assets.constEnd();
    const QString path = asset != assets.constEnd() ? asset->filePath : QString();
    // Asked on each pass while the tab is shown. Results arrive through the cache's changed
    // signal, which m_sync observes, and that brings control back here to read them.
    m_audioAnalysis->request(clip->id, path);
    std::optional<QList<float>> outline;
    // A non-empty path implies the asset was found, so the iterator may be used here. Samples that
    // are not ready yet are picked up later, since the waveform cache's signal also leads to a
    // sync.
    if (!path.isEmpty()) {
        m_audioAnalysis->waveforms().load(asset->id, QUrl::fromLocalFile(path));
        outline = m_audioAnalysis->waveforms().samples(asset->id);
    }
    const std::optional<ClipAudioAnalysis> analysis = m_audioAnalysis->analysis(clip->id);
    const bool analyzing = m_audioAnalysis->isAnalyzing(clip->id);
    // A new inspector takes clip, outline and analysis through its constructor. An existing one
    // gets only fresh data, as its callbacks are already bound to this clip's ID; it also keeps
    // its scroll position.
    if (!m_audio) {
        AudioInspectorCallbacks audioCallbacks = InspectorStoreActions::audio(m_store, clip->id);
        audioCallbacks.onAICommand = m_aiSend;
        m_audio =
            new ORYNAudioInspector(clip, outline, analysis, analyzing, std::move(audioCallbacks), m_scheduler, m_flags);
        if (m_audioFoot)
            m_audio->setFoot(m_audioFoot());
        m_audioScroll->setWidget(m_audio);
        m_audioScroll->verticalScrollBar()->setValue(0);
    } else {
        m_audio->model().clipChanged(clip);
        m_audio->setWaveformSamples(outline);
        m_audio->setAnalysis(analysis, analyzing);
    }
    const auto timeline = m_store.currentTimeline();
    const double rate = timeline && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
    AudioInspectorMedia media;
    media.frameRate = rate;
    if (!path.isEmpty())
        media.clipPath = path;
    if (asset != assets.constEnd())
        media.sourceChannels = asset->audioChannels;
    // Source frames become seconds at the timeline's rate: frames 45 to 150 at 30 per second give
    // 1.5 to 5.0.
    media.sourceStartSeconds = double(clip->sourceInFrame) / rate;
    media.sourceEndSeconds = double(clip->sourceOutFrame) / rate;
    if (timeline) {
        // A partner whose asset is unknown or has no file path is ignored, and both pair fields
        // keep their defaults.
        if (const auto paired = AudioInspectorRules::pairedVideoClip(*timeline, *clip)) {
            const auto pairedAsset = paired->assetId ? assets.constFind(*paired->assetId) : assets.constEnd();
            if (pairedAsset != assets.constEnd() && !pairedAsset->filePath.isEmpty()) {
                media.pairedPath = pairedAsset->filePath;
                // Compares where source frame 0 of each clip would fall on the timeline. A partner
                // starting at 100 with in-point 20 gives 80, this clip at 100 with in-point 50
                // gives 50, and the difference is 30. Zero means the two are in line.
                media.pairBaseFrames = (paired->timelineStartFrame - paired->sourceInFrame)
                    - (clip->timelineStartFrame - clip->sourceInFrame);
            }
        }
    }
    m_audio->model().setMedia(std::move(media));
}

ORYNEffectsInspector* ORYNInspectorPanel::effectsInspector() const
{
    return m_effects;
}

// The clip's ID is kept beside the inspector, because the callbacks below are bound to it. Any
// other ID, or no clip, drops the inspector; a mere change of tab keeps it.
void ORYNInspectorPanel::syncEffects(const std::optional<Clip>& clip, bool shown)
{
    const std::optional<QString> id = clip ? std::optional(clip->id) : std::nullopt;
    if (m_effects && id != m_effectsClipID) {
        m_effectsScroll->takeWidget();
        delete m_effects;
    }
    if (!m_effects && clip && shown) {
        // The handlers find the clip as the window does when the callback runs.
        const QString clipID = clip->id;
        // The callbacks share ownership of the preset store, so it lives at least as long as they
        // do.
        const std::shared_ptr<EffectPresetStore> presets = m_effectPresets;
        EffectsInspectorCallbacks c;
        c.onEffectSelected = [this, clipID, presets](const EffectCatalogueEntry& entry) {
            // Saved presets come through the same catalogue callback as the built-in tiles. The
            // tag tells them apart, and a saved one is found again by its name.
            if (entry.tag == u"saved")
                EffectStackHandlers::applySavedPreset(applyContext(clipID), *presets, entry.name);
            else
                EffectStackHandlers::addTile(applyContext(clipID), entry);
        };
        c.onEffectRemoved = [this, clipID](const QString& effectID) {
            EffectStackHandlers::removeEffect(applyContext(clipID), effectID);
        };
        c.onEffectEnabledChange = [this, clipID](const QString& effectID, bool enabled) {
            EffectStackHandlers::setEffectEnabled(applyContext(clipID), effectID, enabled);
        };
        c.onEffectsReordered = [this, clipID](const QStringList& ids) {
            EffectStackHandlers::reorder(applyContext(clipID), ids);
        };
        c.onUpdateEffect = [this, clipID](const Effect& effect, const QString& mergeKey) {
            EffectStackHandlers::updateEffect(applyContext(clipID), effect, mergeKey);
        };
        c.onAllEffectsEnabledChange = [this, clipID](bool enabled) {
            EffectStackHandlers::setAllEnabled(applyContext(clipID), enabled);
        };
        c.onKeyerChange = [this, clipID](const std::optional<KeyerParams>& params) {
            EffectSwitchHandlers::keyer(applyContext(clipID), params);
        };
        m_effects = new ORYNEffectsInspector(std::move(c));
        // Must be set together with the inspector; otherwise the next sync would see a different
        // ID and throw away the one just built.
        m_effectsClipID = id;
        m_effectsScroll->setWidget(m_effects);
        m_effectsScroll->verticalScrollBar()->setValue(0);
    }
    // Clip and preset names are passed on each sync, even while the tab is hidden, so undo and
    // changes made elsewhere reach the tab without a rebuild.
    if (m_effects) {
        m_effects->setClip(clip);
        m_effects->setSavedPresets(m_effectPresets->names());
    }
}

// Fills the batch page before making it current, so it does not come up with the previous
// selection. The page is reused while several clips stay selected.
void ORYNInspectorPanel::syncBatch(const Timeline& timeline)
{
    const QList<Clip> clips = BatchSelectionSummary::selectedClips(timeline, m_store.selectedClipIDs());
    BatchSelectionSummary summary = BatchSelectionSummary::make(
        clips, timeline.frameRate, m_store.analysis().clipQualityReports(), m_customRoles->roles());
    if (!m_batch) {
        // Each appearance starts from the neutral slider values.
        m_batch = new ORYNBatchInspector(m_flags, m_root);
        m_batch->setObjectName(QStringLiteral("batchInspector"));
        m_root->addWidget(m_batch);
    }
    // The callbacks carry a fixed list of IDs, so they are made again on each sync; otherwise a
    // batch edit would go to an earlier selection. Overrides are laid over them in the same way as
    // for the info tab.
    QList<QString> ids;
    for (const Clip& c : clips)
        ids.append(c.id);
    BatchInspectorCallbacks callbacks = InspectorStoreActions::batch(m_store, ids);
    overlay(callbacks, m_batchOverrides);
    m_batch->setCallbacks(std::move(callbacks));
    m_batch->setCustomRoles(m_customRoles->roles());
    m_batch->setSummary(std::move(summary));
    m_root->setCurrentWidget(m_batch);
}

// The one place that decides what is visible. The batch check comes first and returns early,
// leaving the tab inspectors as they are. Otherwise the page is chosen first, and then each tab's
// function gets the clip and whether its tab is shown.
void ORYNInspectorPanel::sync()
{
    const auto timeline = m_store.currentTimeline();
    // Two or more clips make a batch. With no current timeline the tab pages are used whatever the
    // selection is.
    if (timeline && m_store.selectedClipIDs().size() > 1) {
        syncBatch(*timeline);
        return;
    }
    // The stack is switched before the page goes, and deleteLater() lets a batch action that led
    // to this sync finish running in its own widget. Clearing the pointer makes the next multiple
    // selection start with a new page.
    if (m_batch) {
        m_root->setCurrentWidget(m_panel);
        m_batch->hide();
        m_batch->deleteLater();
        m_batch = nullptr;
    }
    // Needed even without a batch pointer: setCallbackOverrides() may have cleared it while the
    // old page was still the current one.
    m_root->setCurrentWidget(m_panel);

    const ORYNInspectorTab tab = shownTab();
    // The cast holds because the constructor puts only InspectorTabButton objects in this list.
    // Each button is told its state, and setSelected() ignores those that do not change.
    for (QAbstractButton* b : m_tabButtons)
        static_cast<InspectorTabButton*>(b)->setSelected(b == tabButton(tab));

    std::optional<Clip> clip = m_store.selectedClip();
    std::optional<MediaAsset> asset;
    if (clip && clip->assetId) {
        const auto assets = m_store.mediaAssetDict();
        if (const auto it = assets.constFind(*clip->assetId); it != assets.constEnd())
            asset = *it;
    }
    const QString clipName = clip ? clip->name : QString();
    const double fps = timeline ? timeline->frameRate : 30.0;

    // Markers and AI are not about the selected clip alone, so they show no clip header. A clip
    // with an empty name shows none either.
    m_header->setVisible(!clipName.isEmpty() && tab != ORYNInspectorTab::markers && tab != ORYNInspectorTab::ai);
    // The clip's name is the document's: shown as data.
    m_headerName->setText(ShownText::escaped(clipName));
    m_headerName->setToolTip(ShownText::escaped(clipName));
    m_headerDuration->setText(InfoInspectorRules::clipDurationLabel(clip, fps));

    // Markers and AI have something to show without a clip; the other tabs show the hint instead.
    const bool empty = !clip && clipName.isEmpty() && tab != ORYNInspectorTab::markers && tab != ORYNInspectorTab::ai;
    if (empty) {
        // The hint's symbol and sentence are fixed when it is built, so moving from Video to Audio
        // with nothing selected needs a new widget. On the same tab the old one stays and its
        // arrow keeps bobbing.
        if (!m_empty || m_empty->tab() != tab) {
            if (m_empty)
                m_empty->deleteLater();
            m_empty = new ORYNInspectorEmptyState(tab, m_content);
            m_content->addWidget(m_empty);
        }
        m_content->setCurrentWidget(m_empty);
    } else if (tab == ORYNInspectorTab::markers) {
        showMarkers();
    } else if (tab == ORYNInspectorTab::video) {
        m_content->setCurrentWidget(m_videoScroll);
    } else if (tab == ORYNInspectorTab::audio) {
        m_content->setCurrentWidget(m_audioScroll);
    } else if (tab == ORYNInspectorTab::effects) {
        m_content->setCurrentWidget(m_effectsScroll);
    } else if (tab == ORYNInspectorTab::ai) {
        m_content->setCurrentWidget(m_aiScroll);
    } else {
        showInfo();
    }
    // Done after another page has become current, so the stack does not have to pick a page by
    // itself when the hint goes.
    if (!empty && m_empty) {
        m_empty->deleteLater();
        m_empty = nullptr;
    }

    const std::optional<QString> id = clip ? std::optional(clip->id) : std::nullopt;
    // Only a change of clip replaces the callbacks and scrolls to the top. An edit to the same
    // clip leaves the reader's position alone.
    if (m_info && id != m_shownClipID) {
        m_shownClipID = id;
        m_info->setCallbacks(clip ? infoCallbacks(clip->id) : InfoInspectorCallbacks{});
        m_infoScroll->verticalScrollBar()->setValue(0);
    }
    // Each function gets the clip even when its tab is hidden, because it must still drop an
    // inspector that belongs to a clip no longer selected.
    syncVideo(clip, !empty && tab == ORYNInspectorTab::video);
    syncAudio(clip, !empty && tab == ORYNInspectorTab::audio);
    syncEffects(clip, !empty && tab == ORYNInspectorTab::effects);
    syncAI(tab == ORYNInspectorTab::ai);
    // Until the Info tab has been opened once, its inputs are not gathered. After that it is fed
    // on each pass that gets here, shown or not.
    if (!m_info)
        return;
    InfoInspectorInputs inputs;
    inputs.clip = clip;
    inputs.asset = asset;
    inputs.clipName = clipName;
    inputs.transcriptWordCount = m_store.analysis().transcriptWords().size();
    inputs.auditionTakeCount = InfoInspectorRules::auditionTakeCount(clip, timeline);
    inputs.timelineFrameRate = fps;
    // Markers stored for a different clip are replaced by an empty list, so the previous clip's
    // markers do not linger after a change of selection.
    inputs.clipMarkers = clip && clip->id == m_clipMarkersOwner ? m_clipMarkers : QList<Marker>();
    m_info->setInputs(std::move(inputs));
}

} // namespace oryn
