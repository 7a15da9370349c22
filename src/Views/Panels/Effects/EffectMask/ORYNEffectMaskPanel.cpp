/*
 * Edits a stack of effect masks and hands the enabled ones, with their blend mode, to a callback
 * when the user applies them. An EffectMaskStore holds the masks and the selection; the buttons
 * and editor controls write to it, and its changed signal asks a SyncCoalescer to run sync(). That
 * rebuilds the mask list on every run but keeps the property editor while the same mask in the
 * same detection state is shown. The editor controls read the store's selected mask, not a copy
 * held by the panel.
 */
#include "Views/Panels/Effects/EffectMask/ORYNEffectMaskPanel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Video/VideoLookRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The switch has no default, so a compiler can warn when a new mask type lacks a symbol. The empty
// return covers a value outside the enum.
QString symbolOf(MaskType type)
{
    switch (type) {
    case MaskType::shape: return QStringLiteral("rectangle.on.rectangle");
    case MaskType::gradient: return QStringLiteral("circle.lefthalf.filled");
    case MaskType::draw: return QStringLiteral("pencil.tip.crop.circle");
    case MaskType::subject: return QStringLiteral("person.fill");
    }
    return {};
}

// Takes a fraction: 0.25 gives "25%". NaN and infinity read as "0%" instead of reaching the
// format.
QString percent(double v)
{
    return QString::asprintf("%.0f%%", std::isfinite(v) ? v * 100.0 : 0.0);
}

} // namespace

