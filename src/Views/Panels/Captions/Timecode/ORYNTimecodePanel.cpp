/*
 * Edits two groups of settings held by a TimecodeStore, the burn-in and the countdown leader, and
 * hands them out through two callbacks. Controls write to that store through bindings; its changed
 * signal goes through the SyncCoalescer to sync(), which updates the format list, runs the
 * closures in m_syncs and dims a group that is off. If an EditorStore is given, its signals feed
 * the frame rate and the playhead frame into the TimecodeStore. The section builders create
 * widgets that sync() uses without a check, so they must run before it.
 */
#include "Views/Panels/Captions/Timecode/ORYNTimecodePanel.h"

#include "Core/Engine/Playback/TimecodeBurnInPainter.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Captions/TimecodeStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kPickerLabelWidth = 70;
constexpr int kDurationLabelWidth = 55;
constexpr double kPreviewHeight = 70;
// Shared by the preview and both groups of settings, so that what is switched off looks the same
// throughout the panel.
constexpr double kDisabledOpacity = 0.4;

// Ties one member of the burn-in settings to a control. Both closures keep the raw store pointer,
// so the binding must not outlive the store.
template <class T>
Binding<T> burnInField(TimecodeStore* tc, T TimecodeBurnInSettings::*field)
{
    return {[tc, field] { return tc->burnIn().*field; },
            [tc, field](const T& value) {
                // Works on a copy and stores the whole struct, so the change passes through
                // setBurnIn() and the other members keep their current values.
                TimecodeBurnInSettings s = tc->burnIn();
                s.*field = value;
                tc->setBurnIn(s);
            }};
}

// The counterpart of burnInField() for the leader, which has its own getter and setter in the
// store.
template <class T>
Binding<T> leaderField(TimecodeStore* tc, T CountdownLeaderSettings::*field)
{
    return {[tc, field] { return tc->leader().*field; },
            [tc, field](const T& value) {
                CountdownLeaderSettings s = tc->leader();
                s.*field = value;
                tc->setLeader(s);
            }};
}

// An enumeration field as the index of its case.
template <class E>
Binding<int> caseIndex(Binding<E> field)
{
    // Looks up the position in the list of cases instead of casting the enumerator, so the index
    // stays right even if the enumerators are not numbered from 0.
    return {[field] { return int(allCases<E>().indexOf(field.get())); },
            [field](const int& index) {
                const QList<E> cases = allCases<E>();
                // An index outside the list, such as -1 for no selection, writes nothing.
                if (index >= 0 && index < cases.size())
                    field.set(cases[index]);
            }};
}

// A colour-name field as the index of its name in `names` (-1 for other names).
Binding<int> nameIndex(Binding<QString> field, QStringList names)
{
    return {[field, names] { return int(names.indexOf(field.get())); },
            [field, names](const int& index) {
                // Since -1 is not written back, a stored name outside the list stays as it is
                // until the user picks a listed one.
                if (index >= 0 && index < names.size())
                    field.set(names[index]);
            }};
}

// Gives the labels in the order of allCases(), the list caseIndex() also uses, so label and case
// share an index.
template <class E>
QStringList rawValues()
{
    QStringList labels;
    for (const E value : allCases<E>())
        labels.append(rawValue(value));
    return labels;
}

// The controls keep their own widths; the stretch at the end takes the remaining space and holds
// them to the left. Adding them to the layout makes them children of the new row.
QWidget* row(QWidget* parent, const QString& title, int labelWidth, std::initializer_list<QWidget*> controls)
{
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* l = Kit::label(title, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, w);
    l->setFixedWidth(labelWidth);
    layout->addWidget(l);
    for (QWidget* c : controls)
        layout->addWidget(c);
    layout->addStretch(1);
    return w;
}

// The menu picker row every enumeration of this panel uses.
QWidget* tcPicker(QWidget* parent, const QString& title, QComboBox* picker)
{
    picker->setFont(ORYNType::systemFont(10));
    Kit::decorate(picker);
    return row(parent, title, kPickerLabelWidth, {picker});
}

QWidget* sectionRow(QWidget* parent, const QString& title, QWidget* toggle)
{
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(Kit::label(title, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, w));
    layout->addStretch(1);
    layout->addWidget(toggle);
    return w;
}

} // namespace

