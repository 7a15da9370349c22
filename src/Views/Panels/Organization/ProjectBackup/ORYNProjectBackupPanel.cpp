#include "Views/Panels/Organization/ProjectBackup/ORYNProjectBackupPanel.h"

#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectBackupStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

namespace {

template <class E>
QStringList rawTexts()
{
    QStringList out;
    for (const E value : allCases<E>())
        out << rawValue(value);
    return out;
}

const QString kSymbol = QStringLiteral("clock.arrow.circlepath");

QString whenText(const QDateTime& timestamp)
{
    const QDateTime local = timestamp.toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(", ")
        + locale.toString(local.time(), QLocale::ShortFormat);
}

QString countdownText(qint64 seconds)
{
    return QStringLiteral("Next backup in ") + Timecode::clockText(Timecode::unitFields(seconds), u"m:ss");
}

/// One history row: the symbol, the time and label, the trigger, size and clip count,
/// and Restore, milestone and delete.
QWidget* entryRow(const BackupEntry& entry, std::function<void()> onRestore, std::function<void()> onMilestone,
                  std::function<void()> onDelete, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("backupRow"));
    card->setAttribute(Qt::WA_StyledBackground);
    const QColor fill = entry.isMilestone ? ZODColor::withOpacity(ZODColor::orange(), 0.05) : ZODColor::bgPanel();
    Kit::styleOwnRoundedBackground(card, fill, 4);
    QHBoxLayout* line = Kit::row(card, QMargins(8, 8, 8, 8), 8);
    line->addWidget(entry.isMilestone ? new SymbolView(QStringLiteral("flag.fill"), 10, Kit::systemOrange(), card)
                                      : new SymbolView(kSymbol, 10, ZODColor::textSecondary(), card));
    auto* text = new QWidget(card);
    QVBoxLayout* lines = Kit::column(text, {}, 4);
    QHBoxLayout* first = Kit::row(nullptr, {}, 4);
    first->addWidget(
        Kit::label(whenText(entry.timestamp), 9, ORYNFontWeight::medium, ZODColor::textPrimary(), false, text));
    if (entry.isMilestone && !entry.label.isEmpty()) {
        first->addWidget(
            Kit::label(QStringLiteral("·"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, text));
        first->addWidget(Kit::label(entry.label, 8, ORYNFontWeight::regular, ZODColor::orange(), false, text));
    }
    first->addStretch(1);
    lines->addLayout(first);
    lines->addWidget(
        Kit::label(QStringLiteral("%1 · %2 MB · %3")
                       .arg(entry.trigger, Kit::fixed(entry.sizeMB, 1), CountText::of(entry.clipCount, u"clip")),
                   8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, text));
    line->addWidget(text, 1);

    QPushButton* restore = Kit::plainButton(QStringLiteral("Restore"), 8, ZODColor::accent(), card);
    restore->setObjectName(QStringLiteral("restoreBackup"));
    restore->setStyleSheet(
        Kit::buttonStyle(ZODColor::withOpacity(ZODColor::accent(), 0.1), ZODColor::accent(), 4, 2, 4));
    QObject::connect(restore, &QPushButton::clicked, card, std::move(onRestore));
    line->addWidget(restore);

    QPushButton* flag = Kit::plainButton(QString(), 9, ZODColor::orange(), card);
    flag->setObjectName(QStringLiteral("milestoneBackup"));
    flag->setIcon(OrynSymbols::pixmap(
        entry.isMilestone ? QStringLiteral("flag.fill") : QStringLiteral("flag"), 9,
        entry.isMilestone ? Kit::systemOrange() : ZODColor::withOpacity(ZODColor::textSecondary(), 0.7), 2.0));
    flag->setIconSize(QSize(11, 11));
    flag->setToolTip(entry.isMilestone ? QStringLiteral("Milestone: kept however many backups follow")
                                       : QStringLiteral("Mark as milestone (never removed by Keep)"));
    flag->setEnabled(!entry.isMilestone);
    QObject::connect(flag, &QPushButton::clicked, card, std::move(onMilestone));
    line->addWidget(flag);

    QPushButton* trash = Kit::plainButton(QString(), 9, ZODColor::red(), card);
    trash->setObjectName(QStringLiteral("deleteBackup"));
    trash->setIcon(OrynSymbols::pixmap(QStringLiteral("trash"), 9, ZODColor::withOpacity(ZODColor::red(), 0.4), 2.0));
    trash->setIconSize(QSize(11, 11));
    trash->setToolTip(QStringLiteral("Delete this backup and its file"));
    QObject::connect(trash, &QPushButton::clicked, card, std::move(onDelete));
    line->addWidget(trash);
    return card;
}

} // namespace

