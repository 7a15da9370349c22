#pragma once

#include "Core/Engine/Audio/Dynamics/EQBand.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;

/// The parametric equaliser panel's state: the band list being edited, bound to
/// one clip, and the selected band.
///
/// It opens on the clip's stored "parametric_eq" bands (the default set when it
/// has none; bands that do not read leave the effect alone, start from the
/// default set and say so in `notice`), with "b3" selected. Every change is heard
/// at once: it is written to the clip as the undo step "Parametric EQ", a slider
/// or canvas drag folded into one step under its `mergeKey`. Lives on the GUI
/// thread.
class EQBandsStore : public QObject {
    Q_OBJECT
public:
    static constexpr EffectType kEffectType = EffectTypeName::parametricEq;

    explicit EQBandsStore(QObject* parent = nullptr);
    EQBandsStore(EditorStore& store, QString clipID, QObject* parent = nullptr);

    const QList<EQBand>& bands() const { return m_bands; }
    const std::optional<QString>& selectedBandID() const { return m_selected; }
    /// The selected band, when the list holds it.
    std::optional<EQBand> selectedBand() const;
    const QString& notice() const { return m_notice; }
    const QString& clipID() const { return m_clipID; }
    int enabledCount() const;

    void select(const QString& bandID);
    /// Replaces the selected band (numbers that are not finite keep their value).
    void setSelectedBand(const EQBand& band, const QString& mergeKey = {});
    void toggleEnabled(const QString& bandID);
    /// Every band's gain to 0.
    void flat();
    /// A canvas drag at (x, y) of a width × height plot: the selected band's
    /// frequency follows x unclamped, a shelf's or bell's gain follows y within
    /// ±24 dB. Nothing without a selected band.
    void dragTo(double x, double y, double width, double height, const QString& mergeKey);
    /// Writes the list as it stands (a step only when the clip held another).
    void writeToClip();

Q_SIGNALS:
    void changed();

private:
    void setBands(const QList<EQBand>& bands, const QString& mergeKey);
    void write(const QString& mergeKey);

    EditorStore* m_store = nullptr;
    QString m_clipID;
    QList<EQBand> m_bands = EQBand::defaultBands();
    std::optional<QString> m_selected = QStringLiteral("b3");
    QString m_notice;
};

} // namespace oryn
