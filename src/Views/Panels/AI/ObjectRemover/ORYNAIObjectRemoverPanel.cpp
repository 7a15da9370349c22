/*
 * Lets the user detect objects of a chosen type in the selected clip, approve or reject each one,
 * and hand the approved ones to a callback with the fill settings. The panel's own remover store
 * holds the type, the targets, the settings and the progress. Controls write to that store, and
 * its change signal goes through a coalescer to sync, which reads everything back into the
 * widgets. Logo detection first passes through a confirmation dialogue. Hiding the panel cancels
 * the store's work.
 */
#include "Views/Panels/AI/ObjectRemover/ORYNAIObjectRemoverPanel.h"

#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/ClipVision/ClipVisionKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
namespace Vision = ClipVisionKit;

namespace {

// The names follow the order of allCases, so a row number in the picker is also an index into that
// list.
QStringList methodNames()
{
    QStringList names;
    for (const InpaintingMethod m : allCases<InpaintingMethod>())
        names.append(rawValue(m));
    return names;
}

} // namespace

// The remover store is a child of the panel and goes with it. The sync callback is set up before
// any widget exists, but it touches nearly all of them, so the store is observed only at the end
// of the body, once everything is built.
ORYNAIObjectRemoverPanel::ORYNAIObjectRemoverPanel(EditorStore& store, Remove onRemoveComplete, JobRegistry* jobs,
                                                   std::shared_ptr<const VisionRequests> requests, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onRemove(std::move(onRemoveComplete))
    , m_removerStore(new AIObjectRemoverStore(jobs, std::move(requests), this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("aiObjectRemoverPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 540));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildTargetTypeChips(column);
    column->addWidget(Kit::divider(this));

    buildDetectionProgress(column);

    // The targets found, and the fill settings.
    m_listBox = new QWidget(this);
    QVBoxLayout* list = Kit::column(m_listBox);
    buildTargetList(list);
    list->addWidget(Kit::divider(m_listBox));
    buildFillSettings(list);
    // The progress box, this list and the empty note each take the stretch, and sync shows just
    // one of them at a time, so they share the same space.
    column->addWidget(m_listBox, 1);

    m_empty = Kit::emptyState(QStringLiteral("eraser.line.dashed"),
                              QStringLiteral("Select a target type and tap Detect Objects."), this);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    column->addWidget(m_empty, 1);
    column->addWidget(Kit::divider(this));

    const Vision::WorkBar foot =
        Vision::workBar(QStringLiteral("Remove Objects"), QStringLiteral("removeButton"), this);
    // The work bar's parts are kept because sync drives them: the working area is visible during a
    // removal, and the button is enabled by the approvals.
    m_removing = foot.working;
    m_removeProgress = foot.progress;
    m_removeText = foot.text;
    m_remove = foot.action;
    connect(m_remove, &QPushButton::clicked, this, &ORYNAIObjectRemoverPanel::removeObjects);
    column->addWidget(foot.bar);

    m_sync->observe(m_removerStore, &AIObjectRemoverStore::changed);
    sync();
}

void ORYNAIObjectRemoverPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("eraser.line.dashed.fill"), ZODColor::aiPurple(),
                                  QStringLiteral("AI Object Remover"), &head));
    m_detect = Kit::plainButton(QStringLiteral("Detect Objects"), 10, ZODColor::aiPurple(), this);
    m_detect->setObjectName(QStringLiteral("detectButton"));
    connect(m_detect, &QPushButton::clicked, this, &ORYNAIObjectRemoverPanel::detect);
    head->addWidget(m_detect);
    m_spinner = Vision::progress(ZODColor::aiPurple(), this);
    // A range of zero to zero makes this a busy indicator; the measured progress is shown by the
    // bar in the detection box.
    m_spinner->setRange(0, 0);
    m_spinner->setFixedWidth(24);
    head->addWidget(m_spinner);
}

