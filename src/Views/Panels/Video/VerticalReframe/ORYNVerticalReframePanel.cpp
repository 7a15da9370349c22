#include "Views/Panels/Video/VerticalReframe/ORYNVerticalReframePanel.h"

#include "Core/Store/Video/VerticalReframeStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QString raw(TargetAspect aspect)
{
    const std::string_view text = rawValueView(aspect);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

struct AspectCardFace {
    TargetAspect aspect;
    const char* hint;
    QSizeF miniature;
};

constexpr std::array<AspectCardFace, 5> kCards{{
    {TargetAspect::vertical916, "TikTok, Reels, Shorts", {13.5, 24}},
    {TargetAspect::square11, "Instagram Feed", {24, 24}},
    {TargetAspect::portrait45, "Instagram Portrait", {19.2, 24}},
    {TargetAspect::wide169, "YouTube, desktop", {24, 13.5}},
    {TargetAspect::custom, "Custom ratio", {24, 24}},
}};

/// One aspect card: the shape in miniature, its title and where it is used.
class AspectCard : public QAbstractButton {
public:
    AspectCard(const AspectCardFace& face, QWidget* parent)
        : QAbstractButton(parent)
        , m_face(face)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setText(raw(face.aspect));
        setMinimumHeight(70);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(150, 70); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        const QColor accent = ZODColor::accent();
        QPainterPath surface;
        surface.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(surface, on ? ZODColor::withOpacity(accent, 0.1) : ZODColor::bgLift());
        if (on)
            p.strokePath(surface, QPen(accent, 1));
        // Miniature, title and hint, centred with 4 between them.
        const QFont titleFont = ORYNType::systemFont(9, ORYNFontWeight::semibold);
        const QFont hintFont = ORYNType::systemFont(7);
        const double titleH = QFontMetricsF(titleFont).height();
        const double hintH = QFontMetricsF(hintFont).height();
        const double top = (height() - (24 + 4 + titleH + 4 + hintH)) / 2;
        const QSizeF m = m_face.miniature;
        const QRectF shape(QPointF((width() - m.width()) / 2, top + (24 - m.height()) / 2), m);
        p.setPen(QPen(on ? accent : ZODColor::textSecondary(), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(shape, 4, 4);
        p.setFont(titleFont);
        p.setPen(on ? accent : ZODColor::textPrimary());
        p.drawText(QRectF(4, top + 28, width() - 8, titleH), Qt::AlignCenter, text());
        p.setFont(hintFont);
        p.setPen(ZODColor::textSecondary());
        const QString hint =
            QFontMetricsF(hintFont).elidedText(QString::fromLatin1(m_face.hint), Qt::ElideRight, width() - 8);
        p.drawText(QRectF(4, top + 32 + titleH, width() - 8, hintH), Qt::AlignCenter, hint);
    }

private:
    AspectCardFace m_face;
};

} // namespace

/// Where the window sits in the picture, and the subjects found in it.
class ReframePreview : public QWidget {
public:
    explicit ReframePreview(const VerticalReframeStore& store, QWidget* parent)
        : QWidget(parent)
        , m_store(store)
    {
        setObjectName(QStringLiteral("reframePreview"));
        setFixedHeight(80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const double h = height();
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
        p.setClipPath(box);
        p.fillRect(rect(), ZODColor::withOpacity(ZODColor::bgDeep(), 0.4));
        // The window, kept to the box so a window wider than the picture still reads.
        const QRectF crop = m_store.previewCropRect();
        const auto finite = [](double v, double fallback) { return std::isfinite(v) ? v : fallback; };
        const QRectF window = QRectF(w * finite(crop.x(), 0), h * finite(crop.y(), 0), w * finite(crop.width(), 1),
                                     h * finite(crop.height(), 1))
                                  .intersected(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        p.fillRect(window, ZODColor::withOpacity(ZODColor::textPrimary(), 0.08));
        p.setPen(QPen(ZODColor::accent(), 1.5));
        p.drawRect(window);
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::green(), 0.7), 1));
        for (const QRectF& s : m_store.detectedSubjectRects())
            p.drawRoundedRect(QRectF(w * s.x(), h * s.y(), w * s.width(), h * s.height()), 2, 2);
        p.setClipping(false);
        p.setPen(QPen(ZODColor::border(), 0.5));
        p.drawPath(box);
        // The aspect at the left, the face count at the right.
        p.setFont(ORYNType::systemFont(8, ORYNFontWeight::bold));
        p.setPen(ZODColor::accent());
        const QRectF strip(4, 4, w - 8, 12);
        p.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter, raw(m_store.settings().aspect));
        if (m_store.detectedFaceCount() >= 1) {
            p.setFont(ORYNType::systemFont(8));
            p.setPen(ZODColor::green());
            p.drawText(strip, Qt::AlignRight | Qt::AlignVCenter, CountText::of(m_store.detectedFaceCount(), u"face"));
        }
    }

private:
    const VerticalReframeStore& m_store;
};

