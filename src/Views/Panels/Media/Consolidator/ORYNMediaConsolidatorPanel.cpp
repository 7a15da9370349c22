#include "Views/Panels/Media/Consolidator/ORYNMediaConsolidatorPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Media/Management/MediaConsolidatorStore.h"
#include "Platform/Foundation/ByteCountText.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Media/MediaPanelLook.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QColor statusColor(MediaFileStatus status)
{
    switch (status) {
    case MediaFileStatus::local: return Kit::systemGreen();
    case MediaFileStatus::missing: return Kit::systemRed();
    case MediaFileStatus::external: return ZODColor::yellow();
    case MediaFileStatus::proxy: return Kit::systemOrange();
    }
    return ZODColor::textSecondary();
}

QString totalText(qint64 bytes)
{
    return ByteCountText::format(bytes) + QStringLiteral(" total");
}

} // namespace

ORYNMediaConsolidatorPanel::ORYNMediaConsolidatorPanel(EditorStore& store, JobRegistry& jobs, MediaPathChooser chooser,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_consolidator(std::make_unique<MediaConsolidatorStore>(jobs))
    , m_chooser(chooser ? std::move(chooser) : platformMediaPathChooser())
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("mediaConsolidatorPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 500));
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("folder.badge.gear"), ZODColor::accent(),
                                  QStringLiteral("Media Consolidator"), &row));
    m_rescan = Kit::plainButton(QStringLiteral("Rescan"), 10, ZODColor::textSecondary(), this);
    m_rescan->setObjectName(QStringLiteral("rescan"));
    connect(m_rescan, &QPushButton::clicked, this, &ORYNMediaConsolidatorPanel::rescan);
    row->addWidget(m_rescan);
    column->addWidget(Kit::divider(this));

    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 16, &row));
    const QColor colors[3] = {Kit::systemGreen(), ZODColor::yellow(), Kit::systemRed()};
    for (int i = 0; i < 3; ++i) {
        auto* badge = new QWidget(this);
        QHBoxLayout* line = Kit::row(badge, {}, 4);
        m_dots[i] = MediaPanelLook::dot(colors[i], badge);
        line->addWidget(m_dots[i]);
        m_counts[i] = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, badge);
        line->addWidget(m_counts[i]);
        row->addWidget(badge);
    }
    row->addStretch(1);
    m_total = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_total->setObjectName(QStringLiteral("consolidatorTotal"));
    row->addWidget(m_total);
    column->addWidget(Kit::divider(this));

    auto* list = new QWidget(this);
    m_rows = Kit::column(list, QMargins(8, 6, 8, 6), 2);
    m_rows->addStretch(1);
    column->addWidget(Kit::scrollArea(list, this), 1);

    m_errorArea = new QWidget(this);
    QVBoxLayout* errorColumn = Kit::column(m_errorArea, {}, 0);
    errorColumn->addWidget(Kit::divider(m_errorArea));
    m_errors = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::red(), false, m_errorArea);
    m_errors->setTextFormat(Qt::PlainText);
    m_errors->setWordWrap(true);
    m_errors->setContentsMargins(8, 8, 8, 8);
    auto* errorScroll = Kit::scrollArea(m_errors, m_errorArea);
    errorScroll->setMaximumHeight(60);
    Kit::styleLook(errorScroll, {.normal = {.fill = ZODColor::withOpacity(ZODColor::red(), 0.05)}});
    errorColumn->addWidget(errorScroll);
    column->addWidget(m_errorArea);
    column->addWidget(Kit::divider(this));

    auto* actions = new QWidget(this);
    Kit::fill(actions, ZODColor::bgPanel());
    QVBoxLayout* actionColumn = Kit::column(actions, QMargins(12, 12, 12, 12), 8);
    QHBoxLayout* destination = Kit::row(nullptr, {}, 8);
    destination->addWidget(Kit::label(QStringLiteral("Destination:"), 10, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, actions));
    m_destination = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, actions);
    m_destination->setTextFormat(Qt::PlainText);
    destination->addWidget(m_destination, 1);
    QPushButton* change = Kit::plainButton(QStringLiteral("Change…"), 10, ZODColor::accent(), actions);
    change->setObjectName(QStringLiteral("changeDestination"));
    connect(change, &QPushButton::clicked, this, &ORYNMediaConsolidatorPanel::chooseDestination);
    destination->addWidget(change);
    actionColumn->addLayout(destination);

    m_progress = Kit::progressWithCancel(396, actions);
    m_copying = m_progress.widget;
    connect(m_progress.cancel, &QPushButton::clicked, this, [this] { m_consolidator->cancel(); });
    actionColumn->addWidget(m_copying);

    m_startRow = new QWidget(actions);
    QHBoxLayout* start = Kit::row(m_startRow, {}, 8);
    m_toCopy = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_startRow);
    start->addWidget(m_toCopy);
    start->addStretch(1);
    m_consolidate = Kit::prominentButton(QStringLiteral("Consolidate Project"), m_startRow);
    m_consolidate->setObjectName(QStringLiteral("consolidate"));
    connect(m_consolidate, &QPushButton::clicked, this, [this] { m_consolidator->consolidate(); });
    start->addWidget(m_consolidate);
    actionColumn->addWidget(m_startRow);
    column->addWidget(actions);

    m_sync->observe(m_consolidator.get(), &MediaConsolidatorStore::changed);
    rescan();
    syncNow();
}

