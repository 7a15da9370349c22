/*
 * Lists a timeline's detached audio tracks as rows that can be switched on or off, expanded, given
 * a volume and re-attached. The controls write to DetachedAudioModel, whose changed signal goes
 * through SyncCoalescer to sync(); that reads the tracks back, updates header and footer, and
 * builds new rows when the tracks or the selection differ from those last shown. Rows are
 * therefore throwaway and their handlers hold a track id, not a track. A volume drag is the
 * exception: m_dragging holds sync() off from press to release so that the slider in use survives,
 * and m_gesture numbers the drags.
 */
#include "Views/Panels/Audio/DetachedAudio/ORYNDetachedAudioPanel.h"

#include "Core/Store/Audio/AudioRolesStore.h"
#include "Core/Store/Audio/DetachedAudioModel.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QPushButton* iconButton(const QString& symbol, double size, const QColor& color, QWidget* parent)
{
    return Kit::iconButton(symbol, size, color, parent, 3);
}

} // namespace

ORYNDetachedAudioPanel::ORYNDetachedAudioPanel(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_model(new DetachedAudioModel(store, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("detachedAudioPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 400));
    // Filled in by Kit::header with the layout to add to, then used again for the footer bar's
    // layout.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("waveform.and.magnifyingglass"), ZODColor::accent(),
                                  QStringLiteral("Detached Audio"), &row));
    m_count = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("detachedCount"));
    row->addWidget(m_count);
    column->addWidget(Kit::divider(this));

    // The order in which pages are added matters: sync() picks page 0, the empty text, or page 1,
    // the rows, by index.
    m_body = new QStackedWidget(this);
    auto* empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 40, 24, 40);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new SymbolView(QStringLiteral("waveform.and.magnifyingglass"), 36,
                                          ZODColor::withOpacity(ZODColor::accent(), 0.2), empty),
                           0, Qt::AlignHCenter);
    QLabel* emptyText =
        Kit::label(QStringLiteral("No detached audio on this timeline.\nDetach audio from a clip in the "
                                  "timeline to manage it here."),
                   10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(1);
    m_body->addWidget(empty);
    auto* host = new QWidget;
    m_rows = new QVBoxLayout(host);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // This stretch stays behind the rows, which sync() inserts from index 0, and so keeps a short
    // list at the top.
    m_rows->addStretch(1);
    m_body->addWidget(PanelKit::scrollArea(host, m_body));
    column->addWidget(m_body, 1);
    column->addWidget(Kit::divider(this));

    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row));
    m_status = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("detachedStatus"));
    row->addWidget(m_status, 1);
    m_reattach = PanelKit::secondaryButton(QStringLiteral("Re-attach"), this);
    m_reattach->setObjectName(QStringLiteral("footerReattach"));
    connect(m_reattach, &QPushButton::clicked, this, [this] {
        // The selection is optional and is read at the click, so the button acts on the current
        // one and does nothing without one.
        if (m_model->selected())
            m_model->reattach(*m_model->selected());
    });
    row->addWidget(m_reattach);

    m_sync->observe(m_model, &DetachedAudioModel::changed);
    // Fills the labels, page and rows for the first time; until this runs they are blank.
    sync();
}

ORYNDetachedAudioPanel::~ORYNDetachedAudioPanel() = default;

// Refreshes at once instead of waiting for the coalescer. During a volume drag it still changes
// nothing, because sync() returns early.
void ORYNDetachedAudioPanel::syncNow()
{
    sync();
}

