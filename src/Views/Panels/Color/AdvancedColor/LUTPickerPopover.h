#pragma once

#include "Core/Models/Color/ColorLUT.h"

#include <QFrame>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oryn {

class CustomLUTLibrary;

/// The small list a LUT is picked from (220 wide): the built-in looks ("None"
/// left out), the user's LUT library with a trash button per entry, and an import.
/// Picking hands the whole ColorLUT on; the popover neither edits a stack nor
/// closes itself. An import goes through the library and picks the new LUT; a file
/// the library refuses is reported with the reason and the popover stays open.
class LUTPickerPopover : public QFrame {
    Q_OBJECT

public:
    struct LUTPickerActions {
        std::function<void(const ColorLUT& lut)> onSelect;
        /// The file the user picks to import; empty when cancelled.
        std::function<QString()> chooseFile;
        /// Shows an import failure.
        std::function<void(const QString& message)> onError;
    };

    LUTPickerPopover(CustomLUTLibrary& library, LUTPickerActions actions, QWidget* parent = nullptr);

    /// min((custom LUTs + 12) × 26 + 120, 460).
    static int heightFor(qsizetype customCount);
    /// The two colours of a LUT's swatch, from its id.
    static std::pair<QColor, QColor> swatchColours(const QString& id);

    std::optional<QString> hoveredID() const { return m_hoveredID; }
    void setHoveredID(std::optional<QString> id);
    /// Picks the LUT: calls onSelect with it.
    void select(const ColorLUT& lut);
    /// Imports the file through the library in the background; once it is in, picks
    /// the new LUT (a refusal goes to onError).
    void importFile(const QString& path);

private:
    void rebuild();

    CustomLUTLibrary& m_library;
    LUTPickerActions m_actions;
    std::optional<QString> m_hoveredID;
    QVBoxLayout* m_list = nullptr;
};

} // namespace oryn