// The store and the coalescer are children of the panel, so Qt deletes them with it. The sync
// callback uses widgets made further down, which is why the first sync() is the last statement
// here.
ORYNEffectMaskPanel::ORYNEffectMaskPanel(Apply onApplyMasks, SubjectSource subject,
                                         std::shared_ptr<const SubjectDetector> detector, QWidget* parent)
    : QWidget(parent)
    , m_apply(std::move(onApplyMasks))
    , m_subject(std::move(subject))
    , m_store(new EffectMaskStore(std::move(detector), this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("effectMaskPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(320, 480));
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("theatermask.and.paintbrush"), ZODColor::accent(),
                                  QStringLiteral("Effect Masks"), &head));
    head->addWidget(
        Kit::label(QStringLiteral("Blend"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    // The picker works with positions in compositeModes(). A mode that is not in the list reads as
    // -1, and value() turns an index out of range into an empty text instead of failing.
    m_mode = new BoundMenuPicker(
        {[this] { return int(EffectMaskStore::compositeModes().indexOf(m_store->compositeMode())); },
         [this](const int& i) { m_store->setCompositeMode(EffectMaskStore::compositeModes().value(i)); }},
        EffectMaskStore::compositeModes(), this);
    m_mode->setObjectName(QStringLiteral("blendPicker"));
    m_mode->setFont(ORYNType::systemFont(9));
    m_mode->setFixedWidth(90);
    Kit::decorate(m_mode);
    head->addWidget(m_mode);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* adds = nullptr;
    QWidget* addRow = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &adds);
    for (const MaskType type : allCases<MaskType>()) {
        auto* button = new QPushButton(addRow);
        button->setObjectName(QStringLiteral("add%1").arg(int(type)));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(rawValue(type));
        Kit::styleFilledButton(button, ZODColor::bgPanel(), 8);
        QHBoxLayout* label = Kit::row(button, QMargins(8, 4, 8, 4), 4);
        label->addWidget(new SymbolView(symbolOf(type), 10, ZODColor::accent(), button));
        QLabel* text = Kit::label(rawValue(type), 9, ORYNFontWeight::regular, ZODColor::accent(), false, button);
        Kit::setTextColour(text, ZODColor::accent());
        label->addWidget(text);
        // The icon and the text are child widgets in a layout, which QPushButton leaves out of its
        // own size hint. Without this minimum the button could be laid out too small for them.
        button->setMinimumSize(button->layout()->sizeHint());
        button->setToolTip(rawValue(type));
        connect(button, &QPushButton::clicked, this, [this, type] {
            // The subject source is asked only for a subject mask, and at the click, so it can
            // supply the subject of that moment. Other types, or a panel without a source, pass
            // nullopt.
            m_store->addMask(type, type == MaskType::subject && m_subject ? m_subject() : std::nullopt);
        });
        adds->addWidget(button);
        m_addButtons.append(button);
    }
    adds->addStretch(1);
    // The four kinds side by side, scrolled sideways where the panel is narrower.
    QScrollArea* addScroller = Kit::scrollArea(addRow, this);
    addScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    addScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off the area needs just the height of the row. Fixing it also keeps
    // this strip from taking a share of the column's free space.
    addScroller->setFixedHeight(addRow->sizeHint().height());
    Kit::fill(addScroller, ZODColor::bgPanel());
    column->addWidget(addScroller);

    m_listDivider = Kit::divider(this);
    column->addWidget(m_listDivider);
    m_list = new QWidget(this);
    m_listLayout = Kit::column(m_list, QMargins(0, 4, 0, 4), 4);
    column->addWidget(m_list);
    m_propertiesDivider = Kit::divider(this);
    column->addWidget(m_propertiesDivider);
    m_propertiesHost = new QWidget(this);
    m_propertiesLayout = Kit::column(m_propertiesHost, QMargins(12, 12, 12, 12), 8);
    column->addWidget(Kit::scrollArea(m_propertiesHost, this), 1);
    // Has the same stretch as the properties area. The two are never visible together: this one
    // needs an empty list, the other a selected mask.
    m_empty = Kit::label(QStringLiteral("Add a mask to isolate the effect to a region of the frame."), 9,
                         ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(20, 20, 20, 20);
    column->addWidget(m_empty, 1);
    column->addWidget(Kit::divider(this));
    QHBoxLayout* bar = nullptr;
    QWidget* applyBar = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &bar);
    bar->addStretch(1);
    m_applyButton = Kit::prominentButton(QStringLiteral("Apply Masks"), applyBar);
    connect(m_applyButton, &QPushButton::clicked, this, [this] {
        // Asks for at least one mask, enabled or not. With a single disabled mask the callback
        // still runs, and receives whatever enabledMasks() returns.
        if (m_apply && !m_store->masks().isEmpty())
            m_apply(m_store->enabledMasks(), m_store->compositeMode());
    });
    bar->addWidget(m_applyButton);
    column->addWidget(applyBar);
    // The signal asks for a sync instead of calling sync() directly, because sync() clears the
    // list rows and the change often begins with a click on a button inside one of them.
    connect(m_store, &EffectMaskStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

ORYNEffectMaskPanel::~ORYNEffectMaskPanel() = default;

// Flushes the coalescer, for a caller that wants the widgets to match the store without waiting
// for a requested sync.
void ORYNEffectMaskPanel::syncNow()
{
    m_sync->flush();
}

// Changes the selected mask by copy, edit and write back: the change works on a local MaskLayer
// and reaches the store only through update(). With nothing selected the change is not called, so
// a control that fires late has no effect.
void ORYNEffectMaskPanel::edit(const std::function<void(MaskLayer&)>& change)
{
    std::optional<MaskLayer> mask = m_store->selectedMask();
    if (!mask)
        return;
    change(*mask);
    m_store->update(*mask);
}

// Builds one list row as a flat button that selects its mask, with smaller buttons inside for
// enabling and removing. The handlers capture the id by value, not the mask, since the reference
// is into the store's list and need not stay valid until a click. Selection is drawn in at build
// time, so a new selection shows when sync() rebuilds the rows.
QWidget* ORYNEffectMaskPanel::maskRow(const MaskLayer& mask)
{
    const bool selected = m_store->selectedMaskID() == mask.id;
    auto* row = new QPushButton(m_list);
    row->setObjectName(QStringLiteral("maskRow"));
    row->setFlat(true);
    row->setFocusPolicy(Qt::NoFocus);
    Kit::styleOwnLook(row,
                      {.normal = {.fill = selected ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::accent(), 0.1))
                                                   : Kit::SheetColour::transparent(),
                                  .edge = Kit::SheetEdge::nothing()}});
    connect(row, &QPushButton::clicked, this, [this, id = mask.id] { m_store->select(id); });
    QHBoxLayout* line = Kit::row(row, QMargins(12, 4, 12, 4), 8);
    QPushButton* eye = Kit::symbolButton(mask.isEnabled ? QStringLiteral("eye.fill") : QStringLiteral("eye.slash"), 10,
                                         mask.isEnabled ? ZODColor::accent() : ZODColor::textSecondary(), row);
    eye->setAccessibleName(QStringLiteral("Enabled"));
    // The eye is a button of its own and takes the click, so toggling a mask does not select its
    // row as well.
    connect(eye, &QPushButton::clicked, this, [this, id = mask.id] { m_store->toggleEnabled(id); });
    line->addWidget(eye);
    line->addWidget(new SymbolView(symbolOf(mask.type), 10, ZODColor::textSecondary(), row));
    QLabel* name = Kit::label(rawValue(mask.type), 10, ORYNFontWeight::regular,
                              selected ? ZODColor::accent() : ZODColor::textPrimary(), false, row);
    // Lets a click on the name go through to the row button, which selects the mask.
    name->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    Kit::setTextColour(name, selected ? ZODColor::accent() : ZODColor::textPrimary());
    line->addWidget(name);
    if (mask.isInverted) {
        QLabel* inv = Kit::label(QStringLiteral("INV"), 7, ORYNFontWeight::regular, ZODColor::orange(), false, row);
        Kit::styleBadge(inv, ZODColor::orange(), ZODColor::withOpacity(ZODColor::orange(), 0.15), 4, 1, 4);
        line->addWidget(inv);
    }
    // Confidence is a fraction, so 0.87 reads "87%". At 0 no figure is shown.
    if (mask.type == MaskType::subject && mask.subjectDetectionConfidence > 0) {
        QLabel* sure = Kit::label(QString::asprintf("%.0f%%", mask.subjectDetectionConfidence * 100.0), 8,
                                  ORYNFontWeight::regular, ZODColor::green(), false, row);
        Kit::setTextColour(sure, ZODColor::green());
        line->addWidget(sure);
    }
    line->addStretch(1);
    QPushButton* remove =
        Kit::symbolButton(QStringLiteral("minus.circle"), 10, ZODColor::withOpacity(ZODColor::red(), 0.5), row);
    remove->setAccessibleName(QStringLiteral("Remove"));
    connect(remove, &QPushButton::clicked, this, [this, id = mask.id] { m_store->remove(id); });
    line->addWidget(remove);
    // As with the add buttons, the height has to come from the layout, because the button itself
    // does not count its child widgets.
    row->setMinimumHeight(row->layout()->sizeHint().height());
    return row;
}

// Builds the editor for the selected mask. The argument decides only which controls appear and
// what the subject lines say; the controls themselves read the store's selection on each refresh
// and write through edit(). Their refresh functions go into m_editorSyncs, which sync() runs for
// as long as this editor stays up.
QWidget* ORYNEffectMaskPanel::properties(const MaskLayer& mask)
{
    auto* box = new QWidget(m_propertiesHost);
    QVBoxLayout* col = Kit::column(box, {}, 8);
    auto* invert = new BoundToggle({[this] { return m_store->selectedMask() && m_store->selectedMask()->isInverted; },
                                    [this](const bool& on) { edit([on](MaskLayer& m) { m.isInverted = on; }); }},
                                   QStringLiteral("Invert Mask"), box);
    invert->setFont(ORYNType::systemFont(10));
    invert->sync();
    m_editorSyncs.append([invert] { invert->sync(); });
    col->addWidget(invert);
    // Adds a slider bound to one double field of the selected mask. This lambda may capture by
    // reference because it is used only within the call, but the functions it stores outlive the
    // call and so capture the field and the text function by value. The bound value reads 0 when
    // nothing is selected.
    const auto slider = [&](const QString& label, double MaskLayer::*field, double lower, double upper,
                            const QColor& tint, std::function<QString(double)> text) {
        VideoLookRows::SliderRow r = VideoLookRows::slider(
            box, label, 50,
            {[this, field] { return m_store->selectedMask() ? (*m_store->selectedMask()).*field : 0.0; },
             [this, field](const double& v) { edit([field, v](MaskLayer& m) { m.*field = v; }); }},
            lower, upper, tint, 36);
        // The text function has to be set before r is copied into m_editorSyncs, or later
        // refreshes would run without it. A slider given no text function hides its value label.
        if (text)
            r.text = [this, field, text] {
                return text(m_store->selectedMask() ? (*m_store->selectedMask()).*field : 0.0);
            };
        else
            r.value->hide();
        r.sync();
        m_editorSyncs.append([r] { r.sync(); });
        col->addWidget(r.row);
    };
    // Feather is kept in the unit it shows, so 12 reads "12px", while opacity is a fraction and
    // goes through percent().
    slider(QStringLiteral("Feather"), &MaskLayer::feather, 0, 100, ZODColor::aiPurple(),
           [](double v) { return QString::asprintf("%.0fpx", v); });
    slider(QStringLiteral("Opacity"), &MaskLayer::opacity, 0, 1, ZODColor::accent(), percent);
    switch (mask.type) {
    case MaskType::shape: {
        // The segment index is the enum's number, so the texts must be in enumerator order.
        // Writing clamps to 0..3 before the cast: -1 becomes 0 and 5 becomes 3.
        auto* shape = new BoundSegmentedPicker(
            {[this] { return m_store->selectedMask() ? int(m_store->selectedMask()->shape) : 0; },
             [this](const int& i) { edit([i](MaskLayer& m) { m.shape = ShapeType(std::clamp(i, 0, 3)); }); }},
            rawValueTexts<ShapeType>(), box);
        shape->setFont(ORYNType::systemFont(9));
        shape->sync();
        m_editorSyncs.append([shape] { shape->sync(); });
        col->addWidget(shape);
        // The lower bound of 0.05 means these sliders cannot shrink the shape to nothing. No text
        // function is passed, so no figure appears beside them.
        slider(QStringLiteral("Width"), &MaskLayer::width, 0.05, 1, ZODColor::accent(), {});
        slider(QStringLiteral("Height"), &MaskLayer::height, 0.05, 1, ZODColor::accent(), {});
        break;
    }
    case MaskType::gradient: {
        // Uses the same index and clamping rule as the shape picker, on gradientDir.
        auto* direction = new BoundSegmentedPicker(
            {[this] { return m_store->selectedMask() ? int(m_store->selectedMask()->gradientDir) : 0; },
             [this](const int& i) {
                 edit([i](MaskLayer& m) { m.gradientDir = GradientDirection(std::clamp(i, 0, 3)); });
             }},
            rawValueTexts<GradientDirection>(), box);
        direction->setFont(ORYNType::systemFont(9));
        direction->sync();
        m_editorSyncs.append([direction] { direction->sync(); });
        col->addWidget(direction);
        break;
    }
    case MaskType::draw: {
        QLabel* note = Kit::label(QStringLiteral("Draw masks have no path to draw yet: this mask limits nothing."), 9,
                                  ORYNFontWeight::regular, ZODColor::textSecondary(), false, box);
        note->setWordWrap(true);
        col->addWidget(note);
        break;
    }
    case MaskType::subject:
        // A mask that already has a label skips this branch even while a detection is running, and
        // shows its result if its confidence is above 0. A mask with neither a running detection
        // nor a confidence gets no extra line.
        if (m_store->isDetectingSubject() && mask.subjectLabel.isEmpty()) {
            auto* progress = new QProgressBar(box);
            progress->setRange(0, 100);
            progress->setValue(int(std::lround(m_store->detectionProgress() * 100)));
            progress->setTextVisible(false);
            progress->setFixedHeight(4);
            col->addWidget(progress);
            col->addWidget(Kit::label(QStringLiteral("Detecting subject\u2026"), 9, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, box));
        } else if (mask.subjectDetectionConfidence > 0) {
            auto* line = new QHBoxLayout;
            line->setSpacing(6);
            line->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 10, ZODColor::green(), box));
            line->addWidget(Kit::label(mask.subjectLabel + QStringLiteral(" detected (")
                                           + QString::asprintf("%.0f", mask.subjectDetectionConfidence * 100.0)
                                           + QStringLiteral("%)"),
                                       9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, box));
            line->addStretch(1);
            col->addLayout(line);
        }
        break;
    }
    return box;
}

