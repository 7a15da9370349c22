/*
 * Lets the user edit how a clip's source channels reach the outputs, working on a copy in
 * m_channels until Apply hands it to the binding. reload() fills that copy from the stored routing
 * or from defaults(), the editor and the row checkboxes change it through setChannel(), and sync()
 * redraws the panel from it. Edits, reset and apply request the redraw through m_sync, while
 * reload(), select() and syncNow() run it directly. m_selected is an index into m_channels, or -1
 * when nothing is selected. Source and output channels count from 1 here.
 */
#include "Views/Panels/Audio/MultiChannel/ORYNMultiChannelAudioPanel.h"

#include "Core/Store/Audio/AudioRolesStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QColor roleColor(const QString& role)
{
    if (role == QLatin1String("dialogue"))
        return ZODColor::accent();
    if (role == QLatin1String("music"))
        return ZODColor::green();
    if (role == QLatin1String("effects"))
        return ZODColor::orange();
    if (role == QLatin1String("mixed"))
        return ZODColor::aiPurple();
    if (role == QLatin1String("ambiance"))
        return QColor(100, 210, 255);
    // "custom" and any role outside the list share this grey.
    return QColor(152, 152, 157);
}

// Turns a 1-based output into its speaker name for stereo and six outputs, and into its plain
// number for other layouts. For example, output 4 of 6 is "LFE" and output 4 of 8 is "4".
QString outputName(int output, int outputs)
{
    if (outputs == 2)
        return output == 1 ? QStringLiteral("L") : QStringLiteral("R");
    if (outputs == 6) {
        static const char* names[] = {"L", "R", "C", "LFE", "Ls", "Rs"};
        // The clamp keeps the table lookup in bounds when a stored output lies outside 1 to 6.
        return QString::fromLatin1(names[std::clamp(output, 1, 6) - 1]);
    }
    return QString::number(output);
}

} // namespace

// The order matters: the role picker is filled from this list, and its index is turned back into a
// role by position. The strings are the raw role values, not the texts shown.
const QStringList& ORYNMultiChannelAudioPanel::roles()
{
    static const QStringList list{QStringLiteral("dialogue"), QStringLiteral("music"),    QStringLiteral("effects"),
                                  QStringLiteral("mixed"),    QStringLiteral("ambiance"), QStringLiteral("custom")};
    return list;
}

// Gives each source channel its own entry and deals them out to the outputs in turn. Six sources
// on two outputs get 1, 2, 1, 2, 1, 2; no sources give an empty list.
QList<ORYNMultiChannelAudioPanel::Channel> ORYNMultiChannelAudioPanel::defaults(int sourceChannels, int outputChannels)
{
    QList<Channel> list;
    // At least one output is assumed, because the modulo below would otherwise divide by zero.
    const int outputs = std::max(outputChannels, 1);
    for (int i = 1; i <= sourceChannels; ++i) {
        Channel c;
        c.name = QStringLiteral("Channel %1").arg(i);
        c.sourceChannel = i;
        c.outputChannel = (i - 1) % outputs + 1;
        list.append(c);
    }
    return list;
}

// Pan runs from -1 to 1 and is shown as a percentage with a side, so -0.5 reads "L 50". Values
// within 0.05 of the middle, both limits included, read "Center".
QString ORYNMultiChannelAudioPanel::panLabel(double pan)
{
    if (pan < -0.05)
        return QStringLiteral("L %1").arg(int(std::abs(pan) * 100));
    if (pan > 0.05)
        return QStringLiteral("R %1").arg(int(pan * 100));
    return QStringLiteral("Center");
}