// Makes one chip for each target type, in the order of allCases. sync matches chips to types by
// index and gives them their icons and colours, so the order must stay the same in both places.
void ORYNAIObjectRemoverPanel::buildTargetTypeChips(QVBoxLayout* column)
{
    QHBoxLayout* chips = nullptr;
    column->addWidget(Vision::chipStrip(this, &chips));
    for (const RemovalTargetType type : allCases<RemovalTargetType>()) {
        auto* chip = new QToolButton(this);
        chip->setText(rawValue(type));
        chip->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        chip->setFont(ORYNType::systemFont(9, ORYNFontWeight::regular, false));
        chip->setIconSize(QSize(10, 10));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFocusPolicy(Qt::NoFocus);
        // The chip only records the choice. The highlight moves when the store reports the change,
        // and detection waits for its own button.
        connect(chip, &QToolButton::clicked, this, [this, type] { m_removerStore->setSelectedTargetType(type); });
        chips->addWidget(chip);
        m_types.append(chip);
    }
    chips->addStretch(1);
}

// The box is filled by sync and is visible only while detection runs.
void ORYNAIObjectRemoverPanel::buildDetectionProgress(QVBoxLayout* column)
{
    m_progressBox = new QWidget(this);
    QVBoxLayout* progress = Kit::column(m_progressBox, QMargins(20, 20, 20, 20), 8);
    m_progress = Vision::progress(ZODColor::aiPurple(), m_progressBox);
    m_progress->setObjectName(QStringLiteral("detectionProgress"));
    progress->addWidget(m_progress);
    m_progressText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progressBox);
    m_progressText->setObjectName(QStringLiteral("detectionText"));
    m_progressText->setAlignment(Qt::AlignCenter);
    progress->addWidget(m_progressText);
    progress->addStretch(1);
    column->addWidget(m_progressBox, 1);
}

// The rows have a widget and a column of their own, so rebuildTargets can clear them without
// touching the title or the All and None buttons above.
void ORYNAIObjectRemoverPanel::buildTargetList(QVBoxLayout* list)
{
    auto* targets = new QWidget(m_listBox);
    QVBoxLayout* targetColumn = Kit::column(targets, QMargins(0, 0, 0, 8), 4);
    QHBoxLayout* listHead = Kit::row(nullptr, QMargins(12, 8, 12, 0), 8);
    m_detectedTitle = Kit::label({}, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, targets);
    m_detectedTitle->setObjectName(QStringLiteral("detectedTitle"));
    listHead->addWidget(m_detectedTitle);
    listHead->addStretch(1);
    QPushButton* all = Kit::plainButton(QStringLiteral("All"), 9, ZODColor::accent(), targets);
    all->setObjectName(QStringLiteral("approveAll"));
    // Both buttons change approvals in the store alone. The changed marks reach the rows through
    // the next sync, which rebuilds them.
    connect(all, &QPushButton::clicked, this, [this] { m_removerStore->setAllApproved(true); });
    listHead->addWidget(all);
    QPushButton* none = Kit::plainButton(QStringLiteral("None"), 9, ZODColor::textSecondary(), targets);
    none->setObjectName(QStringLiteral("approveNone"));
    connect(none, &QPushButton::clicked, this, [this] { m_removerStore->setAllApproved(false); });
    listHead->addWidget(none);
    targetColumn->addLayout(listHead);
    auto* rows = new QWidget(targets);
    m_targetRows = Kit::column(rows, {}, 4);
    targetColumn->addWidget(rows);
    targetColumn->addStretch(1);
    list->addWidget(Kit::scrollArea(targets, m_listBox), 1);
}