ORYNVerticalReframePanel::ORYNVerticalReframePanel(JobRegistry& jobs, ReframeSettings settings,
                                                   std::optional<ClipAnalysisSource> clip, double pictureAspect,
                                                   Commit onCommit, QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_store(new VerticalReframeStore(jobs, std::move(settings), pictureAspect, std::move(onCommit), this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("verticalReframePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 520));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(16);

    stack->addLayout(buildAspectSection(content));

    m_preview = new ReframePreview(*m_store, content);
    stack->addWidget(m_preview);

    stack->addWidget(buildEnabledSections(content));
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    // The window of the settings it opens with, without a commit.
    m_store->updatePreviewCrop();
    m_sync->observe(m_store, &VerticalReframeStore::changed);
    sync();
}

void ORYNVerticalReframePanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("rectangle.portrait.and.arrow.right"), ZODColor::accent(),
                                  QStringLiteral("Vertical Reframe"), &head));
    m_enabled = new BoundToggle({[this] { return m_store->settings().enabled; },
                                 [this](const bool& on) { edit([on](ReframeSettings& s) { s.enabled = on; }); }},
                                {}, this);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    head->addWidget(m_enabled);
}

QVBoxLayout* ORYNVerticalReframePanel::buildAspectSection(QWidget* content)
{
    auto* aspect = new QVBoxLayout;
    aspect->setSpacing(8);
    aspect->addWidget(sectionTitle(QStringLiteral("Target Aspect Ratio"), content));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    for (std::size_t i = 0; i < kCards.size(); ++i) {
        auto* card = new AspectCard(kCards[i], content);
        card->setObjectName(QStringLiteral("aspectCard"));
        connect(card, &QAbstractButton::clicked, this,
                [this, a = kCards[i].aspect] { edit([a](ReframeSettings& s) { s.aspect = a; }); });
        grid->addWidget(card, int(i / 2), int(i % 2));
        m_cards.append(card);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    aspect->addLayout(grid);
    aspect->addWidget(buildCustomAspectRow(content));
    return aspect;
}

// The width and height of a custom aspect, typed.
QWidget* ORYNVerticalReframePanel::buildCustomAspectRow(QWidget* content)
{
    m_customRow = new QWidget(content);
    auto* custom = new QHBoxLayout(m_customRow);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(8);
    const auto customField = [&](const QString& placeholder, double ReframeSettings::*term) {
        auto* field = new QLineEdit(m_customRow);
        field->setPlaceholderText(placeholder);
        field->setFixedWidth(44);
        field->setStyleSheet(Kit::controlStyleSheet(10));
        auto* validator = new QDoubleValidator(0, 1e6, 4, field);
        validator->setNotation(QDoubleValidator::StandardNotation);
        field->setValidator(validator);
        connect(field, &QLineEdit::editingFinished, this, [this, field, term] { commitCustom(field, term); });
        return field;
    };
    const auto secondary = [&](const QString& text, double size) {
        return Kit::label(text, size, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_customRow);
    };
    custom->addWidget(secondary(QStringLiteral("W"), 10));
    m_customWidth = customField(QStringLiteral("9"), &ReframeSettings::customWidth);
    m_customWidth->setObjectName(QStringLiteral("customWidth"));
    custom->addWidget(m_customWidth);
    custom->addWidget(secondary(QStringLiteral(":"), 10));
    m_customHeight = customField(QStringLiteral("16"), &ReframeSettings::customHeight);
    m_customHeight->setObjectName(QStringLiteral("customHeight"));
    custom->addWidget(m_customHeight);
    custom->addWidget(secondary(QStringLiteral("H"), 10));
    custom->addStretch(1);
    return m_customRow;
}

// Position, tracking and analysis, shown while reframing is on.
QWidget* ORYNVerticalReframePanel::buildEnabledSections(QWidget* content)
{
    m_enabledSections = new QWidget(content);
    auto* sections = new QVBoxLayout(m_enabledSections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(16);
    sections->addLayout(buildPositionGroup());
    sections->addLayout(buildTrackingGroup());
    sections->addLayout(buildAnalysisGroup());
    return m_enabledSections;
}

QVBoxLayout* ORYNVerticalReframePanel::buildPositionGroup()
{
    auto* position = new QVBoxLayout;
    position->setSpacing(8);
    position->addWidget(sectionTitle(QStringLiteral("Crop Position"), m_enabledSections));
    const auto sliderRow = [&](const QString& label, double ReframeSettings::*field, double lower, double upper,
                               const QString& left, const QString& right) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        QLabel* name =
            Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_enabledSections);
        name->setFixedWidth(48);
        line->addWidget(name);
        if (!left.isEmpty())
            line->addWidget(
                Kit::label(left, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_enabledSections));
        auto* slider = new BoundSlider(
            {[this, field] { return m_store->settings().*field; },
             [this, field](const double& v) { edit([field, v](ReframeSettings& s) { s.*field = v; }); }},
            lower, upper, m_enabledSections);
        slider->setStyleSheet(Kit::accentSliderStyleSheet());
        line->addWidget(slider, 1);
        if (!right.isEmpty())
            line->addWidget(
                Kit::label(right, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_enabledSections));
        QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_enabledSections);
        value->setFixedWidth(32);
        value->setAlignment(Qt::AlignCenter);
        line->addWidget(value);
        position->addLayout(line);
        m_sliders.append(slider);
        m_values.append({value, field});
        return value;
    };
    sliderRow(QStringLiteral("H Bias"), &ReframeSettings::horizontalBias, 0, 1, QStringLiteral("←"),
              QStringLiteral("→"))
        ->setObjectName(QStringLiteral("horizontalBiasValue"));
    sliderRow(QStringLiteral("V Bias"), &ReframeSettings::verticalBias, 0, 1, QStringLiteral("↑"), QStringLiteral("↓"))
        ->setObjectName(QStringLiteral("verticalBiasValue"));
    sliderRow(QStringLiteral("Zoom"), &ReframeSettings::zoom, 1, 1.5, {}, {})
        ->setObjectName(QStringLiteral("zoomValue"));
    return position;
}