// The build steps create the widgets that connectEditor() and reload() use, so they must run
// first. The last step loads the clip's routing, so the panel has content before it is shown.
ORYNMultiChannelAudioPanel::ORYNMultiChannelAudioPanel(Binding binding, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("multiChannelAudioPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 480));
    buildHeader(column);
    buildChannelList(column);
    buildChannelEditor(column);
    buildFooter(column);
    connectEditor();
    reload();
}

/// The title with the active-channel count, and the selected clip's line under it.
void ORYNMultiChannelAudioPanel::buildHeader(QVBoxLayout* column)
{
    // This pointer is filled twice, first with the header's layout and then with the bar's. The
    // active count must therefore be added before the second call, or it would land on the clip
    // line.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("speaker.wave.3"), ZODColor::accent(),
                                  QStringLiteral("Multi-Channel Audio"), &row));
    m_active = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_active->setObjectName(QStringLiteral("activeCount"));
    row->addWidget(m_active);
    column->addWidget(Kit::divider(this));
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row));
    m_clip = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_clip->setObjectName(QStringLiteral("clipLine"));
    // Clip names are free text, and a label left to detect the format could read one as markup.
    m_clip->setTextFormat(Qt::PlainText);
    row->addWidget(m_clip, 1);
    column->addWidget(Kit::divider(this));
}

// Page 0 is the empty message and page 1 the scrolling list. sync() picks between them by number,
// so the order of the two addWidget calls on m_body counts.
void ORYNMultiChannelAudioPanel::buildChannelList(QVBoxLayout* column)
{
    m_body = new QStackedWidget(this);
    auto* empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 40, 24, 40);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        new SymbolView(QStringLiteral("speaker.wave.3"), 36, ZODColor::withOpacity(ZODColor::accent(), 0.2), empty), 0,
        Qt::AlignHCenter);
    QLabel* emptyText = Kit::label(QStringLiteral("No audio channels.\nSelect a clip with sound in the timeline to "
                                                  "configure its routing."),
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
    // The stretch stays last because rebuildRows() inserts rows by index from 0, which keeps short
    // lists at the top.
    m_rows->addStretch(1);
    m_body->addWidget(PanelKit::scrollArea(host, m_body));
    column->addWidget(m_body, 1);
}

/// The selected channel's volume, pan, role and output.
void ORYNMultiChannelAudioPanel::buildChannelEditor(QVBoxLayout* column)
{
    m_editor = new QWidget(this);
    PanelKit::fill(m_editor, ZODColor::bgPanel());
    auto* editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(12, 12, 12, 12);
    editor->setSpacing(8);
    m_editorTitle = Kit::label(QString(), 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_editor);
    editor->addWidget(m_editorTitle);
    // Adds one captioned control to the editor. A null value label is allowed and leaves out the
    // right-hand column.
    const auto line = [&](const QString& label, QWidget* control, QLabel* value) {
        auto* l = new QHBoxLayout;
        l->setSpacing(8);
        QLabel* caption = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_editor);
        caption->setFixedWidth(48);
        l->addWidget(caption);
        l->addWidget(control, 1);
        if (value) {
            value->setFixedWidth(56);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->addWidget(value);
        }
        editor->addLayout(l);
    };
    m_volume = new QSlider(Qt::Horizontal, m_editor);
    m_volume->setObjectName(QStringLiteral("volumeSlider"));
    // The slider counts tenths of a decibel, so the range is -96.0 to +12.0 dB.
    m_volume->setRange(-960, 120);
    m_volume->setStyleSheet(PanelKit::accentSliderStyleSheet());
    m_volumeValue = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_editor);
    line(QStringLiteral("Volume"), m_volume, m_volumeValue);
    m_pan = new QSlider(Qt::Horizontal, m_editor);
    m_pan->setObjectName(QStringLiteral("panSlider"));
    // Hundredths of full pan, so -100 is hard left and 100 hard right.
    m_pan->setRange(-100, 100);
    m_pan->setStyleSheet(PanelKit::accentSliderStyleSheet());
    m_panValue = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, m_editor);
    line(QStringLiteral("Pan"), m_pan, m_panValue);
    QStringList roleNames;
    for (const QString& role : roles())
        roleNames << AudioRolesStore::displayName(role);
    m_role = Kit::picker(roleNames, 9, m_editor);
    m_role->setObjectName(QStringLiteral("rolePicker"));
    // Starts empty, since the entries depend on the output count, which sync() reads from the
    // binding.
    m_output = Kit::picker({}, 9, m_editor);
    m_output->setObjectName(QStringLiteral("outputPicker"));
    auto* pickers = new QHBoxLayout;
    pickers->setSpacing(8);
    QLabel* roleCaption =
        Kit::label(QStringLiteral("Role"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_editor);
    roleCaption->setFixedWidth(48);
    pickers->addWidget(roleCaption);
    pickers->addWidget(m_role, 1);
    pickers->addWidget(
        Kit::label(QStringLiteral("Output"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_editor));
    pickers->addWidget(m_output, 1);
    editor->addLayout(pickers);
    // The divider belongs to the panel and not to m_editor, so sync() has to hide and show it
    // separately.
    m_editorRule = Kit::divider(this);
    column->addWidget(m_editorRule);
    column->addWidget(m_editor);
    column->addWidget(Kit::divider(this));
}

void ORYNMultiChannelAudioPanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row));
    m_statusLabel = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_statusLabel->setObjectName(QStringLiteral("routingStatus"));
    row->addWidget(m_statusLabel, 1);
    m_reset = PanelKit::secondaryButton(QStringLiteral("Reset All"), this);
    m_reset->setObjectName(QStringLiteral("resetAllButton"));
    connect(m_reset, &QPushButton::clicked, this, &ORYNMultiChannelAudioPanel::resetAll);
    row->addWidget(m_reset);
    m_apply = Kit::prominentButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    connect(m_apply, &QPushButton::clicked, this, &ORYNMultiChannelAudioPanel::apply);
    row->addWidget(m_apply);
}

