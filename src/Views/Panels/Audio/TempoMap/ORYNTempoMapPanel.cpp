/*
 * Shows and edits a TempoMapStore as a curve, a strip of tempo cards, an editor for the selected
 * point and a list of time signature changes. The constructor builds the lasting frame, while
 * rebuild() creates the cards and rows that depend on the data. Widgets hand their edits to the
 * store by id and don't update each other; the store's changed signal leads through the
 * SyncCoalescer to sync(), which refreshes the view. While the BPM slider is held, sync() updates
 * only the read-out and the curve, because a rebuild would delete the slider under the pointer.
 */
#include "Views/Panels/Audio/TempoMap/ORYNTempoMapPanel.h"

#include "Core/Store/Audio/TempoMapStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Base colour of the curve and its unselected dots; the painter takes its channels and adds alpha
// 204 (80%) for dots and 153 (60%) for the line.
const QColor kOrange(255, 159, 10);

/// A whole-number field that commits on Return or when it loses focus.
QLineEdit* numberField(qint64 value, int width, double size, std::function<void(qint64)> commit, QWidget* parent)
{
    auto* field = new QLineEdit(QString::number(value), parent);
    field->setFixedWidth(width);
    field->setFont(ORYNType::systemFont(size, ORYNFontWeight::regular));
    // The field is also the connection's context object, so the handler and its captured callback
    // go when a rebuild deletes the field.
    QObject::connect(field, &QLineEdit::editingFinished, field, [field, commit = std::move(commit)] {
        bool ok = false;
        const qint64 parsed = QLocale().toLongLong(field->text(), &ok);
        // Text that doesn't parse as a whole number in the default locale, an empty field
        // included, commits nothing and leaves the store as it was.
        if (ok)
            commit(parsed);
    });
    return field;
}

// A drop-down of fixed choices that can still show a stored value outside them. Such a value is
// appended as an extra last entry: with the eight numerators offered below, a numerator of 11
// becomes entry 8 and is selected, so the row shows what the store holds instead of a wrong
// choice.
QComboBox* numberPicker(const QList<qint64>& values, qint64 current, std::function<void(qint64)> commit,
                        QWidget* parent)
{
    QStringList items;
    for (qint64 v : values)
        items << QString::number(v);
    QComboBox* box = Kit::picker(items, 9, parent);
    box->setFixedWidth(60);
    if (const qsizetype at = values.indexOf(current); at >= 0)
        box->setCurrentIndex(int(at));
    else {
        box->addItem(QString::number(current));
        box->setCurrentIndex(box->count() - 1);
    }
    // activated fires only when the user picks an entry, so setting the current index in code
    // never writes to the store. The upper bound covers the appended entry: index 8 of eight
    // values has no element in the list, and picking it keeps the current value.
    QObject::connect(box, &QComboBox::activated, box, [values, commit = std::move(commit)](int i) {
        if (i >= 0 && i < values.size())
            commit(values[i]);
    });
    return box;
}

/// The tempo points along the bars, joined by the curve, with the selected one in the accent colour.
void paintTempoCurve(QPainter& p, const QRectF& r, const TempoMapStore& store)
{
    // Runs at each repaint and reads the store directly, so update() on the canvas is enough to
    // show a change. Points are joined in the order the store lists them; nothing is sorted here.
    const double w = r.width(), h = r.height();
    p.fillRect(r, ZODColor::bgLift());
    p.setClipRect(r);
    const auto& points = store.tempoPoints();
    // The horizontal scale comes from the points themselves, so moving one point to another bar
    // can shift the others on the canvas.
    const qint64 bars = TempoCanvas::barCount(points);
    const auto selected = store.selectedPointId();
    QPolygonF curve;
    for (const TempoPoint& point : points) {
        // Inset by a dot's radius and a little, so the dots at either end show whole.
        const QPointF at(6 + TempoCanvas::xForBar(point.barNumber, bars, w - 12), TempoCanvas::yForTempo(point.bpm, h));
        // The x above has an inset of 6 on both sides, a radius of 4 plus 2 spare: at a width of
        // 460, 448 remain for the bars.
        curve << at;
        p.fillRect(QRectF(at.x() - 0.25, 0, 0.5, h), ZODColor::withOpacity(ZODColor::white(), 15 / 255.0));
        p.setPen(Qt::NoPen);
        p.setBrush(selected == point.id ? ZODColor::accent()
                                        : QColor(kOrange.red(), kOrange.green(), kOrange.blue(), 204));
        p.drawEllipse(at, 4, 4);
    }
    // A single point has no segment to draw and shows only its dot. The line is painted after the
    // loop and therefore lies over the dots.
    if (curve.size() >= 2) {
        p.setPen(QPen(QColor(kOrange.red(), kOrange.green(), kOrange.blue(), 153), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(curve);
    }
    p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.3));
    p.setFont(ORYNType::systemFont(8, ORYNFontWeight::regular));
    // The two scale labels sit at fixed heights and don't go through yForTempo: on a canvas 70
    // high, "60" spans 58 to 70 and "120" spans 29 to 41. If the tempo scale changes, they have to
    // be moved by hand.
    p.drawText(QRectF(6, h - 12, 20, 12), Qt::AlignCenter, QStringLiteral("60"));
    p.drawText(QRectF(6, h / 2 - 6, 20, 12), Qt::AlignCenter, QStringLiteral("120"));
}

} // namespace