ORYNMediaConsolidatorPanel::~ORYNMediaConsolidatorPanel() = default;

void ORYNMediaConsolidatorPanel::rescan()
{
    m_consolidator->scan(m_store.project() ? m_store.project()->mediaAssets : QList<MediaAsset>());
}

void ORYNMediaConsolidatorPanel::chooseDestination()
{
    m_consolidator->setShowDestinationPicker(true);
    const QString folder = m_chooser(this, QStringLiteral("Choose Destination Folder"), true);
    m_consolidator->setShowDestinationPicker(false);
    if (!folder.isEmpty())
        m_consolidator->setDestinationPath(folder);
}

void ORYNMediaConsolidatorPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNMediaConsolidatorPanel::rebuildRows()
{
    Kit::clear(m_rows);
    auto* list = m_rows->parentWidget();
    for (const MediaFileReport& report : m_consolidator->reports()) {
        auto* line = new QWidget(list);
        QHBoxLayout* cells = Kit::row(line, QMargins(4, 3, 4, 3), 8);
        auto* tick = new QCheckBox(line);
        tick->setObjectName(QStringLiteral("willCopy"));
        tick->setChecked(report.willCopy);
        tick->setEnabled(report.status != MediaFileStatus::missing);
        tick->setFixedWidth(28);
        connect(tick, &QCheckBox::toggled, this,
                [this, id = report.id](bool on) { m_consolidator->setWillCopy(id, on); });
        cells->addWidget(tick);
        QLabel* name = Kit::label(report.assetName, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line);
        name->setTextFormat(Qt::PlainText);
        name->setToolTip(report.filePath);
        cells->addWidget(name, 1);
        QLabel* status =
            Kit::label(rawValue(report.status), 9, ORYNFontWeight::semibold, statusColor(report.status), false, line);
        status->setFixedWidth(60);
        cells->addWidget(status);
        QLabel* size =
            Kit::label(report.sizeString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, line);
        size->setObjectName(QStringLiteral("fileSize"));
        size->setFixedWidth(60);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells->addWidget(size);
        m_rows->addWidget(line);
    }
    m_rows->addStretch(1);
}

void ORYNMediaConsolidatorPanel::sync()
{
    const MediaConsolidatorStore& c = *m_consolidator;
    m_rescan->setEnabled(!c.isScanning());
    const MediaFileStatus kinds[3] = {MediaFileStatus::local, MediaFileStatus::external, MediaFileStatus::missing};
    const char* labels[3] = {"Local", "External", "Missing"};
    for (int i = 0; i < 3; ++i) {
        const auto count = std::count_if(c.reports().cbegin(), c.reports().cend(),
                                         [&](const MediaFileReport& r) { return r.status == kinds[i]; });
        m_counts[i]->setText(QStringLiteral("%1 %2").arg(count).arg(QLatin1String(labels[i])));
        MediaPanelLook::tint(m_counts[i], count > 0 ? ZODColor::textPrimary() : ZODColor::textSecondary());
    }
    m_total->setText(totalText(c.totalSizeBytes()));

    QString signature;
    for (const MediaFileReport& r : c.reports())
        signature += r.id + u'|' + rawValue(r.status) + u'|' + r.sizeString() + (r.willCopy ? u'1' : u'0') + u'\n';
    if (signature != m_shownRows) {
        m_shownRows = signature;
        rebuildRows();
    }
    m_errorArea->setVisible(!c.copyErrors().isEmpty());
    QStringList lines;
    for (const QString& error : c.copyErrors())
        lines << QStringLiteral("! ") + error;
    m_errors->setText(lines.join(u'\n'));
    m_destination->setText(QFileInfo(c.destinationPath()).fileName());
    m_destination->setToolTip(c.destinationPath());
    m_copying->setVisible(c.isCopying());
    m_startRow->setVisible(!c.isCopying());
    m_progress.bar->setValue(int(c.copyProgress() * 1000));
    m_progress.text->setText(QStringLiteral("Copying… %1%").arg(c.copyProgress() * 100, 0, 'f', 0));
    m_toCopy->setText(CountText::of(c.selectedCount(), u"file") + QStringLiteral(" to copy"));
    m_consolidate->setEnabled(c.canConsolidate());
}

} // namespace oryn