// Applies a change to a copy of the selected channel and passes it to setChannel(), which can then
// compare old and new. Without a valid selection the change is never called.
void ORYNMultiChannelAudioPanel::editSelected(const std::function<void(Channel&)>& change)
{
    if (m_selected < 0 || m_selected >= m_channels.size())
        return;
    Channel c = m_channels[m_selected];
    change(c);
    setChannel(m_selected, c);
}

void ORYNMultiChannelAudioPanel::connectEditor()
{
    // Converts slider steps back to decibels: -35 becomes -3.5. sync() makes the opposite
    // conversion, so both scales must stay in step with the slider's range.
    connect(m_volume, &QSlider::valueChanged, this,
            [this](int v) { editSelected([&](Channel& c) { c.volumeDB = v / 10.0; }); });
    connect(m_pan, &QSlider::valueChanged, this,
            [this](int v) { editSelected([&](Channel& c) { c.pan = v / 100.0; }); });
    // activated fires for a user's choice only, not when code sets the index. An index outside the
    // list keeps the channel's present role.
    connect(m_role, &QComboBox::activated, this,
            [this](int i) { editSelected([&](Channel& c) { c.role = roles().value(i, c.role); }); });
    // Picker entries count from 0 and outputs from 1, so the first entry is output 1.
    connect(m_output, &QComboBox::activated, this,
            [this](int i) { editSelected([&](Channel& c) { c.outputChannel = i + 1; }); });
}

ORYNMultiChannelAudioPanel::~ORYNMultiChannelAudioPanel() = default;

// Starts again from the binding: edits not yet applied are replaced, the status text is cleared
// and the first channel is selected. Each callback is optional; without them the panel assumes no
// sources, two outputs and no stored routing.
void ORYNMultiChannelAudioPanel::reload()
{
    const int sources = m_binding.sourceChannels ? m_binding.sourceChannels() : 0;
    const int outputs = m_binding.outputChannels ? m_binding.outputChannels() : 2;
    QList<Channel> stored = m_binding.routing ? m_binding.routing() : QList<Channel>{};
    // Stored routing wins whole over the defaults, even if its length differs from the clip's
    // source channel count.
    m_channels = stored.isEmpty() ? defaults(sources, outputs) : stored;
    m_selected = m_channels.isEmpty() ? -1 : 0;
    m_status.clear();
    rebuildRows();
    sync();
}

