/*
 * Looks a symbol name up in a fixed table and answers with an icon from the desktop theme, or from
 * the given style when the theme lacks it.
 */
#include "Tandrel/Shell/SymbolIcon.hpp"

#include <QStyle>
#include <array>

namespace td {
namespace {

struct SymbolMapping {
    std::string_view symbol;
    const char* themeName;
    QStyle::StandardPixmap fallback;
};

// Each name is matched whole and with its case, so "xmark" is found and "Xmark" is not.
constexpr std::array mappings{
    SymbolMapping{"square.grid.2x2", "view-grid", QStyle::SP_FileDialogContentsView},
    SymbolMapping{"arrow.up.circle", "system-software-update", QStyle::SP_ArrowUp},
    SymbolMapping{"exclamationmark.triangle", "dialog-warning", QStyle::SP_MessageBoxWarning},
    SymbolMapping{"clock.arrow.circlepath", "document-open-recent", QStyle::SP_BrowserReload},
    SymbolMapping{"internaldrive", "drive-harddisk", QStyle::SP_DriveHDIcon},
    SymbolMapping{"arrow.up.arrow.down", "view-sort", QStyle::SP_TitleBarUnshadeButton},
    SymbolMapping{"xmark", "window-close", QStyle::SP_TitleBarCloseButton},
    SymbolMapping{"lock.shield", "security-high", QStyle::SP_VistaShield},
};

} // namespace

QIcon symbolIcon(std::string_view symbol, const QStyle& style) {
    for (const SymbolMapping& mapping : mappings) {
        if (mapping.symbol == symbol) {
            // Both arguments are evaluated before the call, so the style makes its icon on every
            // hit, even when the theme's "window-close" is the one used for "xmark".
            return QIcon::fromTheme(QString::fromLatin1(mapping.themeName),
                                    style.standardIcon(mapping.fallback));
        }
    }
    return {};
}

} // namespace td
