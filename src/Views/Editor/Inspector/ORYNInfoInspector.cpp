/*
 * Builds a clip's info tab as a column of sections once, then refreshes it from the stored inputs
 * on each sync. New inputs and callbacks are only stored and a pass is requested from the
 * coalescer, so several changes in one event-loop turn can share it. A pass first settles whether
 * another clip is shown, which decides if typed drafts are replaced, then sets section visibility,
 * asks for the file's measurements and rebuilds the rows. A finished measurement for the shown
 * file requests another pass. User edits travel the other way, from a control's signal through the
 * stored callbacks, and come back as new inputs.
 */
#include "Views/Editor/Inspector/ORYNInfoInspector.h"

#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/Inspector/InfoInspectorRules.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Core/Style/ZODColor.h"
#include "Media/InspectorMediaFacts.h"
#include "Media/ORYNAssetMetadata.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNInfoRow.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/TitleStyleEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

using R = InfoInspectorRules;

namespace {

/// The badge colour of a resolution label.
QColor resolutionBadgeColor(const QString& label)
{
    // The labels are matched exactly and with case, so they must be spelled as
    // ORYNAssetMetadata::resolutionLabel returns them.
    if (label == QLatin1String("8K"))
        return ZODColor::aiPurple();
    if (label == QLatin1String("4K"))
        return ZODColor::orange();
    if (label == QLatin1String("2.5K"))
        return ZODColor::yellow();
    if (label == QLatin1String("1080p"))
        return ZODColor::accent();
    if (label == QLatin1String("720p"))
        return ZODColor::teal();
    // Any other label still gets a badge, with this neutral fill.
    return ZODColor::textSecondary();
}

// A small pill: the text colour goes to the label and the background to its look, so one text
// colour can sit on different fills. The margins leave 4 px at the sides and 2 px above and below
// the text.
QLabel* badge(const QString& text, ORYNFontWeight weight, const QColor& color, const QColor& background,
              QWidget* parent)
{
    auto* l = inspectorText(text, 8, color, parent, weight);
    l->setContentsMargins(4, 2, 4, 2);
    // The rounded look below supplies the fill; a palette fill would cover the whole rectangle,
    // corners included.
    l->setAutoFillBackground(false);
    PanelKit::styleLook(l, {.normal = {.fill = PanelKit::SheetColour::rgbaReal(background), .radius = 4}});
    return l;
}

/// Multi-line editor on a rounded deep fill, with a placeholder drawn under the text.
void styleEditor(QPlainTextEdit* editor, double size, int minHeight)
{
    editor->setFont(ORYNType::systemFont(size));
    editor->setFrameShape(QFrame::NoFrame);
    editor->setMinimumHeight(minHeight);
    // The box stays 28 px above the given height whatever is typed, so long text scrolls inside it
    // instead of pushing the sections below down: 56 gives 84 for the title, 48 gives 76 for the
    // notes.
    editor->setFixedHeight(minHeight + 28);
    // Tab moves to the next control instead of typing a tab character, so the keyboard can leave
    // the editor.
    editor->setTabChangesFocus(true);
    PanelKit::styleLook(editor,
                        {.normal = {.text = PanelKit::SheetColour::rgb(ZODColor::textPrimary()),
                                    .fill = PanelKit::SheetColour::rgb(ZODColor::bgDeep()),
                                    .radius = 8,
                                    .padding = 2}});
}

// Returns the row widget with its label in place and hands its layout back through `row`, so the
// caller can append the value widgets. The widget owns that layout, so the pointer is good only
// while the widget lives.
QWidget* labelledRow(const QString& label, QWidget* parent, QHBoxLayout*& row)
{
    auto* w = new QWidget(parent);
    row = new QHBoxLayout(w);
    row->setContentsMargins(0, 2, 0, 2);
    // The same value column as the info rows below, so every value starts at one edge.
    row->setSpacing(6);
    auto* l = inspectorText(label, 10, ZODColor::textDisabled(), w);
    // The fixed 100 plus the spacing of 6 starts a value at 106 px, however short its label is.
    l->setFixedWidth(100);
    row->addWidget(l);
    return w;
}

/// The media's badges: resolution, codec, picture rate (none for a sound file) and
/// channels.
QWidget* mediaBadges(QWidget* owner, const MediaAsset& asset)
{
    auto* strip = new QWidget(owner);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(4);
    const QString resolution = ORYNAssetMetadata::resolutionLabel(asset.width, asset.height);
    if (!resolution.isEmpty())
        row->addWidget(
            badge(resolution, ORYNFontWeight::bold, ZODColor::textPrimary(), resolutionBadgeColor(resolution), strip));
    const QString codec = ORYNAssetMetadata::normalizeCodec(asset.codec);
    if (!codec.isEmpty()) {
        // Green is the default for codecs not named below. The tests are case-sensitive and run on
        // the normalized name, so "HEVC" turns gold while "hevc" would stay green.
        QColor bg = ZODColor::literal(0.2, 0.68, 0.4);
        if (codec.contains(QLatin1String("265")) || codec.contains(QLatin1String("HEVC")))
            bg = ZODColor::aiGold();
        else if (codec.contains(QLatin1String("ProRes")))
            bg = ZODColor::literal(0.95, 0.58, 0.1);
        row->addWidget(badge(codec, ORYNFontWeight::bold, ZODColor::textPrimary(), bg, strip));
    }
    // A shade under the panel, so the pill stays visible on it.
    const QColor grey = ZODColor::bgDeep();
    // A sound file has no picture rate: no rate badge and no conform warning for it.
    const bool picture = asset.type != NLEMediaAssetType::audio;
    if (picture)
        row->addWidget(badge(R::frameRateBadge(asset.frameRate), ORYNFontWeight::semibold, ZODColor::textSecondary(),
                             grey, strip));
    if (const QString channels = R::channelBadge(asset.audioChannels); !channels.isEmpty())
        row->addWidget(badge(channels, ORYNFontWeight::semibold, ZODColor::textSecondary(), grey, strip));
    // The stretch takes the spare width, so the badges keep their own size and stay at the left.
    row->addStretch(1);
    return strip;
}

/// The warning that the media's rate or size differs from the timeline's.
QWidget* spatialConformWarning(QWidget* owner, const SpatialConform& conform)
{
    auto* warn = new QWidget(owner);
    // No member keeps a pointer to this strip, so the object name is the way to find it with
    // findChild.
    warn->setObjectName(QStringLiteral("spatialConformWarning"));
    const QColor w = ZODColor::warning();
    PanelKit::styleOwnLook(
        warn,
        {.normal = {.fill = PanelKit::SheetColour::rgbaWith(w, QStringLiteral("0.08")),
                    .edge = PanelKit::SheetEdge(1, PanelKit::SheetColour::rgbaWith(w, QStringLiteral("0.3"))),
                    .radius = 4}});
    auto* row2 = new QHBoxLayout(warn);
    row2->setContentsMargins(8, 8, 8, 8);
    row2->setSpacing(8);
    row2->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 9, w, warn), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    lines->addWidget(inspectorText(QStringLiteral("Spatial Conform"), 9, w, warn, ORYNFontWeight::semibold));
    // The two mismatches are independent: either line can stand alone, and both appear when rate
    // and size differ. The caller adds the strip only when conform.shows() is true.
    if (conform.rateMismatch)
        lines->addWidget(inspectorText(conform.rateLine, 8, ZODColor::textSecondary(), warn));
    if (conform.sizeMismatch)
        lines->addWidget(inspectorText(conform.sizeLine, 8, ZODColor::textSecondary(), warn));
    row2->addLayout(lines);
    row2->addStretch(1);
    return warn;
}

} // namespace