// The order of the build calls is the order of the sections from top to bottom. The store is
// created before the coalescer and is a child of the panel, so the raw pointer held by the widget
// callbacks lasts as long as the panel does.
ORYNTempoMapPanel::ORYNTempoMapPanel(std::function<void(const QString&)> onStatus, QWidget* parent)
    : QWidget(parent)
    , m_onStatus(std::move(onStatus))
    , m_store(new TempoMapStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("tempoMapPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(460, 520));
    buildHeader(column);
    m_canvas = new PaintedView([this](QPainter& p, const QRectF& r) { paintTempoCurve(p, r, *m_store); }, this);
    m_canvas->setObjectName(QStringLiteral("tempoCanvas"));
    m_canvas->setFixedHeight(70);
    column->addWidget(m_canvas);
    column->addWidget(Kit::divider(this));
    buildCards(column);
    buildEditor(column);
    buildTimeSignatures(column);
    buildFooter(column);

    m_sync->observe(m_store, &TempoMapStore::changed);
    // The first fill is made by hand, since no changed signal has arrived yet. It must come after
    // all build calls because sync() uses the canvas, the card strip, the editor and the signature
    // list.
    sync();
}

void ORYNTempoMapPanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header fills this pointer with the layout that takes the controls on the right, so it
    // can't be used before that call.
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("metronome"), ZODColor::orange(), QStringLiteral("Tempo Map"), &row));
    // The map stays in this panel (nothing on the timeline reads it), so there is no
    // tempo grid for an edit to snap to: the switch shows what is in effect (off),
    // off-limits, with why.
    auto* snap = new PanelSwitch({[] { return false; }, [](const bool&) {}}, this);
    snap->setObjectName(QStringLiteral("snapSwitch"));
    QLabel* snapLabel = Kit::label(QStringLiteral("Snap"), 9, ORYNFontWeight::regular, ZODColor::textDisabled());
    // The casts give the braced list a single element type; a QLabel* and a PanelSwitch* together
    // would not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(snapLabel), static_cast<QWidget*>(snap)}) {
        w->setEnabled(false);
        w->setToolTip(kSnapUnavailable);
    }
    row->addWidget(snapLabel);
    row->addWidget(snap);
    QPushButton* add = Kit::prominentButton(QStringLiteral("+ Tempo"), this, Kit::ButtonSize::mini);
    add->setObjectName(QStringLiteral("addTempoButton"));
    connect(add, &QPushButton::clicked, this, [this] { m_store->addTempoPoint(); });
    row->addWidget(add);
    column->addWidget(Kit::divider(this));
}

void ORYNTempoMapPanel::buildCards(QVBoxLayout* column)
{
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* cardsHost = new QWidget;
    PanelKit::fill(cardsHost, ZODColor::bgPanel());
    m_cards = new QHBoxLayout(cardsHost);
    m_cards->setContentsMargins(12, 8, 12, 8);
    m_cards->setSpacing(4);
    // This stretch stays the last item of the strip and keeps the cards to the left; rebuild()
    // relies on it when it inserts before the end.
    m_cards->addStretch(1);
    auto* cardsScroll = new QScrollArea(this);
    cardsScroll->setWidget(cardsHost);
    cardsScroll->setWidgetResizable(true);
    cardsScroll->setFrameShape(QFrame::NoFrame);
    cardsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cardsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cardsScroll->setFixedHeight(74);
    column->addWidget(cardsScroll);
    column->addWidget(Kit::divider(this));
}