ORYNProjectBackupPanel::ORYNProjectBackupPanel(EditorStore& store, std::shared_ptr<ProjectBackupStore> backups,
                                               ProjectSource project, RestoreHandler onRestore, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_backupStore(std::move(backups))
    , m_backups(*m_backupStore)
    , m_project(std::move(project))
    , m_onRestore(std::move(onRestore))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("projectBackupPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 480));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildSettings(column);
    column->addWidget(Kit::divider(this));

    connectSettings();
    buildBackupList(column);
    buildStatusBar(column);

    connect(&m_backups, &ProjectBackupStore::changed, m_sync, &SyncCoalescer::request);
    connect(&m_backups, &ProjectBackupStore::message, this, [this](const QString& text, bool failure) {
        m_status->setText(text);
        Kit::setTextColour(m_status, failure ? ZODColor::orange() : ZODColor::green());
    });
    connect(&m_store, &EditorStore::projectChanged, m_sync, &SyncCoalescer::request);
    sync();
}

void ORYNProjectBackupPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;

    column->addWidget(Kit::header(this, kSymbol, ZODColor::accent(), QStringLiteral("Project Backup"), &row));
    m_busy = Kit::progressLine(60, this);
    m_busy->setRange(0, 0);
    row->addWidget(m_busy);
    m_backUpNow = Kit::plainButton(QStringLiteral("Back Up Now"), 10, ZODColor::accent(), this);
    m_backUpNow->setObjectName(QStringLiteral("backUpNow"));
    connect(m_backUpNow, &QPushButton::clicked, this, &ORYNProjectBackupPanel::backUpNow);
    row->addWidget(m_backUpNow);
}

void ORYNProjectBackupPanel::buildSettings(QVBoxLayout* column)
{
    auto* settings = new QWidget(this);
    settings->setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* rows = Kit::column(settings, QMargins(12, 12, 12, 12), 8);
    auto caption = [&](const QString& text) {
        QLabel* l = Kit::label(text, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, settings);
        l->setFixedWidth(70);
        return l;
    };
    QHBoxLayout* line = Kit::row(nullptr, {}, 8);
    line->addWidget(caption(QStringLiteral("Auto Backup")));
    m_trigger = Kit::picker(rawTexts<BackupTrigger>(), 10, settings);
    line->addWidget(m_trigger);
    line->addStretch(1);
    m_countdown = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, settings);
    line->addWidget(m_countdown);
    rows->addLayout(line);

    line = Kit::row(nullptr, {}, 8);
    line->addWidget(caption(QStringLiteral("Destination")));
    m_destination = Kit::picker(rawTexts<BackupDestination>(), 10, settings);
    line->addWidget(m_destination);
    m_choose = Kit::borderedButton(QStringLiteral("Choose…"), settings);
    m_choose->setObjectName(QStringLiteral("chooseBackupFolder"));
    connect(m_choose, &QPushButton::clicked, this, &ORYNProjectBackupPanel::chooseExternalFolder);
    line->addWidget(m_choose);
    line->addStretch(1);
    rows->addLayout(line);
    m_folder = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, settings);
    m_folder->setTextFormat(Qt::PlainText);
    m_folder->setWordWrap(true);
    rows->addWidget(m_folder);

    line = Kit::row(nullptr, {}, 8);
    line->addWidget(caption(QStringLiteral("Keep")));
    m_keep = new QSpinBox(settings);
    m_keep->setRange(3, 50);
    m_keep->setSuffix(QStringLiteral(" backups"));
    Kit::decorate(m_keep);
    line->addWidget(m_keep);
    line->addStretch(1);
    rows->addLayout(line);

    line = Kit::row(nullptr, {}, 16);
    m_compress = new QCheckBox(QStringLiteral("Compress"), settings);
    m_includeMedia = new QCheckBox(QStringLiteral("Include Media"), settings);
    m_includeMedia->setToolTip(QStringLiteral("Warning: significantly increases backup size"));
    line->addWidget(m_compress);
    line->addWidget(m_includeMedia);
    line->addStretch(1);
    rows->addLayout(line);
    m_progress = Kit::progressLine(376, settings);
    rows->addWidget(m_progress);
    column->addWidget(settings);
}

/// Every settings control writes its one field of the backup configuration.
void ORYNProjectBackupPanel::connectSettings()
{
    auto edit = [this](const std::function<void(BackupConfig&)>& change) {
        BackupConfig config = m_backups.config();
        change(config);
        m_backups.setConfig(config);
    };
    connect(m_trigger, &QComboBox::currentIndexChanged, this, [edit](int index) {
        edit([index](BackupConfig& c) { c.trigger = EnumTraits<BackupTrigger>::cases[size_t(index)].value; });
    });
    connect(m_destination, &QComboBox::currentIndexChanged, this, [edit](int index) {
        edit([index](BackupConfig& c) { c.destination = EnumTraits<BackupDestination>::cases[size_t(index)].value; });
    });
    connect(m_keep, &QSpinBox::valueChanged, this,
            [edit](int value) { edit([value](BackupConfig& c) { c.maxBackups = value; }); });
    connect(m_compress, &QCheckBox::toggled, this,
            [edit](bool on) { edit([on](BackupConfig& c) { c.compressBackups = on; }); });
    connect(m_includeMedia, &QCheckBox::toggled, this,
            [edit](bool on) { edit([on](BackupConfig& c) { c.includeMedia = on; }); });
}