// Copies the store into the widgets. List rows are cheap and carry no editing state, so they are
// made anew each time; the property editor is replaced only when its key changes.
void ORYNEffectMaskPanel::sync()
{
    m_mode->sync();
    const QList<MaskLayer>& masks = m_store->masks();
    Kit::clear(m_listLayout);
    for (const MaskLayer& mask : masks)
        m_listLayout->addWidget(maskRow(mask));
    const bool any = !masks.isEmpty();
    m_listDivider->setVisible(any);
    m_list->setVisible(any);
    m_empty->setVisible(!any);
    const std::optional<MaskLayer> selected = m_store->selectedMask();
    // The key names what the editor's layout depends on: the mask, its type, and the subject's
    // label, confidence and detection state. Dragging Feather from 10 to 20 leaves the key alone,
    // so the slider under the mouse survives and is merely refreshed. Selecting another mask or
    // finding a subject changes it and builds a new editor. No selection gives an empty key.
    const QString editor = !selected ? QString()
                                     : selected->id + rawValue(selected->type) + selected->subjectLabel
            + QString::number(selected->subjectDetectionConfidence)
            + (m_store->isDetectingSubject() ? QStringLiteral("|detecting") : QString());
    if (editor != m_shownEditor) {
        m_shownEditor = editor;
        // The stored functions hold pointers to the old controls, so they are dropped before those
        // controls are cleared. properties() then fills the list again.
        m_editorSyncs.clear();
        Kit::clear(m_propertiesLayout);
        if (selected) {
            m_propertiesLayout->addWidget(properties(*selected));
            m_propertiesLayout->addStretch(1);
        }
    } else {
        for (const auto& update : std::as_const(m_editorSyncs))
            update();
    }
    m_propertiesDivider->setVisible(any && selected);
    // A QScrollArea puts its content inside a viewport, so the host's grandparent is the scroll
    // area itself. Hiding only the host would leave the empty area taking up its stretch.
    m_propertiesHost->parentWidget()->parentWidget()->setVisible(any && selected);
    // Uses the same condition as the click handler: any mask at all, whether enabled or not.
    m_applyButton->setEnabled(any);
}

} // namespace oryn
