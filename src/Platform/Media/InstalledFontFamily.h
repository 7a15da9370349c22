#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One font family fontconfig knows, with the class its regular face declares.
struct InstalledFontFamily {
    /// What the face's own tables say it is (OS/2 family class, PANOSE, spacing).
    enum class FaceClass { sans, serif, mono, display, handwriting };

    QString name;
    std::optional<FaceClass> faceClass; ///< none when the face does not say
    QString file; ///< the face the class was read from

    bool operator==(const InstalledFontFamily&) const = default;

    /// Every installed family once, in fontconfig's order. Files FreeType cannot
    /// open are skipped with a log line. Reads every family's face: not for the
    /// GUI thread's every turn.
    static QList<InstalledFontFamily> installed();
    /// The class a face file declares; none when it says nothing usable or cannot
    /// be read (then `readable`, when given, is set false).
    /// Whether fontconfig has a face of exactly this family (case ignored), so
    /// text set in it is not drawn in a substitute. Asked once per name and run.
    static bool isInstalled(const QString& family);
    static std::optional<FaceClass> classOfFace(const QString& file, int index = 0, bool* readable = nullptr);
};

} // namespace oryn
