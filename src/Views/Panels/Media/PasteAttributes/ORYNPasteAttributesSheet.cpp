/*
 * Edits the selection held by the AttributeClipboard through a column of check boxes and hands the
 * applicable part of it to a callback on Paste. The sheet keeps no ticks of its own: a toggle
 * writes to the clipboard, the clipboard's changed signal reaches sync() through the coalescer,
 * and sync() redraws the boxes. One table ties each row to its selection flag and its availability
 * flag. Pasting and closing are left to the callbacks.
 */
#include "Views/Panels/Media/PasteAttributes/ORYNPasteAttributesSheet.h"

#include "Core/Models/Timeline/PasteAttributeAvailability.h"
#include "Core/Store/AttributeClipboard.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace oryn {

namespace {

constexpr int kWidth = 320;

// Pointers to members let one loop and one setter serve all rows: with row 2,
// `selection.*kRows[2].flag` is `selection.transform`.
struct AttributeRow {
    const char* label;
    const char* symbol;
    bool PasteAttributeSelection::*flag;
    bool PasteAttributeAvailability::*available;
};

// The order here is the order on screen and also sets the object names, from pasteRow0 for Effects
// to pasteRow6 for Ken Burns. Moving a row therefore renames the boxes after it.
constexpr AttributeRow kRows[] = {
    {"Effects", "wand.and.stars", &PasteAttributeSelection::effects, &PasteAttributeAvailability::effects},
    {"Color Grade", "dial.low.fill", &PasteAttributeSelection::colorGrade, &PasteAttributeAvailability::colorGrade},
    {"Transform", "crop", &PasteAttributeSelection::transform, &PasteAttributeAvailability::transform},
    {"Audio Settings", "speaker.wave.2.fill", &PasteAttributeSelection::audio, &PasteAttributeAvailability::audio},
    {"Speed (constant)", "speedometer", &PasteAttributeSelection::speed, &PasteAttributeAvailability::speed},
    {"Variable Speed Ramps", "waveform.path", &PasteAttributeSelection::speedKeyframes,
     &PasteAttributeAvailability::speedKeyframes},
    {"Ken Burns", "arrow.up.left.and.arrow.down.right", &PasteAttributeSelection::kenBurns,
     &PasteAttributeAvailability::kenBurns},
};

} // namespace

// The store and the clipboard obtained from it are held by reference, so both must outlive the
// sheet.
ORYNPasteAttributesSheet::ORYNPasteAttributesSheet(EditorStore& store, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_clipboard(AttributeClipboard::of(store))
    , m_callbacks(std::move(callbacks))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("pasteAttributesSheet"));
    setFixedWidth(kWidth);
    setStyleSheet(PanelKit::controlStyleSheet(11));
    auto* column = PanelKit::column(this);

    auto* header = new QWidget(this);
    auto* headerRow = PanelKit::row(header, QMargins(16, 16, 16, 12), 8);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(4);
    titles->addWidget(PanelKit::label(QStringLiteral("Paste Attributes"), 13, ORYNFontWeight::semibold,
                                      ZODColor::textPrimary(), false, header));
    m_subtitle = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, header);
    m_subtitle->setObjectName(QStringLiteral("pasteSubtitle"));
    titles->addWidget(m_subtitle);
    headerRow->addLayout(titles, 1);
    QAbstractButton* close = EditorChrome::symbolButton(
        QStringLiteral("xmark.circle.fill"), 14, ZODColor::textSecondary(), QStringLiteral("Close"),
        [this] {
            if (m_callbacks.onCancel)
                m_callbacks.onCancel();
        },
        header);
    close->setObjectName(QStringLiteral("pasteClose"));
    headerRow->addWidget(close, 0, Qt::AlignTop);
    column->addWidget(header);
    column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));

    auto* rows = new QWidget(this);
    auto* rowColumn = PanelKit::column(rows, QMargins(16, 12, 16, 12), 4);
    // The three lists grow together, so one index means the same row in m_rows, m_icons, m_boxes
    // and kRows. Icons stay blank until sync() gives them a pixmap in the right colour.
    for (int i = 0; i < int(std::size(kRows)); ++i) {
        auto* row = new QWidget(rows);
        auto* line = PanelKit::row(row, QMargins(0, 4, 0, 4), 12);
        auto* icon = new QLabel(row);
        icon->setFixedSize(16, 12);
        icon->setAlignment(Qt::AlignCenter);
        line->addWidget(icon);
        auto* box = new QCheckBox(QString::fromUtf8(kRows[i].label), row);
        box->setObjectName(QStringLiteral("pasteRow%1").arg(i));
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { setFlag(i, on); });
        line->addWidget(box, 1);
        rowColumn->addWidget(row);
        m_rows.append(row);
        m_icons.append(icon);
        m_boxes.append(box);
    }
    column->addWidget(rows);
    column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));

    auto* footer = new QWidget(this);
    auto* footerRow = PanelKit::row(footer, QMargins(16, 12, 16, 12), 8);
    QPushButton* all = PanelKit::plainButton(QStringLiteral("Select All"), 10, ZODColor::accent(), footer);
    all->setObjectName(QStringLiteral("pasteSelectAll"));
    // Availability is worked out from the clipboard at each click, not remembered from the last
    // sync().
    connect(all, &QPushButton::clicked, this,
            [this] { m_clipboard.setSelection(PasteAttributeAvailability::of(m_clipboard.copy()).all()); });
    footerRow->addWidget(all);
    QPushButton* none = PanelKit::plainButton(QStringLiteral("Deselect All"), 10, ZODColor::textSecondary(), footer);
    none->setObjectName(QStringLiteral("pasteDeselectAll"));
    connect(none, &QPushButton::clicked, this, [this] {
        // All seven flags are written out, because a flag left out of the list would take its
        // default value, which need not be false.
        m_clipboard.setSelection({false, false, false, false, false, false, false});
    });
    footerRow->addWidget(none);
    footerRow->addStretch(1);
    QPushButton* cancel = PanelKit::secondaryButton(QStringLiteral("Cancel"), footer);
    cancel->setObjectName(QStringLiteral("pasteCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onCancel)
            m_callbacks.onCancel();
    });
    footerRow->addWidget(cancel);
    QPushButton* paste = PanelKit::prominentButton(QStringLiteral("Paste"), footer);
    paste->setObjectName(QStringLiteral("pastePaste"));
    connect(paste, &QPushButton::clicked, this, [this] {
        // effective() filters the ticks at the moment of pasting: if Transform is ticked but no
        // transform was copied, it is left out of what onPaste receives.
        if (m_callbacks.onPaste)
            m_callbacks.onPaste(PasteAttributeAvailability::of(m_clipboard.copy()).effective(m_clipboard.selection()));
    });
    footerRow->addWidget(paste);
    column->addWidget(footer);

    // Two sources lead to sync(): the clipboard, for the ticks and available rows, and the clip
    // selection, because the subtitle depends on how many clips are selected. The direct call
    // below fills the sheet before it is first shown.
    m_sync->observe(&m_clipboard, &AttributeClipboard::changed);
    m_sync->observe(&store, &EditorStore::selectedClipIDsChanged);
    sync();
}