void ORYNProjectBackupPanel::buildBackupList(QVBoxLayout* column)
{
    m_content = new QStackedWidget(this);
    m_content->addWidget(Kit::emptyState(
        kSymbol, QStringLiteral("No backups yet.\nTap Back Up Now or enable auto-backup above."), m_content));
    auto* list = new QWidget;
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 6);
    m_rows->addStretch(1);
    m_content->addWidget(Kit::scrollArea(list, m_content));
    column->addWidget(m_content, 1);
}

void ORYNProjectBackupPanel::buildStatusBar(QVBoxLayout* column)
{
    QHBoxLayout* foot = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 6, 12, 6), 6, &foot));
    m_status = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_status->setObjectName(QStringLiteral("backupStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    foot->addWidget(m_status, 1);
}

ORYNProjectBackupPanel::~ORYNProjectBackupPanel() = default;

void ORYNProjectBackupPanel::syncNow()
{
    m_sync->flush();
    sync();
}

QString ORYNProjectBackupPanel::statusText() const
{
    return m_status->text();
}

void ORYNProjectBackupPanel::backUpNow()
{
    BackupRequest request;
    request.project = m_project();
    if (request.project.name.isEmpty())
        request.project.name = QStringLiteral("Untitled");
    request.timeline = m_store.currentTimeline();
    for (const MediaAsset& asset : m_store.mediaAssets())
        request.mediaPaths << asset.filePath;
    m_backups.backup(std::move(request));
}

void ORYNProjectBackupPanel::restore(const QString& entryID)
{
    m_backups.restore(entryID, m_project(), m_onRestore);
}

void ORYNProjectBackupPanel::chooseExternalFolder()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Choose Backup Folder"), m_backups.config().customPath);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        BackupConfig config = m_backups.config();
        config.customPath = folder;
        config.destination = BackupDestination::external;
        m_backups.setConfig(config);
    });
    dialog->open();
}

void ORYNProjectBackupPanel::sync()
{
    const BackupConfig& config = m_backups.config();
    const bool busy = m_backups.isBackingUp();
    m_busy->setVisible(busy);
    m_backUpNow->setVisible(!busy);
    m_backUpNow->setEnabled(m_store.currentTimeline().has_value());
    m_backUpNow->setToolTip(m_backUpNow->isEnabled() ? QString() : QStringLiteral("Open a project to back it up."));
    {
        const QSignalBlocker b1(m_trigger), b2(m_destination), b3(m_keep), b4(m_compress), b5(m_includeMedia);
        m_trigger->setCurrentIndex(m_trigger->findText(rawValue(config.trigger)));
        m_destination->setCurrentIndex(m_destination->findText(rawValue(config.destination)));
        m_keep->setValue(int(std::clamp<qint64>(config.maxBackups, 3, 50)));
        m_compress->setChecked(config.compressBackups);
        m_includeMedia->setChecked(config.includeMedia);
    }
    m_countdown->setText(m_backups.nextBackupIn() > 0 ? countdownText(m_backups.nextBackupIn()) : QString());
    m_choose->setVisible(config.destination == BackupDestination::external);
    const auto folder = m_backups.folderFor(m_project());
    m_folder->setText(folder ? *folder : folder.error());
    m_progress->setVisible(busy);
    m_progress->setValue(int(m_backups.backupProgress() * 1000));
    rebuildRows();
}

void ORYNProjectBackupPanel::rebuildRows()
{
    const QList<BackupEntry> entries = m_backups.entries(m_project().id);
    QString signature;
    for (const BackupEntry& e : entries)
        signature += e.id + (e.isMilestone ? QStringLiteral("+") : QStringLiteral("-")) + e.label + u'|';
    if (signature == m_shownSignature && m_content->currentIndex() == (entries.isEmpty() ? 0 : 1))
        return;
    m_shownSignature = signature;
    m_content->setCurrentIndex(entries.isEmpty() ? 0 : 1);
    Kit::clear(m_rows, 1);
    int at = 0;
    for (const BackupEntry& entry : entries) {
        const QString id = entry.id;
        m_rows->insertWidget(at++,
                             entryRow(
                                 entry, [this, id] { restore(id); },
                                 [this, id] { m_backups.setMilestone(id, QStringLiteral("Milestone")); },
                                 [this, id] { m_backups.remove(id); }, m_rows->parentWidget()));
    }
}

} // namespace oryn