// ---- preview ----------------------------------------------------------------

TimecodeBurnInPreview::TimecodeBurnInPreview(const TimecodeStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    // The widget connects to no signal and reads the store when it paints, so a change in the
    // store shows after an update(), which the panel's sync() calls.
    setObjectName(QStringLiteral("tcPreview"));
    setFixedHeight(int(kPreviewHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TimecodeBurnInPreview::sizeHint() const
{
    return {200, int(kPreviewHeight)};
}

// Places the text box inside the widget less a margin of 8. With a height of 70 the content runs
// from 8 to 62, so a box 24 high starts at 8 for the top positions, at 35 - 12 = 23 for the center
// and at 62 - 24 = 38 otherwise.
QRectF TimecodeBurnInPreview::textBoxRect() const
{
    const TimecodeBurnInSettings& s = m_store.burnIn();
    // The preview works at half the set size, so 24 is measured at 12, and the lower bound keeps
    // the size from falling below 1. paintEvent() must build the same font, or the text would not
    // match the box measured here.
    QFont font = ORYNType::systemFont(std::max(1.0, s.fontSize * 0.5), ORYNFontWeight::bold, true);
    const QFontMetricsF metrics(font);
    // Leaves 8 pixels on each side of the text and 2 above and below it.
    const QSizeF box(metrics.horizontalAdvance(m_store.previewText()) + 16, metrics.height() + 4);
    const QRectF content = QRectF(rect()).adjusted(8, 8, -8, -8);
    // The starting value is the bottom placement, which the default branch keeps for the positions
    // not listed.
    double y = content.bottom() - box.height();
    switch (s.position) {
    case BurnInPosition::topLeft:
    case BurnInPosition::topCenter:
    case BurnInPosition::topRight: y = content.top(); break;
    case BurnInPosition::center: y = content.center().y() - box.height() / 2; break;
    default: break;
    }
    // Horizontally the box is centered for every position; the preview shows just the vertical
    // placement.
    return QRectF(QPointF(content.center().x() - box.width() / 2, y), box);
}

void TimecodeBurnInPreview::paintEvent(QPaintEvent*)
{
    const TimecodeBurnInSettings& s = m_store.burnIn();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Applies to everything painted below, so the background, box and text fade together while the
    // burn-in is off.
    p.setOpacity(s.enabled ? 1.0 : kDisabledOpacity);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), 4, 4);
    // A long text or a large font can make the box exceed the widget; the clip keeps it inside the
    // rounded frame.
    p.setClipPath(frame);
    // The opacity is first cut to a whole step of 255: 0.7 * 255 is 178.5, so 178 / 255 or about
    // 0.698 is used.
    p.fillPath(frame, ZODColor::withOpacity(ZODColor::black(), int(0.7 * 255) / 255.0));

    const QRectF box = textBoxRect();
    // The color is optional: without one no box is painted and the text stands directly on the
    // frame.
    if (const auto fill = burnInBoxColor(s.backgroundColor, s.backgroundOpacity)) {
        QPainterPath rounded;
        rounded.addRoundedRect(box, 4, 4);
        p.fillPath(rounded, *fill);
    }
    p.setFont(ORYNType::systemFont(std::max(1.0, s.fontSize * 0.5), ORYNFontWeight::bold, true));
    p.setPen(burnInTextColor(s.fontColor));
    p.drawText(box, Qt::AlignCenter, m_store.previewText());
}

// ---- panel --------------------------------------------------------------------

FloatingPanelLook ORYNTimecodePanel::look()
{
    return FloatingPanelLook::standard(360, 420, 0);
}

// The editor store may be null: its signals are then not connected and the rate is derived without
// a timeline. Both callbacks may be empty too, as the buttons test them. The TimecodeStore and the
// coalescer are children of the panel and are deleted with it.
ORYNTimecodePanel::ORYNTimecodePanel(EditorStore* store, ApplyBurnIn onApplyBurnIn, InsertLeader onInsertLeader,
                                     QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_tc(new TimecodeStore(this))
    , m_onApplyBurnIn(std::move(onApplyBurnIn))
    , m_onInsertLeader(std::move(onInsertLeader))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("ORYNTimecodePanel"));
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_headerTimecode = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::accent(), true, this);
    m_headerTimecode->setObjectName(QStringLiteral("headerTimecode"));
    column->addWidget(
        Kit::header(QStringLiteral("clock.badge.fill"), QStringLiteral("Timecode"), m_headerTimecode, this));
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(12, 12, 12, 12);
    sections->setSpacing(16);
    // Both builders return widgets without a parent; adding them to the layout installed on
    // content gives them one.
    sections->addWidget(buildBurnInSection());
    sections->addWidget(Kit::divider(content));
    sections->addWidget(buildLeaderSection());
    sections->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    // Just the TimecodeStore is observed for refreshes. Changes in the editor reach the widgets
    // through it, by way of the setters called below.
    m_sync->observe(m_tc, &TimecodeStore::changed);
    if (m_store) {
        // The rate belongs to the selected timeline: it changes with the selection,
        // the project and edits of that timeline.
        const auto retake = [this] { takeFrameRate(); };
        connect(m_store, &EditorStore::projectChanged, this, retake);
        connect(m_store, &EditorStore::selectedTimelineIDChanged, this, retake);
        connect(m_store, &EditorStore::timelineChanged, this, retake);
        // The preview reads the frame under the playhead.
        connect(m_store, &EditorStore::playheadFrameChanged, this,
                [this](qint64 frame) { m_tc->setPreviewFrame(frame); });
    }
    // The connections report later changes only, so the present rate and frame are fetched once by
    // hand, and sync() then gives the widgets their first values.
    takeFrameRate();
    sync();
}