// The one way single-channel edits enter m_channels. A bad index or an unchanged channel is
// ignored, so neither causes a redraw.
void ORYNMultiChannelAudioPanel::setChannel(int index, const Channel& channel)
{
    if (index < 0 || index >= m_channels.size() || m_channels[index] == channel)
        return;
    m_channels[index] = channel;
    m_sync->request();
}

// Accepts -1 to clear the selection, which hides the editor.
void ORYNMultiChannelAudioPanel::select(int index)
{
    if (index == m_selected || index < -1 || index >= m_channels.size())
        return;
    m_selected = index;
    rebuildRows();
    sync();
}

void ORYNMultiChannelAudioPanel::resetAll()
{
    // The number of channels is kept, so m_selected remains a valid index. Nothing reaches the
    // clip until apply() runs.
    const int outputs = m_binding.outputChannels ? m_binding.outputChannels() : 2;
    m_channels = defaults(int(m_channels.size()), outputs);
    m_status = QStringLiteral("Reset to defaults — Apply to use them");
    m_sync->request();
}

void ORYNMultiChannelAudioPanel::apply()
{
    if (!m_binding.apply || m_channels.isEmpty())
        return;
    // Counted before the callback, because a reload during that call can replace m_channels.
    const qsizetype active =
        std::count_if(m_channels.cbegin(), m_channels.cend(), [](const Channel& c) { return c.enabled; });
    // The status is set after the callback returns, since reload() clears it. On failure the edits
    // stay in the panel and can be applied again.
    if (m_binding.apply(QStringLiteral("Apply Channel Routing"), m_channels))
        m_status = QStringLiteral("Routing applied: ") + CountText::of(active, u"active channel");
    else
        m_status = QStringLiteral("The routing could not be applied to this clip.");
    m_sync->request();
}

// Refreshes at once, without going through m_sync.
void ORYNMultiChannelAudioPanel::syncNow()
{
    sync();
}

// Replaces all row widgets with new ones made from m_channels, highlighting the selected one.
void ORYNMultiChannelAudioPanel::rebuildRows()
{
    // Deletion is deferred because select() gets here from a row's own click handler, and deleting
    // that row at once would destroy the object still running it.
    for (QWidget* w : m_rowWidgets)
        w->deleteLater();
    // Dropping the old pointers keeps the next rebuild from touching widgets that are gone by
    // then.
    m_rowWidgets.clear();
    const int outputs = m_binding.outputChannels ? m_binding.outputChannels() : 2;
    for (int i = 0; i < m_channels.size(); ++i) {
        const Channel& c = m_channels[i];
        // The index is captured by value, so a row stands for a position in the list and is valid
        // only until the next rebuild.
        auto* box = new ClickArea([this, i] { select(i); });
        box->setAttribute(Qt::WA_StyledBackground);
        box->setObjectName(QStringLiteral("channelRow_%1").arg(i));
        using Kit::SheetColour;
        Kit::styleOwnLook(
            box,
            {.normal = {.fill = i == m_selected ? SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::accent(), 0.12))
                                                : SheetColour::transparent(),
                        .bottomEdge = Kit::SheetEdge(1, SheetColour::hex(ZODColor::border()))}});
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(8);
        auto* check = new QCheckBox(box);
        check->setObjectName(QStringLiteral("enabled"));
        // Set before the signal is connected, so that building a row does not count as an edit.
        check->setChecked(c.enabled);
        check->setToolTip(QStringLiteral("Sound this channel"));
        connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
            Channel next = m_channels.value(i);
            next.enabled = on;
            setChannel(i, next);
        });
        line->addWidget(check);
        const QColor color = roleColor(c.role);
        // The colour is copied into the painter because painting happens later, when the channel
        // reference may no longer be valid.
        auto* dot = new PaintedView(
            [color](QPainter& p, const QRectF& r) {
                p.setPen(Qt::NoPen);
                p.setBrush(color);
                p.drawEllipse(QRectF(r.center().x() - 4, r.center().y() - 4, 8, 8));
            },
            box);
        dot->setFixedSize(8, 24);
        line->addWidget(dot);
        auto* text = new QVBoxLayout;
        text->setSpacing(1);
        QLabel* name =
            Kit::label(ShownText::escaped(c.name), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, box);
        name->setTextFormat(Qt::PlainText);
        text->addWidget(name);
        text->addWidget(Kit::label(QStringLiteral("Ch %1 → %2 · %3")
                                       .arg(c.sourceChannel)
                                       .arg(outputName(c.outputChannel, outputs), AudioRolesStore::displayName(c.role)),
                                   8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, box));
        line->addLayout(text, 1);
        line->addWidget(Kit::label(Kit::signedFixed(c.volumeDB, 0) + QStringLiteral(" dB"), 9, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), true, box));
        // A disabled channel stays in the list, dimmed, and can be enabled again from there.
        PanelKit::setDrawnOpacity(box, c.enabled ? 1.0 : 0.4);
        m_rows->insertWidget(i, box);
        m_rowWidgets.append(box);
    }
}