void ORYNAIObjectRemoverPanel::buildFillSettings(QVBoxLayout* list)
{
    auto* method = new QWidget(m_listBox);
    QVBoxLayout* methodColumn = Kit::column(method, QMargins(12, 12, 12, 12), 8);
    QHBoxLayout* methodRow = Kit::row(nullptr, {}, 8);
    methodRow->addWidget(Kit::label(QStringLiteral("Inpainting Method"), 9, ORYNFontWeight::regular,
                                    ZODColor::textSecondary(), false, method));
    // The getter gives the method's enum value as the row and the setter takes the row as an index
    // into allCases. The two agree only while the enum values count up from zero in that order.
    m_method = new BoundMenuPicker({[this] { return int(m_removerStore->inpaintMethod()); },
                                    [this](const int& i) {
                                        const auto methods = allCases<InpaintingMethod>();
                                        // A row outside the list, such as -1 for no selection, is
                                        // ignored and the method stays as it was.
                                        if (i >= 0 && i < methods.size())
                                            m_removerStore->setInpaintMethod(methods[i]);
                                    }},
                                   methodNames(), method);
    m_method->setObjectName(QStringLiteral("methodPicker"));
    methodRow->addWidget(m_method);
    methodRow->addStretch(1);
    methodColumn->addLayout(methodRow);
    // The slider works on the store's feather radius directly, from 0 to 30; sync writes the
    // number beside it.
    const Vision::SliderLine feather =
        Vision::sliderLine(QStringLiteral("Feather"),
                           {[this] { return m_removerStore->featherRadius(); },
                            [this](const double& v) { m_removerStore->setFeatherRadius(v); }},
                           0, 30, ZODColor::aiPurple(), ZODColor::aiPurple(), method);
    m_feather = feather.slider;
    m_feather->setObjectName(QStringLiteral("featherSlider"));
    m_featherValue = feather.value;
    m_featherValue->setObjectName(QStringLiteral("featherValue"));
    methodColumn->addWidget(feather.row);
    list->addWidget(method);
}

ORYNAIObjectRemoverPanel::~ORYNAIObjectRemoverPanel() = default;

// True from the moment detect opens the dialogue until confirming or cancelling clears the
// pointer.
bool ORYNAIObjectRemoverPanel::showsLogoAcknowledgment() const
{
    return !m_acknowledgment.isNull();
}

// Runs whenever the panel is hidden, not only when it is closed. An acknowledgment already given
// is kept, so showing the panel again does not ask for it anew.
void ORYNAIObjectRemoverPanel::hideEvent(QHideEvent* event)
{
    m_removerStore->cancel();
    QWidget::hideEvent(event);
}

// Entry point of the detect button. A call during a running detection or with the dialogue already
// open does nothing, so neither can be started twice.
void ORYNAIObjectRemoverPanel::detect()
{
    if (m_removerStore->isDetecting() || m_acknowledgment)
        return;
    // Only the logo type needs the confirmation, and only once for each panel, since the flag is
    // held in the panel and not in the store.
    if (m_removerStore->selectedTargetType() == RemovalTargetType::logo && !m_logoAcknowledged) {
        m_acknowledgment = new QMessageBox(
            QMessageBox::Warning, QStringLiteral("Copyright Acknowledgment"),
            QStringLiteral("Removing logos or watermarks from content you do not own may violate copyright law "
                           "(DMCA \u00a71202). By proceeding, you confirm this content is yours or you have the "
                           "rights holder's permission."),
            QMessageBox::NoButton, this);
        m_acknowledgment->setObjectName(QStringLiteral("logoAcknowledgment"));
        m_acknowledgment->setTextFormat(Qt::PlainText);
        QPushButton* proceed =
            m_acknowledgment->addButton(QStringLiteral("I Confirm \u2014 Proceed"), QMessageBox::AcceptRole);
        proceed->setObjectName(QStringLiteral("confirmAcknowledgment"));
        QPushButton* cancel = m_acknowledgment->addButton(QMessageBox::Cancel);
        cancel->setObjectName(QStringLiteral("cancelAcknowledgment"));
        // Cancel is the default, so pressing Enter without reading does not confirm.
        m_acknowledgment->setDefaultButton(cancel);
        m_acknowledgment->setAttribute(Qt::WA_DeleteOnClose);
        connect(proceed, &QPushButton::clicked, this, &ORYNAIObjectRemoverPanel::confirmAcknowledgment);
        connect(cancel, &QPushButton::clicked, this, &ORYNAIObjectRemoverPanel::cancelAcknowledgment);
        // open() returns at once instead of waiting for an answer. Detection must therefore not
        // start here; confirmAcknowledgment starts it later.
        m_acknowledgment->open();
        return;
    }
    startDetection();
}

