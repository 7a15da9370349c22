#include "Views/Panels/Audio/EffectChain/ORYNAudioEffectChainPanel.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;
namespace Chain = ClipSoundChain;

namespace {

constexpr int kSliderSteps = 1000;
const QColor kBlue = QColor::fromRgbF(0.18f, 0.47f, 0.96f);

QColor grey(double v)
{
    return PanelKit::grey(v);
}

} // namespace

ORYNAudioEffectChainPanel::ORYNAudioEffectChainPanel(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("audioEffectChainPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 500));
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row));
    QLabel* title = Kit::label(QStringLiteral("EFFECT CHAIN"), 9, ORYNFontWeight::semibold, grey(0.55), false, this);
    QFont font = title->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    title->setFont(font);
    row->addWidget(title);
    m_clipName = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_clipName->setObjectName(QStringLiteral("chainClipName"));
    row->addWidget(m_clipName, 1);
    m_add = Kit::iconButton(QStringLiteral("plus"), 11, kBlue, this);
    m_add->setObjectName(QStringLiteral("addEffectButton"));
    m_add->setToolTip(QStringLiteral("Add Effect"));
    connect(m_add, &QPushButton::clicked, this, [this] {
        QMenu menu(this);
        using PanelKit::SheetColour;
        PanelKit::styleMenu(&menu,
                            {.fill = SheetColour::hex(grey(0.10)),
                             .text = SheetColour::hex(grey(0.88)),
                             .edge = PanelKit::SheetEdge(1, SheetColour::hex(ZODColor::border())),
                             .padding = {4, 0},
                             .itemPadding = {4, 16},
                             .chosenFill = SheetColour::hexArgb(ZODColor::withOpacity(kBlue, 0.35))});
        QAction* heading = menu.addAction(QStringLiteral("ADD EFFECT"));
        heading->setEnabled(false);
        const QList<AudioEffectType> types = allCases<AudioEffectType>();
        for (int i = 0; i < types.size(); ++i)
            connect(menu.addAction(rawValue(types[i])), &QAction::triggered, this, [this, i] { addNode(i); });
        menu.exec(m_add->mapToGlobal(QPoint(0, m_add->height())));
    });
    row->addWidget(m_add);
    column->addWidget(Kit::divider(this));

    auto* host = new QWidget;
    m_rows = new QVBoxLayout(host);
    m_rows->setContentsMargins(8, 8, 8, 8);
    m_rows->setSpacing(4);
    m_rows->addStretch(1);
    column->addWidget(PanelKit::scrollArea(host, this), 1);
    m_status = Kit::label(QString(), 10, ORYNFontWeight::regular, grey(0.55), false, this);
    m_status->setObjectName(QStringLiteral("chainStatus"));
    m_status->setWordWrap(true);
    m_status->setContentsMargins(12, 6, 12, 8);
    column->addWidget(m_status);

    m_sync->observe(&m_store, &EditorStore::timelineChanged);
    m_sync->observe(&m_store, &EditorStore::selectedClipIDsChanged);
    m_sync->observe(&m_store, &EditorStore::selectedTimelineIDChanged);
    m_sync->observe(&m_store, &EditorStore::projectChanged);
    sync();
}

ORYNAudioEffectChainPanel::~ORYNAudioEffectChainPanel() = default;

QList<Chain::Node> ORYNAudioEffectChainPanel::chain() const
{
    const std::optional<Clip> clip = m_store.selectedClip();
    return clip ? Chain::nodes(*clip) : QList<Chain::Node>{};
}

QString ORYNAudioEffectChainPanel::statusText() const
{
    return m_status->text();
}

QString ORYNAudioEffectChainPanel::parameterLabel(const QString& key)
{
    return Chain::parameterLabel(key);
}

void ORYNAudioEffectChainPanel::edit(const QString& mergeKey,
                                     const std::function<std::optional<Chain::Change>(const QList<Effect>&)>& change)
{
    const std::optional<Clip> clip = m_store.selectedClip();
    if (!clip)
        return;
    if (const std::optional<Chain::Change> next = change(clip->details().effects))
        Chain::commit(m_store, clip->id, *next, mergeKey);
}