void ORYNTempoMapPanel::buildEditor(QVBoxLayout* column)
{
    // Only the empty container is made here. rebuild() adds the two rows for the selected point
    // and hides the container when there is none.
    m_editor = new QWidget(this);
    PanelKit::fill(m_editor, ZODColor::bgLift());
    m_editorColumn = new QVBoxLayout(m_editor);
    m_editorColumn->setContentsMargins(12, 8, 12, 8);
    m_editorColumn->setSpacing(8);
    column->addWidget(m_editor);
    // Kept as a member so that it can be hidden along with the editor; otherwise two dividers
    // would meet when no point is selected.
    m_editorDivider = Kit::divider(this);
    column->addWidget(m_editorDivider);
}

void ORYNTempoMapPanel::buildTimeSignatures(QVBoxLayout* column)
{
    auto* changes = new QWidget(this);
    PanelKit::fill(changes, ZODColor::bgPanel());
    m_changes = new QVBoxLayout(changes);
    m_changes->setContentsMargins(12, 8, 12, 8);
    m_changes->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->addWidget(Kit::label(QStringLiteral("Time Signatures"), 9, ORYNFontWeight::semibold,
                                  ZODColor::textSecondary(), false, changes));
    heading->addStretch(1);
    QPushButton* addChange = Kit::plainButton(QStringLiteral("+ Change"), 9, ZODColor::accent(), changes);
    connect(addChange, &QPushButton::clicked, this, [this] { m_store->addTimeSigChange(); });
    heading->addWidget(addChange);
    m_changes->addLayout(heading);
    // As in the card strip, a closing stretch that rebuild() inserts before, which keeps the rows
    // directly under the heading.
    m_changes->addStretch(1);
    // The stretch factor of 1 gives this section the height left over by the others, so the footer
    // stays at the bottom.
    column->addWidget(changes, 1);
    column->addWidget(Kit::divider(this));
}

void ORYNTempoMapPanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row));
    auto* external = new PanelSwitch(
        {[this] { return m_store->isExternalSync(); }, [this](const bool& on) { m_store->setExternalSync(on); }}, this);
    external->setObjectName(QStringLiteral("externalSyncSwitch"));
    // This switch is built once and is not replaced by rebuild(), so it needs its own connection
    // to follow the store.
    connect(m_store, &TempoMapStore::changed, external, &PanelSwitch::sync);
    // Following an outside tempo needs a MIDI clock or timecode input, which this
    // build has none of: off-limits, with why.
    QLabel* externalLabel =
        Kit::label(QStringLiteral("External Sync"), 9, ORYNFontWeight::regular, ZODColor::textDisabled());
    for (QWidget* w : {static_cast<QWidget*>(externalLabel), static_cast<QWidget*>(external)}) {
        w->setEnabled(false);
        w->setToolTip(kExternalSyncUnavailable);
    }
    row->addWidget(external);
    row->addWidget(externalLabel);
    row->addStretch(1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply Tempo Map"), this);
    connect(apply, &QPushButton::clicked, this, [this] {
        // The store applies the map and returns the text to report; the map is applied even when
        // no status callback was given.
        const QString said = m_store->applyMap();
        if (m_onStatus)
            m_onStatus(said);
    });
    row->addWidget(apply);
}

ORYNTempoMapPanel::~ORYNTempoMapPanel() = default;

// Brings the widgets up to date before returning, without waiting for the coalescer. During a
// slider drag it is still limited to the read-out and the curve, as sync() decides that.
void ORYNTempoMapPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Replaces every widget that depends on the data instead of updating it in place. m_built lists
// exactly those widgets, so anything new that is created here must be added to it, or it would
// remain beside its successor at the next rebuild. Pointers to cards or rows must not be kept
// across a call.
void ORYNTempoMapPanel::rebuild()
{
    // Deleting a widget also takes it out of its layout and drops its connections. The list is
    // cleared straight afterwards so that no pointer is deleted twice.
    for (QWidget* w : m_built)
        delete w;
    m_built.clear();
    const auto selected = m_store->selectedPointId();
    for (const TempoPoint& point : m_store->tempoPoints()) {
        QPushButton* card = tempoCard(point, selected == point.id);
        // Inserting at count() - 1 keeps the stretch last and the store's order: the first card
        // goes to index 0 with only the stretch present, the second to index 1.
        m_cards->insertWidget(m_cards->count() - 1, card);
        m_built.push_back(card);
    }

    const auto index = m_store->selectedIndex();
    m_editor->setVisible(index.has_value());
    m_editorDivider->setVisible(index.has_value());
    // Without a selected point the editor holds no rows, and the two calls above have hidden it
    // together with its divider.
    if (index) {
        const TempoPoint point = m_store->tempoPoints()[*index];
        QWidget* timing = pointTimingRow(point);
        m_editorColumn->addWidget(timing);
        m_built.push_back(timing);
        QWidget* ramp = pointRampRow(point.id);
        m_editorColumn->addWidget(ramp);
        m_built.push_back(ramp);
    }

    for (const TimeSignatureChange& change : m_store->timeSigChanges()) {
        QWidget* rowWidget = timeSignatureRow(change);
        // The heading is item 0 and the stretch is last, so the first change lands at index 1 and
        // later ones follow below it.
        m_changes->insertWidget(m_changes->count() - 1, rowWidget);
        m_built.push_back(rowWidget);
    }
}