ORYNTimecodePanel::~ORYNTimecodePanel() = default;

QWidget* ORYNTimecodePanel::buildBurnInSection()
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("burnInSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    // The switch sits outside m_burnInGroup, which sync() disables while the burn-in is off;
    // inside it, the switch could not be used to turn the burn-in on again.
    auto* toggle = new PanelSwitch(burnInField(m_tc, &TimecodeBurnInSettings::enabled), section);
    toggle->setObjectName(QStringLiteral("burnInSwitch"));
    m_syncs.append([toggle] { toggle->sync(); });
    layout->addWidget(sectionRow(section, QStringLiteral("Timecode Burn-In"), toggle));

    m_preview = new TimecodeBurnInPreview(*m_tc, section);
    layout->addWidget(m_preview);
    layout->addWidget(buildBurnInGroup(section));

    m_applyButton = Kit::prominentButton(QStringLiteral("Apply Burn-In Overlay"), section);
    m_applyButton->setObjectName(QStringLiteral("applyBurnInButton"));
    connect(m_applyButton, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so without a callback the button does
        // nothing.
        if (m_onApplyBurnIn)
            m_onApplyBurnIn(m_tc->burnIn());
    });
    layout->addWidget(m_applyButton, 0, Qt::AlignLeft);
    return section;
}

/// The burn-in's settings, shown while the burn-in is on.
QWidget* ORYNTimecodePanel::buildBurnInGroup(QWidget* section)
{
    // Assigned before the calls below, which use it as the parent of their controls. sync()
    // disables and dims this one widget while the burn-in is off, and that reaches the controls
    // inside it, so they need no handling of their own.
    m_burnInGroup = new QWidget(section);
    m_burnInGroup->setObjectName(QStringLiteral("burnInGroup"));
    auto* group = new QVBoxLayout(m_burnInGroup);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(12);
    addFormatAndPosition(group);
    addTextLook(group);
    addOffsetRow(group);
    addSourceSwitches(group);
    return m_burnInGroup;
}