// Brings every visible part in line with m_channels, m_selected, m_status and the binding's
// current answers. It changes none of the channel data.
void ORYNMultiChannelAudioPanel::sync()
{
    const QString clip = m_binding.clipName ? m_binding.clipName() : QString();
    const int outputs = m_binding.outputChannels ? m_binding.outputChannels() : 2;
    const qsizetype active =
        std::count_if(m_channels.cbegin(), m_channels.cend(), [](const Channel& c) { return c.enabled; });
    m_active->setText(QStringLiteral("%1 active").arg(active));
    m_clip->setText(
        clip.isEmpty() ? QStringLiteral("No clip selected")
                       : ShownText::escaped(clip)
                + QStringLiteral(" · %1 → %2")
                      .arg(CountText::of(m_channels.size(), u"source channel"), CountText::of(outputs, u"output")));
    m_body->setCurrentIndex(m_channels.isEmpty() ? 0 : 1);
    // Rows show their texts and opacity; rebuild them when anything they show moved.
    rebuildRows();
    const bool editing = m_selected >= 0 && m_selected < m_channels.size();
    m_editor->setVisible(editing);
    m_editorRule->setVisible(editing);
    if (editing) {
        const Channel& c = m_channels[m_selected];
        // Without the blockers, setting a slider would come back through editSelected() as a user
        // edit and store the rounded value: a volume of -3.14 dB would turn into -3.1.
        const QSignalBlocker b1(m_volume), b2(m_pan), b3(m_role), b4(m_output);
        m_editorTitle->setText(ShownText::escaped(c.name));
        // Rounding is needed because products such as 0.29 * 100 fall just below the whole number
        // and would be cut to 28. A volume beyond the slider's range moves it to its end, while
        // the label still shows the real figure.
        m_volume->setValue(int(std::lround(c.volumeDB * 10)));
        m_volumeValue->setText(Kit::signedFixed(c.volumeDB, 1) + QStringLiteral(" dB"));
        m_pan->setValue(int(std::lround(c.pan * 100)));
        m_panValue->setText(panLabel(c.pan));
        m_role->setCurrentIndex(int(roles().indexOf(c.role)));
        // The list is refilled on each pass because the output count, and with it the speaker
        // names, may have changed.
        m_output->clear();
        for (int o = 1; o <= outputs; ++o)
            m_output->addItem(outputName(o, outputs));
        m_output->setCurrentIndex(c.outputChannel - 1);
    }
    // A message from reset or apply stays until reload() clears it; otherwise the channel count is
    // shown.
    m_statusLabel->setText(!m_status.isEmpty() ? m_status : CountText::of(m_channels.size(), u"channel"));
    m_reset->setEnabled(!m_channels.isEmpty());
    m_apply->setEnabled(!m_channels.isEmpty() && bool(m_binding.apply));
}

} // namespace oryn