QVBoxLayout* ORYNVerticalReframePanel::buildTrackingGroup()
{
    auto* tracking = new QVBoxLayout;
    tracking->setSpacing(8);
    tracking->addWidget(sectionTitle(QStringLiteral("AI Tracking"), m_enabledSections));
    for (auto [label, field] : {std::pair{"Track detected faces", &ReframeSettings::trackFaces},
                                std::pair{"Track saliency (visual interest)", &ReframeSettings::trackSaliency},
                                std::pair{"Smooth tracking motion", &ReframeSettings::smoothTracking}}) {
        auto* toggle = new BoundToggle(
            {[this, field] { return m_store->settings().*field; },
             [this, field](const bool& on) { edit([field, on](ReframeSettings& s) { s.*field = on; }); }},
            QString::fromUtf8(label), m_enabledSections);
        toggle->setFont(ORYNType::systemFont(10));
        tracking->addWidget(toggle);
        m_toggles.append(toggle);
    }
    return tracking;
}

QVBoxLayout* ORYNVerticalReframePanel::buildAnalysisGroup()
{
    auto* analysis = new QVBoxLayout;
    analysis->setSpacing(8);
    m_busy = Kit::label(QStringLiteral("Analyzing…"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false,
                        m_enabledSections);
    m_busy->setObjectName(QStringLiteral("analyzingText"));
    analysis->addWidget(m_busy, 0, Qt::AlignHCenter);
    m_failure = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, m_enabledSections);
    m_failure->setObjectName(QStringLiteral("failureText"));
    analysis->addWidget(m_failure, 0, Qt::AlignHCenter);
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze & Auto-Crop"), m_enabledSections);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    Kit::setProminentTint(m_analyze, ZODColor::aiPurple());
    connect(m_analyze, &QPushButton::clicked, this, &ORYNVerticalReframePanel::analyze);
    analysis->addWidget(m_analyze, 0, Qt::AlignHCenter);
    return analysis;
}

ORYNVerticalReframePanel::~ORYNVerticalReframePanel() = default;

void ORYNVerticalReframePanel::edit(const std::function<void(ReframeSettings&)>& change)
{
    ReframeSettings s = m_store->settings();
    change(s);
    m_store->setSettings(s);
}

void ORYNVerticalReframePanel::commitCustom(QLineEdit* field, double ReframeSettings::*term)
{
    bool ok = false;
    const double value = QLocale().toDouble(field->text(), &ok);
    // A text that is not a number changes nothing; the field shows the value again.
    if (ok && std::isfinite(value))
        edit([term, value](ReframeSettings& s) { s.*term = value; });
    sync();
}

void ORYNVerticalReframePanel::analyze()
{
    if (m_clip)
        m_store->analyze(m_clip);
}

void ORYNVerticalReframePanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNVerticalReframePanel::sync()
{
    const VerticalReframeStore& store = *m_store;
    const ReframeSettings& s = store.settings();
    m_enabled->sync();
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        m_cards[i]->setChecked(kCards[std::size_t(i)].aspect == s.aspect);
        m_cards[i]->update();
    }
    m_customRow->setVisible(s.aspect == TargetAspect::custom);
    for (auto [field, value] : {std::pair{m_customWidth, s.customWidth}, std::pair{m_customHeight, s.customHeight}})
        if (!field->hasFocus())
            field->setText(QLocale().toString(value, 'g', 6));
    m_preview->update();
    m_enabledSections->setVisible(s.enabled);
    for (BoundSlider* slider : m_sliders)
        slider->sync();
    for (const auto& [label, field] : m_values)
        label->setText(QString::asprintf("%.2f", s.*field));
    for (BoundToggle* toggle : m_toggles)
        toggle->sync();
    m_busy->setVisible(store.isAnalyzing());
    m_failure->setVisible(!store.isAnalyzing() && store.failureMessage().has_value());
    m_failure->setText(store.failureMessage().value_or(QString()));
    m_analyze->setText(store.analysisComplete() ? QStringLiteral("Re-Analyze Clip")
                                                : QStringLiteral("Analyze & Auto-Crop"));
    m_analyze->setEnabled(m_clip.has_value() && !store.isAnalyzing());
}

} // namespace oryn