// m_flags is a reference, so flags passed in must outlive this widget. m_facts may be null and is
// tested before each use.
ORYNInfoInspector::ORYNInfoInspector(InspectorMediaFacts* facts, InspectorSectionFlags* flags, QWidget* parent)
    : QWidget(parent)
    , m_facts(facts)
    , m_flags(flags ? *flags : InspectorSectionFlags::shared())
{
    applyInspectorPalette(this);
    setAutoFillBackground(true);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The order of these calls is the order on screen and in m_sections. CLIP INFO has to stay
    // first, because buildClipInfo() takes m_sections.first() as the parent of its rows.
    const auto addSection = [&](const QString& title) {
        auto* s = new ORYNInspectorSection(title, m_flags, this);
        s->body()->setSpacing(4);
        col->addWidget(s);
        m_sections.append(s);
        return s;
    };
    // Gives a section a nested layout of its own, so a rebuild can empty that part without
    // touching the fixed controls beside it in the section's body.
    const auto container = [](ORYNInspectorSection* s, int spacing) {
        auto* box = new QVBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(spacing);
        s->body()->addLayout(box);
        return box;
    };

    // CLIP INFO: media header, name row, then the timing and media rows.
    auto* info = addSection(QStringLiteral("CLIP INFO"));
    m_mediaHeader = container(info, 4);
    // The name row sits between two rebuilt containers but belongs to neither, so clearing them on
    // a sync does not destroy the field while someone types in it.
    makeNameRow(info);
    m_clipRows = container(info, 0);

    auto* title = addSection(QStringLiteral("TITLE TEXT"));
    makeTitleEditor(title);
    auto* typography = addSection(QStringLiteral("TYPOGRAPHY"));
    m_titleStyle = new TitleStyleEditor(
        TitleStyleEditor::installedFamilies(),
        [this](const TitleStyle& style, const QString& mergeKey) {
            // The callback is looked up when the edit happens, not when the editor is made, so
            // callbacks set after construction are used.
            if (m_callbacks.onTitleStyleChange)
                m_callbacks.onTitleStyleChange(style, mergeKey);
        },
        typography);
    typography->body()->addWidget(m_titleStyle);

    m_labelBody = container(addSection(QStringLiteral("COLOR LABEL")), 8);
    m_ratingBody = container(addSection(QStringLiteral("RATING")), 8);

    auto* keywords = addSection(QStringLiteral("KEYWORDS"));
    // Replaces the spacing of 4 that addSection() gave, which sets the chips, the entry field and
    // the hint further apart.
    keywords->body()->setSpacing(8);
    m_chipBody = container(keywords, 0);
    makeKeywordEntry(keywords);
    m_auditionBody = container(addSection(QStringLiteral("AUDITION")), 8);
    m_metadataBody = container(addSection(QStringLiteral("AI METADATA")), 4);

    auto* notes = addSection(QStringLiteral("NOTES"));
    makeNotesEditor(notes);
    m_markersBody = container(addSection(QStringLiteral("CLIP MARKERS")), 4);
    m_transcriptionBody = container(addSection(QStringLiteral("TRANSCRIPTION")), 8);
    col->addStretch(1);

    // Made after the controls, because sync() touches them, and before the connection below, whose
    // handler calls m_sync.
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    if (m_facts)
        connect(m_facts, &InspectorMediaFacts::measured, this, [this](const QString& path) {
            // The facts object can report other files too; only the file now shown needs new rows.
            // The path is compared at arrival, so a late answer for the previous clip is ignored.
            if (m_inputs.asset && m_inputs.asset->filePath == path)
                m_sync->request();
        });
    // Runs directly rather than through the coalescer, so the tab is already in its no-clip state,
    // with clip-only sections hidden, before any inputs arrive.
    sync();
}