// Builds one clickable card with the bar, the tempo in whole BPM and an arrow if the point ramps.
// Its size is taken from the finished inner layout, with a width of at least 44, so new contents
// have to be added before the setFixedSize() call: a hint 36 wide becomes 44, one of 60 stays.
QPushButton* ORYNTempoMapPanel::tempoCard(const TempoPoint& point, bool isSelected)
{
    auto* card = new QPushButton;
    card->setObjectName(QStringLiteral("tempoCard"));
    card->setCursor(Qt::PointingHandCursor);
    using PanelKit::SheetColour;
    // Both states have an edge of 1 and differ only in colour, so selecting a card doesn't change
    // its border width.
    PanelKit::styleOwnLook(
        card,
        {.normal = {.fill = isSelected ? SheetColour::rgbaByte(QColor(107, 160, 224, 38))
                                       : SheetColour::hex(ZODColor::bgLift()),
                    .edge = PanelKit::SheetEdge(
                        1, isSelected ? SheetColour::rgbaByte(QColor(107, 160, 224, 102)) : SheetColour::transparent()),
                    .radius = 8}});
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(8, 4, 8, 4);
    stack->setSpacing(2);
    const auto add = [&](QLabel* l) {
        // The card's own style sheet would otherwise paint the text in the button colour.
        PanelKit::styleBox(l,
                           {.text = PanelKit::SheetColour::hex(l->palette().color(QPalette::WindowText)),
                            .fill = PanelKit::SheetColour::transparent()});
        l->setAlignment(Qt::AlignCenter);
        // Lets clicks and right-clicks on the text reach the button underneath; the arrow below
        // gets the same attribute.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(l);
    };
    add(Kit::label(QStringLiteral("Bar %1").arg(point.barNumber), 8, ORYNFontWeight::regular, ZODColor::textSecondary(),
                   false, card));
    add(Kit::label(Kit::fixed(point.bpm, 0), 11, ORYNFontWeight::bold,
                   isSelected ? ZODColor::accent() : ZODColor::textPrimary(), false, card));
    add(Kit::label(QStringLiteral("BPM"), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, card));
    if (point.isRamp) {
        auto* arrow = new SymbolView(QStringLiteral("arrow.up.right"), 7, ZODColor::orange(), card);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(arrow, 0, Qt::AlignCenter);
    }
    // A button does not size itself to a layout inside it.
    card->setFixedSize(stack->sizeHint().expandedTo(QSize(44, 0)));
    // The handlers keep the id and not the reference, which points into the store's list and may
    // not outlive an edit.
    const QString id = point.id;
    connect(card, &QPushButton::clicked, this, [this, id] { m_store->setSelectedPointId(id); });
    // customContextMenuRequested is emitted only under this policy. The position arrives in the
    // card's own coordinates, hence the mapToGlobal() call in the handler.
    card->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(card, &QWidget::customContextMenuRequested, this, [this, card, id](const QPoint& at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Remove"), this, [this, id] { m_store->removePoint(id); });
        menu.exec(card->mapToGlobal(at));
    });
    return card;
}