// Brings the widgets in line with the model. Header, footer and page are set on every pass, while
// the costlier rows are rebuilt only after a comparison with m_shown and m_shownSelection.
void ORYNDetachedAudioPanel::sync()
{
    // Each slider step changes the track's volume, so a pass now would find the tracks different
    // and delete the slider being dragged. The release handler asks for the pass that is skipped
    // here.
    if (m_dragging)
        return;
    const QList<DetachedTrack> tracks = m_model->tracks();
    m_count->setText(QStringLiteral("%1 detached").arg(tracks.size()));
    m_status->setText(!m_model->status().isEmpty() ? m_model->status() : CountText::of(tracks.size(), u"audio track"));
    // The selected id may belong to no listed track, so the footer button is shown only after the
    // id is found among them. An empty selection equals no id and hides it too.
    bool selectedExists = false;
    for (const DetachedTrack& t : tracks)
        selectedExists = selectedExists || m_model->selected() == t.id;
    m_reattach->setVisible(selectedExists);
    m_body->setCurrentIndex(tracks.isEmpty() ? 0 : 1);
    // The selection is compared as well because it sets a row's fill. With no rows present the
    // check fails and the code below runs, which for an empty timeline just leaves the list empty.
    if (tracks == m_shown && m_model->selected() == m_shownSelection && !m_rowWidgets.isEmpty())
        return;
    m_shown = tracks;
    m_shownSelection = m_model->selected();
    // Deletion waits for the event loop, so a handler of a button in the old row can finish first.
    // Until then the old rows are still in the layout, and inserting from index 0 puts the new
    // ones ahead of them.
    for (QWidget* w : m_rowWidgets)
        w->deleteLater();
    m_rowWidgets.clear();
    int at = 0;
    for (const DetachedTrack& track : tracks) {
        QWidget* w = row(track);
        m_rows->insertWidget(at++, w);
        m_rowWidgets.append(w);
    }
}

// Builds one track's row from its summary line and, if it is expanded, its detail block. The box
// has no parent until sync() inserts it into m_rows, which then gives it one.
QWidget* ORYNDetachedAudioPanel::row(const DetachedTrack& track)
{
    // The handlers capture this copy, since the track reference need not outlive the call while
    // the row's clicks come later.
    const QString id = track.id;
    auto* box = new ClickArea([this, id] { m_model->setSelected(id); });
    box->setAttribute(Qt::WA_StyledBackground);
    box->setObjectName(QStringLiteral("detachedRow_") + id);
    const bool selected = m_model->selected() == id;
    using Kit::SheetColour;
    Kit::styleOwnLook(
        box,
        {.normal = {.fill = selected ? SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::accent(), 0.12))
                                     : SheetColour::transparent(),
                    .bottomEdge = Kit::SheetEdge(1, SheetColour::hex(ZODColor::border()))}});
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(rowSummary(track, box));
    if (track.isExpanded)
        column->addWidget(rowDetail(track, box));
    PanelKit::setDrawnOpacity(box, track.enabled ? 1.0 : 0.45);
    return box;
}

/// The track's enable switch, its name, role, start and channels, and the expand chevron.
QHBoxLayout* ORYNDetachedAudioPanel::rowSummary(const DetachedTrack& track, QWidget* box)
{
    const QString id = track.id;
    auto* main = new QHBoxLayout;
    main->setContentsMargins(12, 8, 12, 8);
    main->setSpacing(8);
    QPushButton* enable =
        iconButton(track.enabled ? QStringLiteral("speaker.wave.2.fill") : QStringLiteral("speaker.slash.fill"), 10,
                   track.enabled ? ZODColor::accent() : ZODColor::textSecondary(), box);
    enable->setObjectName(QStringLiteral("enable"));
    enable->setToolTip(track.enabled ? QStringLiteral("Disable") : QStringLiteral("Enable"));
    connect(enable, &QPushButton::clicked, this, [this, id] { m_model->toggleEnabled(id); });
    main->addWidget(enable);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    auto* title = new QHBoxLayout;
    title->setSpacing(4);
    QLabel* name = Kit::label(track.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, box);
    // A QLabel guesses its format by default, so a track name containing tags would be drawn as
    // rich text without this.
    name->setTextFormat(Qt::PlainText);
    title->addWidget(name);
    QLabel* badge = Kit::label(QStringLiteral("Detached"), 7, ORYNFontWeight::bold, ZODColor::orange(), false, box);
    Kit::styleBox(badge,
                  {.text = Kit::SheetColour::hex(ZODColor::orange()),
                   .fill = Kit::SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::orange(), 0.12)),
                   .radius = 4,
                   .padding = {1, 4}});
    title->addWidget(badge);
    title->addStretch(1);
    text->addLayout(title);
    QLabel* info = Kit::label(AudioRolesStore::displayName(track.role) + QStringLiteral(" · ")
                                  + m_model->frameLabel(track.startFrame) + QStringLiteral(" · ")
                                  + QStringLiteral("%1ch").arg(track.channelCount),
                              8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, box);
    info->setTextFormat(Qt::PlainText);
    text->addWidget(info);
    main->addLayout(text, 1);
    QPushButton* chevron = iconButton(track.isExpanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                                      9, ZODColor::textSecondary(), box);
    chevron->setObjectName(QStringLiteral("expand"));
    // Expansion is kept in the model, not in the row, so it survives a rebuild; the new row reads
    // it back from track.isExpanded.
    connect(chevron, &QPushButton::clicked, this, [this, id] { m_model->toggleExpand(id); });
    main->addWidget(chevron);
    return main;
}