void ORYNAudioEffectChainPanel::addNode(int typeIndex)
{
    const QList<AudioEffectType> types = allCases<AudioEffectType>();
    if (typeIndex < 0 || typeIndex >= types.size())
        return;
    edit({}, [&](const QList<Effect>& effects) { return Chain::add(effects, types[typeIndex]); });
}

void ORYNAudioEffectChainPanel::removeNode(const QString& nodeKey)
{
    edit({}, [&](const QList<Effect>& effects) { return Chain::remove(effects, nodeKey); });
    m_expanded.remove(nodeKey);
}

void ORYNAudioEffectChainPanel::toggleNode(const QString& nodeKey)
{
    for (const Chain::Node& node : chain()) {
        if (node.key == nodeKey) {
            edit({}, [&](const QList<Effect>& effects) { return Chain::setEnabled(effects, nodeKey, !node.enabled); });
            return;
        }
    }
}

void ORYNAudioEffectChainPanel::toggleExpanded(const QString& nodeKey)
{
    if (!m_expanded.remove(nodeKey))
        m_expanded.insert(nodeKey);
    rebuild(m_shown);
}

void ORYNAudioEffectChainPanel::setParameter(const QString& nodeKey, const QString& key, double value,
                                             const QString& mergeKey)
{
    edit(mergeKey, [&](const QList<Effect>& effects) { return Chain::setParameter(effects, nodeKey, key, value); });
}

void ORYNAudioEffectChainPanel::syncNow()
{
    sync();
}

void ORYNAudioEffectChainPanel::sync()
{
    if (m_dragging)
        return;
    const std::optional<Clip> clip = m_store.selectedClip();
    m_add->setEnabled(clip.has_value());
    m_clipName->setText(clip ? ShownText::escaped(clip->name.isEmpty() ? clip->id : clip->name) : QString());
    const QList<Chain::Node> chain = clip ? Chain::nodes(*clip) : QList<Chain::Node>{};
    const QString clipID = clip ? clip->id : QString();
    if (chain == m_shown && clipID == m_shownClip && !m_rowWidgets.isEmpty())
        return;
    if (clipID != m_shownClip)
        m_expanded.clear();
    m_shownClip = clipID;
    rebuild(chain);
}

void ORYNAudioEffectChainPanel::rebuild(const QList<Chain::Node>& chain)
{
    m_shown = chain;
    m_status->setText(m_shownClip.isEmpty() ? QStringLiteral("No clip is selected: nothing is stored.")
                                            : Chain::summary(chain));
    m_status->setVisible(!m_status->text().isEmpty());
    for (QWidget* w : m_rowWidgets)
        w->deleteLater();
    m_rowWidgets.clear();
    int at = 0;
    if (m_shownClip.isEmpty() || chain.isEmpty()) {
        QLabel* empty = Kit::label(m_shownClip.isEmpty() ? QStringLiteral("Select a clip to edit its effect chain.")
                                                         : QStringLiteral("No effects — click + to add one."),
                                   10, ORYNFontWeight::regular, grey(0.45));
        empty->setObjectName(QStringLiteral("chainEmpty"));
        empty->setContentsMargins(4, 4, 4, 8);
        m_rows->insertWidget(at++, empty);
        m_rowWidgets.append(empty);
        return;
    }
    for (const Chain::Node& node : chain) {
        QWidget* w = nodeRow(node);
        m_rows->insertWidget(at++, w);
        m_rowWidgets.append(w);
    }
}