void ORYNInfoInspector::makeNameRow(ORYNInspectorSection* info)
{
    QHBoxLayout* nameRow = nullptr;
    m_nameRow = labelledRow(QStringLiteral("Name"), info, nameRow);
    nameRow->setAlignment(Qt::AlignTop);
    // With 2 in place of 6 the field starts at 102 px instead of 106.
    nameRow->setSpacing(2); // the field's own inset brings its text to the value column
    m_nameField = new QLineEdit(m_nameRow);
    m_nameField->setFont(ORYNType::systemFont(10));
    m_nameField->setFrame(false);
    using PanelKit::SheetColour;
    PanelKit::styleLook(
        m_nameField,
        {.normal = {.text = SheetColour::rgb(ZODColor::textPrimary()),
                    .fill = SheetColour::transparent(),
                    .edge = PanelKit::SheetEdge(1, SheetColour::transparent()),
                    .radius = 4,
                    .padding = {1, 3}},
         .focus = PanelKit::SheetBox{
             .fill = SheetColour::rgb(ZODColor::bgHover()),
             .edge = PanelKit::SheetEdge(1, SheetColour::rgbaWith(ZODColor::accent(), QStringLiteral("0.5")))}});
    // Return is the only signal connected here, so moving the focus away sends nothing and leaves
    // the typed text in the field. An empty result from committedName() means there is nothing to
    // hand on.
    connect(m_nameField, &QLineEdit::returnPressed, this, [this] {
        if (const auto name = R::committedName(m_nameField->text(), m_inputs.clipName);
            name && m_callbacks.onClipNameChange)
            m_callbacks.onClipNameChange(*name);
    });
    m_nameLabel = inspectorText(QString(), 10, ZODColor::textPrimary(), m_nameRow);
    nameRow->addWidget(m_nameField, 1);
    nameRow->addWidget(m_nameLabel, 1);
    info->body()->addWidget(m_nameRow);
}