/// An expanded track's volume, duration and "Re-attach".
QWidget* ORYNDetachedAudioPanel::rowDetail(const DetachedTrack& track, QWidget* box)
{
    const QString id = track.id;
    auto* detail = new QWidget(box);
    PanelKit::fill(detail, ZODColor::bgDeep());
    auto* lines = new QVBoxLayout(detail);
    lines->setContentsMargins(12, 4, 12, 8);
    lines->setSpacing(4);
    auto* volume = new QHBoxLayout;
    volume->setSpacing(8);
    QLabel* volumeLabel =
        Kit::label(QStringLiteral("Volume"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, detail);
    volumeLabel->setFixedWidth(50);
    volume->addWidget(volumeLabel);
    auto* slider = new QSlider(Qt::Horizontal, detail);
    slider->setObjectName(QStringLiteral("volume"));
    // QSlider holds integers, so the volume is kept in tenths of a dB: -960 to 120 stands for
    // -96.0 to +12.0 dB.
    slider->setRange(-960, 120);
    // Rounded to the nearest tenth, so -6.46 dB becomes -65. It is set before valueChanged is
    // connected; otherwise building a row would write the volume back to the model.
    slider->setValue(int(std::lround(track.volume * 10)));
    slider->setStyleSheet(PanelKit::accentSliderStyleSheet());
    volume->addWidget(slider, 1);
    QLabel* value = Kit::label(Kit::signedFixed(track.volume, 0) + QStringLiteral(" dB"), 9, ORYNFontWeight::regular,
                               ZODColor::textPrimary(), true, detail);
    value->setFixedWidth(48);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    volume->addWidget(value);
    connect(slider, &QSlider::sliderPressed, this, [this] { m_dragging = true; });
    // The label is written directly because sync() is held off during a drag and could not update
    // it. A slider value of -65 goes to the model as -6.5 dB, while the label shows whole
    // decibels.
    connect(slider, &QSlider::valueChanged, this, [this, id, value](int v) {
        value->setText(Kit::signedFixed(v / 10.0, 0) + QStringLiteral(" dB"));
        // The key stays the same through one drag and differs in the next, for example
        // "detached-volume:a:0" and then "detached-volume:a:1". This lets the steps of a drag
        // count as one undo step without joining those of a later drag.
        m_model->setVolume(id, v / 10.0, QStringLiteral("detached-volume:%1:%2").arg(id).arg(m_gesture));
    });
    connect(slider, &QSlider::sliderReleased, this, [this] {
        // The flag has to be cleared before the request, or the pass it leads to could return
        // early and leave the rows out of date. The new gesture number separates the next drag
        // from this one.
        m_dragging = false;
        ++m_gesture;
        m_sync->request();
    });
    lines->addLayout(volume);
    auto* length = new QHBoxLayout;
    length->setSpacing(8);
    QLabel* lengthLabel =
        Kit::label(QStringLiteral("Duration"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, detail);
    lengthLabel->setFixedWidth(50);
    length->addWidget(lengthLabel);
    length->addWidget(Kit::label(m_model->frameLabel(track.durationFrames), 9, ORYNFontWeight::regular,
                                 ZODColor::textPrimary(), true, detail));
    length->addStretch(1);
    QPushButton* reattach = PanelKit::secondaryButton(QStringLiteral("Re-attach"), detail);
    reattach->setObjectName(QStringLiteral("reattach"));
    // Uses this row's own id, so it works whether or not the row is selected, unlike the footer
    // button.
    connect(reattach, &QPushButton::clicked, this, [this, id] { m_model->reattach(id); });
    length->addWidget(reattach);
    lines->addLayout(length);
    return detail;
}

} // namespace oryn