void ORYNTimecodePanel::addFormatAndPosition(QVBoxLayout* group)
{
    // Format: the offered forms depend on the rate, so the list is kept in sync().
    m_formatPicker = new QComboBox(m_burnInGroup);
    m_formatPicker->setObjectName(QStringLiteral("formatPicker"));
    m_formatPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each item carries its enumerator as data, since the row of a format can shift when sync()
    // replaces the list with the formats on offer.
    for (const TimecodeFormat f : allCases<TimecodeFormat>())
        m_formatPicker->addItem(rawValue(f), int(f));
    // activated fires when the user picks an entry, not when sync() sets the index. This picker
    // has no binding and no closure in m_syncs; sync() handles it directly.
    connect(m_formatPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant choice = m_formatPicker->itemData(index);
        // Without data toInt() would give 0, and that would be stored as a format nobody picked.
        if (!choice.isValid())
            return;
        TimecodeBurnInSettings s = m_tc->burnIn();
        s.format = static_cast<TimecodeFormat>(choice.toInt());
        m_tc->setBurnIn(s);
    });
    group->addWidget(tcPicker(m_burnInGroup, QStringLiteral("Format"), m_formatPicker));

    auto* position = new BoundMenuPicker(caseIndex(burnInField(m_tc, &TimecodeBurnInSettings::position)),
                                         rawValues<BurnInPosition>(), m_burnInGroup);
    position->setObjectName(QStringLiteral("positionPicker"));
    // The closure runs in each sync(); without it the picker would keep its old entry when the
    // setting changes elsewhere.
    m_syncs.append([position] { position->sync(); });
    group->addWidget(tcPicker(m_burnInGroup, QStringLiteral("Position"), position));
}

/// The size and colour of the text, and the box behind it.
void ORYNTimecodePanel::addTextLook(QVBoxLayout* group)
{
    auto* fontSize =
        new BoundStepper(burnInField(m_tc, &TimecodeBurnInSettings::fontSize), 12, 72, 2, 0, m_burnInGroup);
    fontSize->setObjectName(QStringLiteral("fontSizeStepper"));
    fontSize->setSuffix(QStringLiteral("pt"));
    fontSize->setFixedWidth(64);
    Kit::decorate(fontSize);
    m_syncs.append([fontSize] { fontSize->sync(); });
    group->addWidget(row(m_burnInGroup, QStringLiteral("Font Size"), kPickerLabelWidth, {fontSize}));

    // These are the names stored in the settings. The labels given to the picker must stand in the
    // same order, because the two are matched by index alone.
    const QStringList textNames{QStringLiteral("white"), QStringLiteral("yellow"), QStringLiteral("red"),
                                QStringLiteral("black")};
    auto* textColor = new BoundSegmentedPicker(
        nameIndex(burnInField(m_tc, &TimecodeBurnInSettings::fontColor), textNames),
        {QStringLiteral("White"), QStringLiteral("Yellow"), QStringLiteral("Red"), QStringLiteral("Black")},
        m_burnInGroup);
    textColor->setObjectName(QStringLiteral("fontColorPicker"));
    m_syncs.append([textColor] { textColor->sync(); });
    group->addWidget(row(m_burnInGroup, QStringLiteral("Color"), kPickerLabelWidth, {textColor}));

    // The second label differs from its stored name: picking "None" gives index 1 and stores
    // "transparent".
    const QStringList boxNames{QStringLiteral("black"), QStringLiteral("transparent"), QStringLiteral("white")};
    auto* boxColor = new BoundSegmentedPicker(
        nameIndex(burnInField(m_tc, &TimecodeBurnInSettings::backgroundColor), boxNames),
        {QStringLiteral("Black"), QStringLiteral("None"), QStringLiteral("White")}, m_burnInGroup);
    boxColor->setObjectName(QStringLiteral("backgroundPicker"));
    auto* opacity = new BoundSlider(burnInField(m_tc, &TimecodeBurnInSettings::backgroundOpacity), 0, 1, m_burnInGroup);
    opacity->setObjectName(QStringLiteral("backgroundOpacitySlider"));
    opacity->setStyleSheet(Kit::accentSliderStyleSheet());
    opacity->setFixedWidth(50);
    // One closure refreshes both controls of the row; they are bound to separate fields, the box's
    // color name and its opacity.
    m_syncs.append([boxColor, opacity] {
        boxColor->sync();
        opacity->sync();
    });
    group->addWidget(row(m_burnInGroup, QStringLiteral("BG"), kPickerLabelWidth, {boxColor, opacity}));
}