QWidget* ORYNAudioEffectChainPanel::nodeRow(const Chain::Node& node)
{
    const std::optional<AudioEffectType> type = node.kind;
    const QString id = node.key;
    // Keys hold ':' and '/', which a style sheet's id selector cannot name.
    const QString objectName = QStringLiteral("effectNode_%1").arg(m_rowWidgets.size());
    auto* box = new QWidget;
    box->setObjectName(objectName);
    box->setProperty("nodeKey", id);
    box->setAttribute(Qt::WA_StyledBackground);
    PanelKit::setSheet(box,
                       PanelKit::lookSheet({u'#' + objectName},
                                           {.normal = {.fill = PanelKit::SheetColour::hex(grey(0.09)), .radius = 4}}));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 2, 0, 4);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 4, 8, 4);
    header->setSpacing(8);
    QPushButton* enable = Kit::iconButton(node.enabled ? QStringLiteral("circle.fill") : QStringLiteral("circle"), 9,
                                          node.enabled ? kBlue : grey(0.35), box);
    enable->setToolTip(node.enabled ? QStringLiteral("Turn Off") : QStringLiteral("Turn On"));
    connect(enable, &QPushButton::clicked, this, [this, id] { toggleNode(id); });
    header->addWidget(enable);
    header->addWidget(
        Kit::label(node.name, 11, ORYNFontWeight::regular, node.enabled ? grey(0.85) : grey(0.5), false, box));
    if (!node.notHeard.isEmpty()) {
        QLabel* badge =
            Kit::label(QStringLiteral("Not heard"), 8, ORYNFontWeight::medium, ZODColor::orange(), false, box);
        badge->setObjectName(QStringLiteral("notHeard"));
        badge->setToolTip(QStringLiteral("Kept with the clip; not heard: ") + node.notHeard + QLatin1Char('.'));
        PanelKit::styleBox(badge,
                           {.text = PanelKit::SheetColour::hex(ZODColor::orange()),
                            .fill = PanelKit::SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::orange(), 0.14)),
                            .radius = 3,
                            .padding = {1, 4}});
        header->addWidget(badge);
    }
    header->addStretch(1);
    const bool expanded = m_expanded.contains(id) && type;
    QPushButton* chevron =
        Kit::iconButton(expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 9, grey(0.55), box);
    chevron->setToolTip(expanded ? QStringLiteral("Hide Parameters") : QStringLiteral("Show Parameters"));
    connect(chevron, &QPushButton::clicked, this, [this, id] { toggleExpanded(id); });
    chevron->setVisible(type.has_value()); // a rack entry plays its preset: nothing to tune here
    header->addWidget(chevron);
    QPushButton* remove = Kit::iconButton(QStringLiteral("xmark"), 9, grey(0.5), box);
    remove->setToolTip(QStringLiteral("Remove"));
    connect(remove, &QPushButton::clicked, this, [this, id] { removeNode(id); });
    header->addWidget(remove);
    column->addLayout(header);
    if (!expanded || !type)
        return box;
    QStringList keys = node.parameters.keys();
    keys.sort();
    for (const QString& key : keys) {
        const auto [lower, upper] = parameterRange(key, *type);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(12, 2, 12, 2);
        line->setSpacing(8);
        QLabel* label = Kit::label(parameterLabel(key), 10, ORYNFontWeight::regular, grey(0.55), false, box);
        label->setFixedWidth(76);
        line->addWidget(label);
        auto* slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(QStringLiteral("param_") + key);
        slider->setRange(0, kSliderSteps);
        slider->setStyleSheet(PanelKit::accentSliderStyleSheet());
        const double value = Chain::parameter(node, key);
        slider->setValue(int(std::lround(std::clamp((value - lower) / (upper - lower), 0.0, 1.0) * kSliderSteps)));
        line->addWidget(slider, 1);
        QLabel* shown = Kit::label(QString::number(value, 'f', 1), 10, ORYNFontWeight::regular, grey(0.65), true, box);
        shown->setFixedWidth(44);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(shown);
        connect(slider, &QSlider::sliderPressed, this, [this] { m_dragging = true; });
        connect(slider, &QSlider::valueChanged, this, [this, id, key, lower, upper, shown](int step) {
            const double v = lower + (upper - lower) * double(step) / kSliderSteps;
            shown->setText(QString::number(v, 'f', 1));
            setParameter(id, key, v, QStringLiteral("chain:%1:%2:%3").arg(id, key).arg(m_gesture));
        });
        connect(slider, &QSlider::sliderReleased, this, [this] {
            m_dragging = false;
            ++m_gesture;
            m_sync->request();
        });
        column->addLayout(line);
    }
    return box;
}

} // namespace oryn