void ORYNInfoInspector::makeTitleEditor(ORYNInspectorSection* title)
{
    m_titleEditor = new QPlainTextEdit(title);
    styleEditor(m_titleEditor, 12, 56);
    // This signal also fires when code changes the text, which is why loadDrafts() blocks it while
    // loading. The callback gets the full text on each change, not the difference.
    connect(m_titleEditor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_callbacks.onTitleTextChange)
            m_callbacks.onTitleTextChange(m_titleEditor->toPlainText());
    });
    title->body()->addWidget(m_titleEditor);
    title->body()->addWidget(inspectorText(QStringLiteral("Text displayed in viewer for this title clip"), 10,
                                           ZODColor::textSecondary(), title));
}

void ORYNInfoInspector::makeKeywordEntry(ORYNInspectorSection* keywords)
{
    using PanelKit::SheetColour;
    m_keywordField = new QLineEdit(keywords);
    m_keywordField->setPlaceholderText(QStringLiteral("Add tag\u2026"));
    m_keywordField->setFont(ORYNType::systemFont(10));
    PanelKit::styleLook(
        m_keywordField,
        {.normal = {.text = SheetColour::rgb(ZODColor::textPrimary()),
                    .fill = SheetColour::rgb(ZODColor::bgDeep()),
                    .edge = PanelKit::SheetEdge(1, SheetColour::rgb(ZODColor::borderSubtle())),
                    .radius = 4,
                    .padding = {3, 7}},
         .focus = PanelKit::SheetBox{.edge = PanelKit::SheetEdge(1, SheetColour::rgb(ZODColor::accent()))}});
    // palette() gives a read-only view, so the placeholder colour is changed on a copy and set
    // back.
    QPalette fieldPalette = m_keywordField->palette();
    fieldPalette.setColor(QPalette::PlaceholderText, ZODColor::textDisabled());
    m_keywordField->setPalette(fieldPalette);
    connect(m_keywordField, &QLineEdit::returnPressed, this, &ORYNInfoInspector::addKeyword);
    keywords->body()->addWidget(m_keywordField);
    keywords->body()->addWidget(inspectorText(QStringLiteral("Press return to add. Click a tag to remove it."), 9,
                                              ZODColor::textDisabled(), keywords));
}