void ORYNAIObjectRemoverPanel::confirmAcknowledgment()
{
    if (m_acknowledgment)
        m_acknowledgment->close();
    // Closing deletes the dialogue only later, from the event loop. Clearing the pointer now keeps
    // detect from taking the closed dialogue for an open one.
    m_acknowledgment.clear();
    // Set before detection starts, and only on this path, so later logo detections go straight
    // through.
    m_logoAcknowledged = true;
    startDetection();
}

// Leaves the acknowledgment flag unset, so the next attempt to detect logos asks again.
void ORYNAIObjectRemoverPanel::cancelAcknowledgment()
{
    if (m_acknowledgment)
        m_acknowledgment->close();
    m_acknowledgment.clear();
}

// The selected clip is looked up here, after any dialogue, so the selection that counts is the one
// at the time of confirming. With no usable clip the store still gets the call, with an empty
// asset.
void ORYNAIObjectRemoverPanel::startDetection()
{
    const std::optional<SelectedClipMedia> media = SelectedClipMedia::of(m_store);
    m_removerStore->detect(media ? std::optional<MediaAsset>(media->asset) : std::nullopt);
}

void ORYNAIObjectRemoverPanel::removeObjects()
{
    // Method and feather are copied before the removal starts. The callback reports these values
    // even if the user changes the settings while it runs.
    const InpaintingMethod method = m_removerStore->inpaintMethod();
    const double feather = m_removerStore->featherRadius();
    m_removerStore->removeObjects([this, method, feather](const QList<RemovalTarget>& approved) {
        // The callback is optional; without one the removal still runs in the store and its result
        // is not passed on.
        if (m_onRemove)
            m_onRemove(approved, method, feather);
    });
}

// Ends with a direct sync, so the widgets match the store on return whether or not a request was
// waiting.
void ORYNAIObjectRemoverPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Rebuilds the rows only when the targets or their approvals have changed. sync runs on every
// store change, including progress, and making all the rows anew each time would be wasted work.
void ORYNAIObjectRemoverPanel::rebuildTargets()
{
    QStringList shown;
    // Each target adds its id and a sign to the key: approved target "a" gives "a+", and unticking
    // it gives "a-", which differs from the stored list and causes a rebuild. Order and number of
    // targets count as well.
    for (const RemovalTarget& t : m_removerStore->targets())
        shown.append(t.id + (t.isApproved ? QStringLiteral("+") : QStringLiteral("-")));
    if (shown == m_shownTargets)
        return;
    m_shownTargets = shown;
    Kit::clear(m_targetRows);
    QWidget* owner = m_targetRows->parentWidget();
    for (const RemovalTarget& t : m_removerStore->targets()) {
        auto* line = new QWidget(owner);
        line->setObjectName(QStringLiteral("targetRow"));
        QHBoxLayout* row = Kit::row(line, QMargins(12, 4, 12, 4), 8);
        auto* box = new QToolButton(line);
        box->setObjectName(QStringLiteral("approvalBox"));
        box->setAutoRaise(true);
        box->setCursor(Qt::PointingHandCursor);
        box->setIconSize(QSize(12, 12));
        box->setIcon(
            QIcon(OrynSymbols::pixmap(t.isApproved ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
                                      12, t.isApproved ? ZODColor::aiPurple() : ZODColor::textSecondary(), 2.0)));
        Kit::styleFlatButton(box);
        // The handler needs its own copy of the id, because the reference t ends with the loop
        // step.
        const QString id = t.id;
        connect(box, &QToolButton::clicked, this, [this, id] { m_removerStore->toggleApproval(id); });
        row->addWidget(box);
        row->addWidget(new SymbolView(removalTargetIcon(t.type), 10, Vision::named(removalTargetColor(t.type)), line));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(1);
        lines->addWidget(
            Kit::label(t.regionDescription, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line));
        // The store's values are fractions: a range of 0.25 to 0.5 with confidence 0.9 reads
        // "25%-50% clip · 90% confidence".
        lines->addWidget(
            Kit::label(QString::asprintf("%.0f%%-%.0f%% clip \u00b7 %.0f%% confidence", t.frameRangeLower * 100,
                                         t.frameRangeUpper * 100, t.detectionConfidence * 100),
                       7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line));
        row->addLayout(lines, 1);
        // Rejected targets stay in the list, drawn faintly, so that they can be ticked again.
        Kit::setDrawnOpacity(line, t.isApproved ? 1.0 : 0.4);
        m_targetRows->addWidget(line);
    }
}

