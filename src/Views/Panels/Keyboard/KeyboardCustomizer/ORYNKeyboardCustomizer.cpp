/*
 * Shows the key bindings of a store as a filterable list and lets the user record, reset and
 * export them. A widget's signal changes the store or m_recording, a request goes to the
 * coalescer, and sync() then rewrites the labels and builds the rows anew. What must last lives in
 * the store and in m_recording; the rows, and the hashes that point into them, last only until the
 * next rebuild.
 */
#include "Views/Panels/Keyboard/KeyboardCustomizer/ORYNKeyboardCustomizer.h"

#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/KeyboardCustomizerStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/KeyRecorder.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

using namespace PanelKit;

namespace {

// The cap names the key as this desktop writes it (Ctrl+Shift+Z); the stored
// binding keeps its glyphs, which the conflict rule compares.
QString keyCapText(const KeyboardShortcut2& entry)
{
    // The key is taken to be the tail of displayBinding(): as many characters as the key has are
    // cut off, and the glyph goes in their place. For ⌘LEFT, four characters go and ⌘← is what
    // toCombo() parses. The binding must be at least as long as the key, since chopped() is
    // undefined for a larger count.
    const QString binding = entry.displayBinding();
    // Upper case, because the names in the table below are compared exactly.
    const QString key = entry.customKey.value_or(entry.defaultKey).toUpper();
    // The table names some keys in words; the key strings use their glyphs.
    static const std::pair<const char16_t*, const char16_t*> kNamed[] = {
        {u"SPACE", u"Space"}, {u"LEFT", u"←"}, {u"RIGHT", u"→"}, {u"UP", u"↑"},
        {u"DOWN", u"↓"},      {u"HOME", u"↖"}, {u"END", u"↘"},   {u"DELETE", u"⌫"},
    };
    // A key that is not in the table, such as a letter, passes through unchanged.
    QString glyphKey = key;
    for (const auto& [name, glyph] : kNamed)
        if (key == QStringView(name))
            glyphKey = QString::fromUtf16(glyph);
    const std::optional<KeyCombo> combo = KeyGlyphs::toCombo(binding.chopped(key.size()) + glyphKey);
    // Text that does not parse as a combo is shown as the binding stands, so the cap still names
    // its key.
    return combo ? combo->portableText() : binding;
}

} // namespace