void ORYNInfoInspector::makeNotesEditor(ORYNInspectorSection* notes)
{
    auto* notesHolder = new QWidget(notes);
    auto* stack = new QGridLayout(notesHolder);
    stack->setContentsMargins(0, 0, 0, 0);
    m_notesEditor = new QPlainTextEdit(notesHolder);
    styleEditor(m_notesEditor, 11, 48);
    m_notesPlaceholder =
        inspectorText(QStringLiteral("Add notes for this clip\u2026"), 11, ZODColor::textDisabled(), notesHolder);
    m_notesPlaceholder->setContentsMargins(8, 6, 8, 8);
    // The label lies over the editor, so without this a click on the hint would not reach the
    // editor and place the cursor.
    m_notesPlaceholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both widgets share cell 0,0. The label was created after the editor under the same parent,
    // so it is stacked on top.
    stack->addWidget(m_notesEditor, 0, 0);
    stack->addWidget(m_notesPlaceholder, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    connect(m_notesEditor, &QPlainTextEdit::textChanged, this, [this] {
        m_notesPlaceholder->setVisible(m_notesEditor->toPlainText().isEmpty());
        if (m_callbacks.onNotesChange)
            m_callbacks.onNotesChange(m_notesEditor->toPlainText());
    });
    notes->body()->addWidget(notesHolder);
}

void ORYNInfoInspector::setInputs(InfoInspectorInputs inputs)
{
    // m_inputs holds the newest value even while a sync is pending, so dropping an equal one loses
    // nothing and saves rebuilding the rows.
    if (m_everSynced && inputs == m_inputs)
        return;
    m_inputs = std::move(inputs);
    m_sync->request();
}

// A sync is needed because the presence of a callback changes the controls: onClipNameChange
// decides between name field and label, and onRevealFile enables the reveal button.
void ORYNInfoInspector::setCallbacks(InfoInspectorCallbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    m_sync->request();
}

void ORYNInfoInspector::syncNow()
{
    m_sync->flush();
}

// Compares storage keys, not the visible text. sync() uses the result without a null test, so the
// titles there must match those given in the constructor; renaming a section in one place only
// would dereference null.
ORYNInspectorSection* ORYNInfoInspector::section(const QString& title) const
{
    for (ORYNInspectorSection* s : m_sections)
        if (s->storageKey() == InspectorSectionFlags::key(title))
            return s;
    return nullptr;
}

QStringList ORYNInfoInspector::visibleSections() const
{
    QStringList titles;
    // isHidden() tells whether the section itself was hidden, so the answer is right even while
    // the whole tab is not on screen, when isVisible() would be false for all.
    for (ORYNInspectorSection* s : m_sections)
        if (!s->isHidden())
            titles.append(s->findChild<QLabel*>(QStringLiteral("sectionTitle"))->text());
    return titles;
}

void ORYNInfoInspector::sync()
{
    // The change must be worked out before m_shownClipID is overwritten. The first pass counts as
    // a change even without a clip; going from a clip to none is a change too and empties the
    // editors, while none to none later is not.
    const std::optional<QString> id = m_inputs.clip ? std::optional(m_inputs.clip->id) : std::nullopt;
    const bool clipChanged = !m_everSynced || id != m_shownClipID;
    m_shownClipID = id;
    m_everSynced = true;
    loadDrafts(clipChanged);

    const bool hasClip = m_inputs.clip.has_value();
    const bool isTitle = hasClip && ClipKind::isTitle(m_inputs.clip->type);
    section(QStringLiteral("TITLE TEXT"))->setVisible(isTitle);
    section(QStringLiteral("TYPOGRAPHY"))->setVisible(isTitle);
    // Set on every pass, not only for a new clip, so a style changed elsewhere, as by an undo,
    // shows up while the same clip stays selected.
    if (isTitle)
        m_titleStyle->setStyle(TitleStyle::fromClip(&*m_inputs.clip));
    for (const char* title : {"COLOR LABEL", "RATING", "KEYWORDS", "NOTES"})
        section(QString::fromLatin1(title))->setVisible(hasClip);
    section(QStringLiteral("AUDITION"))->setVisible(hasClip && m_inputs.clip->details().auditionGroupID.has_value());
    section(QStringLiteral("CLIP MARKERS"))->setVisible(!m_inputs.clipMarkers.isEmpty());

    // Asked before the rows are built. Whatever is not yet measured shows a fallback now, and the
    // measured signal brings a second pass that fills it in.
    if (m_facts && m_inputs.asset)
        m_facts->request(m_inputs.asset->filePath);

    buildClipInfo();
    buildColorLabel();
    buildRating();
    buildKeywords();
    buildAudition();
    buildMetadata();
    buildMarkers();
    buildTranscription();
}

void ORYNInfoInspector::loadDrafts(bool clipChanged)
{
    // The name field follows the clip's name from outside (a rename, an undo).
    const bool editable = bool(m_callbacks.onClipNameChange);
    m_nameField->setVisible(editable);
    m_nameLabel->setVisible(!editable);
    m_nameLabel->setText(m_inputs.clipName.isEmpty() ? QStringLiteral("\u2014") : m_inputs.clipName);
    // The property remembers the name last loaded, not the text typed. With "Shot" loaded and
    // "Shot 2" half typed, a sync caused by a measurement finds "Shot" equal to the clip's name
    // and keeps the typing; an outside rename to "Take" differs and replaces it.
    if (clipChanged || m_nameField->property("loadedName").toString() != m_inputs.clipName) {
        m_nameField->setText(m_inputs.clipName);
        // Shows the start of a name too long for the field rather than its end.
        m_nameField->setCursorPosition(0);
        m_nameField->setProperty("loadedName", m_inputs.clipName);
    }
    if (!clipChanged)
        return;
    // Loading is not an edit: the editors are filled without telling anyone.
    const QSignalBlocker blockTitle(m_titleEditor);
    const QSignalBlocker blockNotes(m_notesEditor);
    m_titleEditor->setPlainText(m_inputs.clip ? m_inputs.clip->details().titleText.value_or(QString()) : QString());
    m_notesEditor->setPlainText(m_inputs.clip ? m_inputs.clip->details().notes.value_or(QString()) : QString());
    // The blocked signal also skips the handler that toggles the placeholder, so it is set by hand
    // here.
    m_notesPlaceholder->setVisible(m_notesEditor->toPlainText().isEmpty());
    m_keywordField->clear();
}

// A dash means there is no media at all; the ellipsis means no measurement is at hand, either
// because it has not arrived or because there is no facts object.
QString ORYNInfoInspector::fileSizeText() const
{
    if (!m_inputs.asset)
        return QStringLiteral("\u2014");
    if (m_facts)
        if (const auto facts = m_facts->facts(m_inputs.asset->filePath))
            return facts->fileSizeLabel;
    return QStringLiteral("\u2026");
}

// A measured rate wins, so 48000 reads "48000 Hz". Without one, the size label serves as the sign
// of whether the file could be read, so the dash compared here must stay the same character that
// the measurement uses for an unknown size.
QString ORYNInfoInspector::sampleRateText() const
{
    if (!m_inputs.asset)
        return QStringLiteral("\u2014");
    if (m_facts)
        if (const auto facts = m_facts->facts(m_inputs.asset->filePath)) {
            if (facts->sampleRate)
                return QString::number(*facts->sampleRate) + QStringLiteral(" Hz");
            // A readable file without an audio track has no rate; an unreadable one keeps the record's guess.
            if (facts->fileSizeLabel != QStringLiteral("\u2014"))
                return QStringLiteral("\u2014");
        }
    return R::probeAudioSampleRate(*m_inputs.asset);
}

void ORYNInfoInspector::buildClipInfo()
{
    // Both containers are emptied and refilled on each pass, so no pointer to a row may be kept
    // from one sync to the next.
    clearLayout(m_mediaHeader);
    clearLayout(m_clipRows);
    auto* owner = m_sections.first();
    const auto& clip = m_inputs.clip;
    const auto& asset = m_inputs.asset;

    if (asset) {
        m_mediaHeader->addWidget(mediaBadges(owner, *asset));
        // A sound file has no picture rate: no conform warning for it.
        const bool picture = asset->type != NLEMediaAssetType::audio;
        const SpatialConform conform =
            R::spatialConform(*asset, m_inputs.timelineFrameRate, m_inputs.timelineWidth, m_inputs.timelineHeight);
        if (picture && conform.shows())
            m_mediaHeader->addWidget(spatialConformWarning(owner, conform));
    }

    const auto info = [&](const QString& label, const QString& value) {
        m_clipRows->addWidget(new ORYNInfoRow(label, value, owner));
    };
    info(QStringLiteral("Type"), clip ? R::typeName(clip->type) : QStringLiteral("\u2014"));
    if (clip) {
        // Clip frames count at the timeline's rate, so its timecodes use that rate (rounded,
        // as the panel header does); the media's own rate would misstate every duration
        // whenever the two differ.
        const double fps = std::round(m_inputs.timelineFrameRate);
        // A timeline at 29.97 counts with 30 here, and one at 23.976 with 24. The duration and
        // both source points use this rate; the start is shown as a plain frame number.
        info(QStringLiteral("Duration"), R::durationLabel(clip->durationFrames, fps));
        info(QStringLiteral("Start Frame"), QString::number(clip->timelineStartFrame));
        info(QStringLiteral("Source In"), R::durationLabel(clip->sourceInFrame, fps));
        info(QStringLiteral("Source Out"), R::durationLabel(clip->sourceOutFrame, fps));
        info(QStringLiteral("Layer"), QString::number(clip->layerIndex));
        // speedLabel() may return nothing, and then the row is left out rather than shown empty.
        if (const auto speed = R::speedLabel(clip->details().speed))
            info(QStringLiteral("Speed"), *speed);
    }
    // The rows further down read the asset, so the build has to end in this branch.
    if (!asset) {
        // A clip without media of its own (a title, a generator) runs at its timeline's rate.
        info(QStringLiteral("Frame Rate"),
             RationalFrameRate::fromFramesPerSecond(m_inputs.timelineFrameRate).label() + QStringLiteral(" fps"));
        info(QStringLiteral("Color Space"), QStringLiteral("Rec. 709"));
        return;
    }
    // A sound file has no frames, colours or pixels to describe.
    const bool sound = asset->type == NLEMediaAssetType::audio;
    const QString dash = QStringLiteral("\u2014");
    info(QStringLiteral("Format"), R::formatLabel(*asset));
    info(QStringLiteral("Frame Rate"), sound ? dash : R::frameRateLabel(asset->frameRate));
    info(QStringLiteral("Codec"), asset->codec.value_or(QStringLiteral("\u2014")));
    info(QStringLiteral("Channels"),
         asset->audioChannels ? QString::number(*asset->audioChannels) + QStringLiteral(" ch")
                              : QStringLiteral("\u2014"));
    // Measured from the file where it says; the codec-name guess otherwise.
    const auto measured = m_facts ? m_facts->facts(asset->filePath) : std::nullopt;
    info(QStringLiteral("Color Space"),
         sound                                  ? dash
             : measured && measured->colorSpace ? *measured->colorSpace
                                                : R::probeColorSpace(*asset));
    // Sound is ruled out first, then both the measurement and its bit depth are tested before
    // being read. A measured 10 gives "10-bit"; a file measured without a depth still falls back
    // to the guess.
    info(QStringLiteral("Bit Depth"),
         sound                                ? dash
             : measured && measured->bitDepth ? QStringLiteral("%1-bit").arg(*measured->bitDepth)
                                              : R::probeBitDepth(*asset));
    info(QStringLiteral("Sample Rate"), sampleRateText());
    info(QStringLiteral("File Size"), fileSizeText());

    addLocationRow(owner, *asset);

    // The row exists only when there is a proxy path. It reads Off only if useProxy equals false;
    // any other state counts as Available.
    if (asset->proxyFilePath)
        info(QStringLiteral("Proxy"), asset->useProxy == false ? QStringLiteral("Off") : QStringLiteral("Available"));
}

void ORYNInfoInspector::addLocationRow(QWidget* owner, const MediaAsset& asset)
{
    QHBoxLayout* locationRow = nullptr;
    auto* location = labelledRow(QStringLiteral("Location"), owner, locationRow);
    auto* folder = inspectorText(R::folderName(asset.filePath), 10, ZODColor::textSecondary(), location);
    folder->setToolTip(asset.filePath);
    folder->setMinimumWidth(20);
    // The folder's text width is ignored in the layout, so a long name cannot widen the panel; the
    // label takes what is left, down to 20 px, and the tooltip holds the full path.
    folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    locationRow->addWidget(folder, 1);
    auto* reveal = new InspectorSymbolButton(QStringLiteral("arrow.right.circle"), 11,
                                             ZODColor::withOpacity(ZODColor::primary(), 0.8), location);
    reveal->setToolTip(QStringLiteral("Show in File Manager"));
    // The state is fixed when the row is built and follows later callbacks only through the next
    // sync, so the click handler tests the callback again.
    reveal->setEnabled(bool(m_callbacks.onRevealFile));
    // The path is captured by copy, because `asset` refers into m_inputs, which can be replaced
    // before the click. The button then reveals the file its own row shows.
    connect(reveal, &QAbstractButton::clicked, this, [this, path = asset.filePath] {
        if (m_callbacks.onRevealFile)
            m_callbacks.onRevealFile(path);
    });
    locationRow->addWidget(reveal);
    m_clipRows->addWidget(location);
}

// An empty result means there is nothing to add, and the typed text stays in the field. Otherwise
// the callback gets the complete new list, not just the added word. m_inputs is not changed here,
// so the tab knows of the new keyword only once the owner passes inputs that contain it.
void ORYNInfoInspector::addKeyword()
{
    const auto list = R::keywordsAfterAdding(m_inputs.clip, m_keywordField->text());
    if (!list)
        return;
    if (m_callbacks.onKeywordsChange)
        m_callbacks.onKeywordsChange(*list);
    m_keywordField->clear();
}

} // namespace oryn