void ORYNTimecodePanel::addOffsetRow(QVBoxLayout* group)
{
    // Any integer in the user's number format; other text leaves the offset as it was.
    auto* offset = new CommitLineEdit({[this] { return QLocale().toString(m_tc->burnIn().startOffset); },
                                       [this](const QString& text) {
                                           // The same default locale formats and parses the
                                           // number, so the shown text can be read back: in an
                                           // English locale 1500 appears as "1,500" and is read as
                                           // 1500. Negative numbers pass; empty text or a value
                                           // too large for 64 bits fails and stores nothing.
                                           bool ok = false;
                                           const qint64 value = QLocale().toLongLong(text.trimmed(), &ok);
                                           if (!ok)
                                               return;
                                           TimecodeBurnInSettings s = m_tc->burnIn();
                                           s.startOffset = value;
                                           m_tc->setBurnIn(s);
                                       }},
                                      m_burnInGroup);
    offset->setObjectName(QStringLiteral("offsetField"));
    offset->setPlaceholderText(QStringLiteral("0"));
    offset->setFixedWidth(60);
    // Shows the stored value again after a commit. Rejected text changes nothing in the store, so
    // no refresh would come from there and the text would stay in the field.
    connect(offset, &CommitLineEdit::committed, offset, [offset] { offset->sync(); });
    m_syncs.append([offset] { offset->sync(); });
    group->addWidget(row(m_burnInGroup, QStringLiteral("Offset"), kPickerLabelWidth,
                         {offset,
                          Kit::label(QStringLiteral("frames"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                     false, m_burnInGroup)}));
}

void ORYNTimecodePanel::addSourceSwitches(QVBoxLayout* group)
{
    // Like the toggle below it, this writes its field at once; the settings reach the outside when
    // the apply button is clicked.
    auto* source = new BoundToggle(burnInField(m_tc, &TimecodeBurnInSettings::showSourceTimecode),
                                   QStringLiteral("Source clip timecode (not sequence TC)"), m_burnInGroup);
    source->setObjectName(QStringLiteral("sourceTimecodeToggle"));
    m_syncs.append([source] { source->sync(); });
    group->addWidget(source);

    auto* onExport = new BoundToggle(burnInField(m_tc, &TimecodeBurnInSettings::showOnFinalExport),
                                     QStringLiteral("Include on final export"), m_burnInGroup);
    onExport->setObjectName(QStringLiteral("finalExportToggle"));
    Kit::styleCheckBoxText(onExport, ZODColor::orange());
    m_syncs.append([onExport] { onExport->sync(); });
    group->addWidget(onExport);
}

QWidget* ORYNTimecodePanel::buildLeaderSection()
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("leaderSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    // As with the burn-in, the switch stays outside the group it controls, so it remains usable
    // while that group is disabled.
    auto* toggle = new PanelSwitch(leaderField(m_tc, &CountdownLeaderSettings::enabled), section);
    toggle->setObjectName(QStringLiteral("leaderSwitch"));
    m_syncs.append([toggle] { toggle->sync(); });
    layout->addWidget(sectionRow(section, QStringLiteral("Countdown Leader"), toggle));

    m_leaderGroup = new QWidget(section);
    m_leaderGroup->setObjectName(QStringLiteral("leaderGroup"));
    auto* group = new QVBoxLayout(m_leaderGroup);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(12);

    // The stepper works in doubles and the field holds whole seconds. Rounding to the nearest
    // stores 4.9999 as 5, where a plain cast would give 4.
    const Binding<qint64> seconds = leaderField(m_tc, &CountdownLeaderSettings::durationSeconds);
    auto* duration = new BoundStepper({[seconds] { return double(seconds.get()); },
                                       [seconds](const double& v) { seconds.set(qint64(std::llround(v))); }},
                                      2, 60, 1, 0, m_leaderGroup);
    duration->setObjectName(QStringLiteral("durationStepper"));
    duration->setSuffix(QStringLiteral("s"));
    duration->setFixedWidth(56);
    Kit::decorate(duration);
    m_syncs.append([duration] { duration->sync(); });
    group->addWidget(row(m_leaderGroup, QStringLiteral("Duration"), kDurationLabelWidth, {duration}));

    auto* style = new BoundMenuPicker(caseIndex(leaderField(m_tc, &CountdownLeaderSettings::style)),
                                      rawValues<CountdownLeaderSettings::LeaderStyle>(), m_leaderGroup);
    style->setObjectName(QStringLiteral("stylePicker"));
    m_syncs.append([style] { style->sync(); });
    group->addWidget(tcPicker(m_leaderGroup, QStringLiteral("Style"), style));
    layout->addWidget(m_leaderGroup);

    auto* insert = new QPushButton(QStringLiteral("Insert Leader Before Project"), section);
    insert->setObjectName(QStringLiteral("insertLeaderButton"));
    insert->setFlat(true);
    insert->setCursor(Qt::PointingHandCursor);
    insert->setFont(ORYNType::systemFont(10));
    // The disabled look has its own text color because sync() disables this button while the
    // leader is off, and it has no fill or edge to show that state.
    PanelKit::styleLook(insert,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::accent()),
                                    .fill = PanelKit::SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .padding = 0,
                                    .alignLeft = true},
                         .disabled = PanelKit::SheetBox{.text = PanelKit::SheetColour::hex(ZODColor::textDisabled())}});
    // The button is outside m_leaderGroup, so disabling the group does not reach it; the member
    // lets sync() disable it separately.
    m_insertButton = insert;
    connect(insert, &QAbstractButton::clicked, this, [this] {
        if (m_onInsertLeader)
            m_onInsertLeader(m_tc->leader());
    });
    layout->addWidget(insert, 0, Qt::AlignLeft);
    return section;
}