// Copies the whole store state into the widgets and may be called at any time after construction,
// since it works from current values and not from what changed.
void ORYNAIObjectRemoverPanel::sync()
{
    const AIObjectRemoverStore& s = *m_removerStore;
    m_detect->setEnabled(!s.isDetecting());
    m_spinner->setVisible(s.isDetecting());
    const QList<RemovalTargetType> types = allCases<RemovalTargetType>();
    for (qsizetype i = 0; i < m_types.size(); ++i) {
        const bool chosen = types[i] == s.selectedTargetType();
        const QColor tint = Vision::named(removalTargetColor(types[i]));
        // The chosen chip is filled with its type's tint and drawn in black; the others use the
        // tint for text and icon. The icon is a pixmap that a style sheet cannot recolour, so it
        // is drawn again in the same colour.
        const QColor fore = chosen ? QColor(Qt::black) : tint;
        Kit::styleLook(m_types[i],
                       {.normal = {.text = fore,
                                   .fill = chosen ? tint : ZODColor::bgPanel(),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .radius = 8,
                                   .padding = {4, 8}}});
        m_types[i]->setIcon(QIcon(OrynSymbols::pixmap(removalTargetIcon(types[i]), 10, fore, 2.0)));
        m_types[i]->setProperty("chosen", chosen);
    }
    const bool found = !s.targets().isEmpty();
    m_progressBox->setVisible(s.isDetecting());
    // Progress is a fraction and the bar counts in thousandths, so 0.5 becomes 500. The bar's
    // maximum must be 1000 for this to fill it, and the removal bar below follows the same scale.
    m_progress->setValue(int(s.detectionProgress() * 1000));
    m_progressText->setText(QStringLiteral("Scanning frames for ") + rawValue(s.selectedTargetType())
                            + QStringLiteral("\u2026 ") + Vision::percent(s.detectionProgress()));
    // Exactly one area shows: progress while detecting, otherwise the list if there are targets,
    // otherwise the empty note. Targets from an earlier run are thus out of sight during a new
    // one.
    m_listBox->setVisible(!s.isDetecting() && found);
    m_empty->setVisible(!s.isDetecting() && !found);
    m_detectedTitle->setText(QStringLiteral("Detected (") + QString::number(s.targets().size()) + QLatin1Char(')'));
    rebuildTargets();
    // The picker and the slider read the store again through the getters they were built with.
    m_method->sync();
    m_feather->sync();
    m_featherValue->setText(QString::asprintf("%.0fpx", s.featherRadius()));
    m_removing->setVisible(s.isRemoving());
    m_removeProgress->setValue(int(s.removalProgress() * 1000));
    m_removeText->setText(QStringLiteral("Removing objects\u2026 ") + Vision::percent(s.removalProgress()));
    // Needs at least one approved target, and stays off during a removal so that a second one
    // cannot be started from the button.
    m_remove->setEnabled(s.hasApprovedTarget() && !s.isRemoving());
}

} // namespace oryn