/// The selected point's bar, its tempo slider and the read-out beside it.
QWidget* ORYNTempoMapPanel::pointTimingRow(const TempoPoint& point)
{
    // Copied for the callbacks below, which run long after the point passed in may have changed or
    // gone.
    const QString id = point.id;
    auto* first = new QWidget(m_editor);
    auto* line = new QHBoxLayout(first);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QLabel* bar =
        Kit::label(QStringLiteral("Bar"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, first);
    bar->setFixedWidth(40);
    line->addWidget(bar);
    QLineEdit* barField = numberField(
        point.barNumber, 50, 10, [this, id](qint64 v) { m_store->setPointBar(id, v); }, first);
    // The editor sits on the raised colour: the field takes the panel colour to stand out.
    PanelKit::styleLook(barField, {.normal = {.fill = PanelKit::SheetColour::hex(ZODColor::bgPanel())}});
    line->addWidget(barField);
    QLabel* bpm =
        Kit::label(QStringLiteral("BPM"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, first);
    bpm->setFixedWidth(30);
    line->addWidget(bpm);
    auto* slider = new QSlider(Qt::Horizontal, first);
    slider->setObjectName(QStringLiteral("bpmSlider"));
    slider->setRange(300, 3000); // tenths of a beat per minute
    // QSlider holds whole numbers, so 120.5 BPM is stored as 1205 and comes back as 1205 / 10.0.
    // lround keeps a product slightly below a whole number from being cut to the tenth beneath.
    // The value is set before valueChanged is connected, so building the row doesn't write to the
    // store, even when a tempo outside 30 to 300 is clamped.
    slider->setValue(int(std::lround(point.bpm * 10)));
    // Recolours the shared slider sheet by swapping the accent's hex name for orange, which works
    // only as long as the sheet spells the accent that way.
    slider->setStyleSheet(
        PanelKit::accentSliderStyleSheet().replace(ZODColor::accent().name(), ZODColor::orange().name()));
    connect(slider, &QSlider::valueChanged, this, [this, id](int v) { m_store->setPointBpm(id, v / 10.0); });
    // Letting go may not change the value, so no changed signal need follow. This request brings
    // the rebuild that was held back during the drag, and with it the new tempo on the card.
    connect(slider, &QSlider::sliderReleased, m_sync, &SyncCoalescer::request);
    // Kept with the read-out below so that sync() can detect a drag and update the number without
    // a rebuild.
    m_bpmSlider = slider;
    line->addWidget(slider, 1);
    QLabel* readout = Kit::label(Kit::fixed(point.bpm, 1), 9, ORYNFontWeight::regular, ZODColor::orange(), true, first);
    readout->setFixedWidth(40);
    m_bpmReadout = readout;
    line->addWidget(readout);
    return first;
}

QWidget* ORYNTempoMapPanel::pointRampRow(const QString& id)
{
    auto* second = new QWidget(m_editor);
    auto* line2 = new QHBoxLayout(second);
    line2->setContentsMargins(0, 0, 0, 0);
    // Looks the point up by id at each read, so the switch shows the stored state and falls back
    // to off if the point no longer exists.
    auto* ramp = new PanelSwitch({[this, id] {
                                      for (const TempoPoint& p : m_store->tempoPoints())
                                          if (p.id == id)
                                              return p.isRamp;
                                      return false;
                                  },
                                  [this, id](const bool& on) { m_store->setPointRamp(id, on); }},
                                 second);
    line2->addWidget(ramp);
    line2->addWidget(Kit::label(QStringLiteral("Ramp to next"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                false, second));
    line2->addStretch(1);
    QPushButton* remove = Kit::plainButton(QStringLiteral("Remove"), 9, ZODColor::red(), second);
    connect(remove, &QPushButton::clicked, this, [this, id] { m_store->removePoint(id); });
    line2->addWidget(remove);
    return second;
}

QWidget* ORYNTempoMapPanel::timeSignatureRow(const TimeSignatureChange& change)
{
    // The layout belongs to the container made in buildTimeSignatures(), which serves as the
    // parent for the new row.
    QWidget* changesHost = m_changes->parentWidget();
    const QString id = change.id;
    auto* rowWidget = new QWidget(changesHost);
    auto* line = new QHBoxLayout(rowWidget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(
        Kit::label(QStringLiteral("Bar"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, rowWidget));
    line->addWidget(numberField(
        change.barNumber, 40, 9, [this, id](qint64 v) { m_store->setChangeBar(id, v); }, rowWidget));
    line->addWidget(numberPicker(
        {2, 3, 4, 5, 6, 7, 9, 12}, change.numerator, [this, id](qint64 v) { m_store->setChangeNumerator(id, v); },
        rowWidget));
    line->addWidget(
        Kit::label(QStringLiteral("/"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, rowWidget));
    line->addWidget(numberPicker(
        {2, 4, 8, 16}, change.denominator, [this, id](qint64 v) { m_store->setChangeDenominator(id, v); }, rowWidget));
    line->addStretch(1);
    return rowWidget;
}

// The one refresh path for the panel, used at construction, by the coalescer and by syncNow().
void ORYNTempoMapPanel::sync()
{
    // While the slider is held, its row must survive, since deleting it would end the drag. The
    // editor exists only for the selected point, so that point's tempo is the one to show; the
    // cards keep their old number until the release.
    if (m_bpmSlider && m_bpmSlider->isSliderDown() && m_bpmReadout) {
        if (const auto index = m_store->selectedIndex())
            m_bpmReadout->setText(Kit::fixed(m_store->tempoPoints()[*index].bpm, 1));
        m_canvas->update();
        return;
    }
    rebuild();
    m_canvas->update();
}

} // namespace oryn