ORYNPasteAttributesSheet::~ORYNPasteAttributesSheet() = default;

// Delivers a pending update at once instead of waiting for the coalescer; tests or callers can
// then read the widgets.
void ORYNPasteAttributesSheet::syncNow()
{
    m_sync->flush();
}

QSize ORYNPasteAttributesSheet::sizeHint() const
{
    return {kWidth, QWidget::sizeHint().height()};
}

// Copies the whole selection, changes one flag and writes it back, so the other six keep their
// values. `row` must be an index into kRows.
void ORYNPasteAttributesSheet::setFlag(int row, bool on)
{
    PasteAttributeSelection selection = m_clipboard.selection();
    selection.*kRows[row].flag = on;
    m_clipboard.setSelection(selection);
}

void ORYNPasteAttributesSheet::sync()
{
    const auto& copy = m_clipboard.copy();
    const PasteAttributeAvailability availability = PasteAttributeAvailability::of(copy);
    const QString subtitle = PasteAttributeAvailability::subtitle(copy, m_store.selectedClipIDs().size());
    m_subtitle->setText(subtitle);
    // An empty subtitle is hidden so that it takes no height under the title.
    m_subtitle->setVisible(!subtitle.isEmpty());
    const PasteAttributeSelection& selection = m_clipboard.selection();
    for (int i = 0; i < m_boxes.size(); ++i) {
        const bool available = availability.*kRows[i].available;
        // Keeps setChecked() from calling setFlag(), which would write to the clipboard while its
        // state is being read here.
        const QSignalBlocker block(m_boxes[i]);
        // The stored tick is shown even on an unavailable row, so a disabled box can be ticked;
        // its attribute still isn't pasted, and the tick counts again once such an attribute is
        // copied.
        m_boxes[i]->setChecked(selection.*kRows[i].flag);
        m_boxes[i]->setEnabled(available);
        PanelKit::styleCheckBoxText(m_boxes[i], available ? ZODColor::textPrimary() : ZODColor::textDisabled());
        m_icons[i]->setPixmap(OrynSymbols::pixmap(QString::fromUtf8(kRows[i].symbol), 11,
                                                  available ? ZODColor::accent() : ZODColor::textDisabled(), 2.0));
        PanelKit::setDrawnOpacity(m_rows[i], available ? 1.0 : 0.45);
    }
}

// Draws the sheet's own background as a rounded rectangle and leaves the corners outside the
// 12-unit curve unpainted.
void ORYNPasteAttributesSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ZODColor::bgPanel());
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

} // namespace oryn