// Runs at the start and whenever the project, the selected timeline or its content changes. The
// playhead is read again along with the rate, since a newly selected timeline can differ in both.
// Without an editor store, frameRateOf() receives nullopt and the preview frame is left alone.
void ORYNTimecodePanel::takeFrameRate()
{
    m_tc->setFrameRate(TimecodeStore::frameRateOf(m_store ? m_store->currentTimeline() : std::nullopt));
    if (m_store)
        m_tc->setPreviewFrame(m_store->playheadFrame());
}

void ORYNTimecodePanel::syncNow()
{
    // Relies on the coalescer alone; no direct sync() follows.
    m_sync->flush();
}

// Carries values one way, from the store to the widgets. The format list comes before the other
// controls, and the enabled states and the preview's repaint come last.
void ORYNTimecodePanel::sync()
{
    const TimecodeBurnInSettings& burnIn = m_tc->burnIn();
    m_headerTimecode->setText(m_tc->previewText());

    {
        // Clearing, filling and setting the index emit signals of the picker; blocked, they cannot
        // be taken for a choice. The braces end the block right after the index is set.
        const QSignalBlocker block(m_formatPicker);
        const QList<TimecodeFormat> offered = m_tc->offeredFormats();
        // Compares the entries with the offered formats first, so the list is rebuilt just when it
        // differs. If the counts differ, for example 4 against 3, same is false at once and the
        // loop does not run.
        bool same = m_formatPicker->count() == offered.size();
        for (int i = 0; same && i < offered.size(); ++i)
            same = m_formatPicker->itemData(i).toInt() == int(offered[i]);
        if (!same) {
            m_formatPicker->clear();
            for (const TimecodeFormat f : offered)
                m_formatPicker->addItem(rawValue(f), int(f));
        }
        // findData() gives -1 if the set format is not on offer; the picker then shows no entry
        // and the setting itself is not changed.
        m_formatPicker->setCurrentIndex(m_formatPicker->findData(int(burnIn.format)));
    }
    for (const auto& syncControl : m_syncs)
        syncControl();

    // Enabling and dimming are separate: the first decides whether the controls react, the second
    // how they look, so both follow the same flag.
    m_burnInGroup->setEnabled(burnIn.enabled);
    Kit::setDrawnOpacity(m_burnInGroup, burnIn.enabled ? 1.0 : kDisabledOpacity);
    m_applyButton->setEnabled(burnIn.enabled);
    const bool leaderOn = m_tc->leader().enabled;
    m_leaderGroup->setEnabled(leaderOn);
    Kit::setDrawnOpacity(m_leaderGroup, leaderOn ? 1.0 : kDisabledOpacity);
    m_insertButton->setEnabled(leaderOn);
    // Asks for a repaint, as the preview has no closure in m_syncs and does not watch the store.
    m_preview->update();
}

} // namespace oryn