// Builds the header, the filter bar, the list and the action bar from top to bottom, then connects
// the signals and calls sync() once, so the panel has its rows before it is first shown.
ORYNKeyboardCustomizer::ORYNKeyboardCustomizer(std::unique_ptr<KeyboardCustomizerStore> store,
                                               std::function<QString(QWidget*)> chooseExportPath, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_chooseExportPath(std::move(chooseExportPath))
{
    setObjectName(QStringLiteral("ORYNKeyboardCustomizer"));
    QVBoxLayout* whole = panelColumn(this, QSize(540, 600));

    QHBoxLayout* head = nullptr;
    QWidget* header = bar(this, QMargins(12, 8, 12, 8), 8, &head);
    head->addWidget(new SymbolView(QStringLiteral("keyboard.fill"), 11, ZODColor::accent(), header));
    head->addWidget(label(QStringLiteral("Keyboard Shortcuts"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                          false, header));
    head->addStretch(1);
    m_conflicts = label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, header);
    head->addWidget(m_conflicts);
    whole->addWidget(header);
    whole->addWidget(divider(ZODColor::border(), this));

    QHBoxLayout* filters = nullptr;
    QWidget* filterBar = bar(this, QMargins(12, 8, 12, 8), 8, &filters);
    m_search = entryField(QStringLiteral("Search shortcuts…"), ORYNType::systemFont(10), ZODColor::bgLift(), false, 8,
                          4, filterBar);
    m_search->setObjectName(QStringLiteral("customizerSearch"));
    filters->addWidget(m_search, 1);
    // The picker is filled before its signal is connected below, so filling it does not set the
    // store's category filter.
    m_picker = picker(m_store->categories(), 10, filterBar);
    m_picker->setFixedWidth(90);
    filters->addWidget(m_picker);
    whole->addWidget(filterBar);
    whole->addWidget(divider(ZODColor::border(), this));

    auto* content = new QWidget();
    m_list = column(content, QMargins(8, 6, 8, 6), 4);
    // The rows are inserted ahead of this stretch, which keeps a short list packed at the top.
    m_list->addStretch(1);
    whole->addWidget(scrollArea(content, this), 1);
    whole->addWidget(divider(ZODColor::border(), this));

    QHBoxLayout* actions = nullptr;
    QWidget* actionBar = bar(this, QMargins(12, 12, 12, 12), 8, &actions);
    m_resetAll = plainButton(QStringLiteral("Reset All to Defaults"), 10, ZODColor::withOpacity(ZODColor::red(), 0.7),
                             actionBar);
    actions->addWidget(m_resetAll);
    m_exportStatus = label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, actionBar);
    // The Ignored policy keeps a long file name or error from widening the panel; the label takes
    // the room that is left.
    m_exportStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    actions->addWidget(m_exportStatus, 1);
    m_customised = label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, actionBar);
    actions->addWidget(m_customised);
    m_export = plainButton(QStringLiteral("Export JSON"), 10, ZODColor::accent(), actionBar);
    m_export->setObjectName(QStringLiteral("customizerExport"));
    m_export->setEnabled(bool(m_chooseExportPath));
    actions->addWidget(m_export);
    whole->addWidget(actionBar);

    // textEdited reports typing only, so the setText() in sync() does not come back into the
    // store.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) { m_store->setSearchText(t); });
    // This signal also fires when sync() sets the picker, but then it only hands the store the
    // filter it already has.
    connect(m_picker, &QComboBox::currentTextChanged, this,
            [this](const QString& category) { m_store->setCategoryFilter(category); });
    // Recording ends before the reset, so the rebuild that follows shows key caps and no recorder.
    connect(m_resetAll, &QPushButton::clicked, this, [this] {
        m_recording.reset();
        m_store->resetAll();
    });
    connect(m_export, &QPushButton::clicked, this, [this] { exportJSON(); });
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    connect(m_store.get(), &KeyboardCustomizerStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

// Defined here because destroying the unique_ptr needs the full KeyboardCustomizerStore, which the
// header only forward-declares.
ORYNKeyboardCustomizer::~ORYNKeyboardCustomizer() = default;

void ORYNKeyboardCustomizer::syncNow()
{
    m_sync->flush();
}

// Copies the store's state into the widgets and can run at any time. The export status is left
// alone, so the result of the last export stays on show.
void ORYNKeyboardCustomizer::sync()
{
    const qsizetype conflicts = m_store->conflicts().size();
    m_conflicts->setText(QStringLiteral("⚠ %1 conflicts").arg(conflicts));
    m_conflicts->setVisible(conflicts > 0);
    m_customised->setText(QStringLiteral("%1 customized").arg(m_store->customisedCount()));
    // Written only on a difference, because setText() moves the cursor to the end, which would
    // disturb someone typing in the middle.
    if (m_search->text() != m_store->searchText())
        m_search->setText(m_store->searchText());
    if (m_picker->currentText() != m_store->categoryFilter())
        m_picker->setCurrentText(m_store->categoryFilter());
    rebuildRows();
}

// Replaces the whole list instead of updating rows. The two hashes hold plain pointers to widgets
// in the old rows, so they are emptied together with the list.
void ORYNKeyboardCustomizer::rebuildRows()
{
    clear(m_list, 1);
    m_caps.clear();
    m_resets.clear();
    m_shown.clear();
    QWidget* content = m_list->parentWidget();
    // Counts up from 0, so the rows keep the store's order.
    int at = 0;
    for (const KeyboardShortcut2& entry : m_store->filteredShortcuts()) {
        m_shown.append(entry.id);
        const bool conflict = m_store->conflicts().contains(entry.id);
        const bool live = KeyboardCustomizerStore::isSharedAction(entry.action);
        auto* rowWidget = new QWidget(content);
        rowWidget->setObjectName(QStringLiteral("customizerRow"));
        rowWidget->setAttribute(Qt::WA_StyledBackground, true);
        PanelKit::styleOwnRoundedBackground(rowWidget, ZODColor::bgPanel(), 4);
        auto* line = row(rowWidget, QMargins(8, 4, 8, 4), 8);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(4);
        texts->addWidget(label(entry.displayName, 10, ORYNFontWeight::medium,
                               conflict ? systemOrange() : ZODColor::textPrimary(), false, rowWidget));
        const QString caption = live ? entry.category : entry.category + QStringLiteral(" · reference");
        texts->addWidget(label(caption, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, rowWidget));
        if (!live)
            rowWidget->setToolTip(QStringLiteral("A reference binding: no command of this version runs from it."));
        line->addLayout(texts);
        line->addStretch(1);
        if (conflict)
            line->addWidget(
                new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 9, ZODColor::orange(), rowWidget));
        // The callbacks below outlive this pass of the loop, so they capture a copy of the id and
        // not the entry.
        const QString id = entry.id;
        // An empty m_recording equals no id, so every row then gets a cap. It holds a single id,
        // so pressing another cap moves the recording there.
        if (m_recording == id) {
            line->addWidget(new KeyRecorder(
                [this, id](const QString& key) {
                    // Cleared before the store changes, so a sync caused by that change already
                    // finds the recording over.
                    m_recording.reset();
                    m_store->setCustomBinding(id, key);
                    // Requested explicitly too, so the cap returns even if the store reports no
                    // change. It is a request and not a direct sync(), because the rebuild clears
                    // the recorder whose callback is running.
                    m_sync->request();
                },
                [this] {
                    m_recording.reset();
                    m_sync->request();
                },
                rowWidget));
        } else {
            auto* cap = new QPushButton(keyCapText(entry), rowWidget);
            cap->setObjectName(QStringLiteral("customizerKeyCap"));
            // Without focus, a cap leaves the search field's cursor where it is when clicked.
            cap->setFocusPolicy(Qt::NoFocus);
            cap->setCursor(Qt::PointingHandCursor);
            cap->setToolTip(QStringLiteral("Press to record a new key"));
            cap->setFont(ORYNType::systemFont(10, ORYNFontWeight::medium, true));
            cap->setStyleSheet(buttonStyle(
                ZODColor::bgLift(), entry.isCustomised() ? ZODColor::accent() : ZODColor::textSecondary(), 4, 4, 8));
            connect(cap, &QPushButton::clicked, this, [this, id] {
                m_recording = id;
                m_sync->request();
            });
            line->addWidget(cap);
            m_caps.insert(id, cap);
        }
        // Independent of the branch above, so a customised row keeps its reset button while it
        // records.
        if (entry.isCustomised()) {
            QPushButton* reset = plainButton(QStringLiteral("↺"), 10, ZODColor::orange(), rowWidget);
            reset->setToolTip(QStringLiteral("Reset to default"));
            connect(reset, &QPushButton::clicked, this, [this, id] { m_store->resetShortcut(id); });
            line->addWidget(reset);
            m_resets.insert(id, reset);
        }
        m_list->insertWidget(at++, rowWidget);
    }
}

// Asks for a path and writes the file; a missing chooser or an empty path ends it with the old
// status untouched. Otherwise the status line tells the outcome, in red on failure.
void ORYNKeyboardCustomizer::exportJSON()
{
    if (!m_chooseExportPath)
        return;
    const QString path = m_chooseExportPath(this);
    if (path.isEmpty())
        return;
    const auto written = m_store->exportToFile(path);
    if (written) {
        PanelKit::setTextColour(m_exportStatus, ZODColor::textSecondary());
        m_exportStatus->setText(QStringLiteral("Exported to %1").arg(QFileInfo(path).fileName()));
    } else {
        PanelKit::setTextColour(m_exportStatus, ZODColor::red());
        m_exportStatus->setText(QStringLiteral("Export failed: %1").arg(written.error()));
    }
    // The label may be too narrow for its text, so the tooltip carries all of it.
    m_exportStatus->setToolTip(m_exportStatus->text());
}

void ORYNKeyboardCustomizer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgDeep());
}

} // namespace oryn
