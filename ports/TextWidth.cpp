/*
 * Measures text with QFontMetricsF and converts pixels to twips at the primary screen's logical
 * DPI, using 96 when there is no screen. For example, 100 pixels at 96 DPI gives 1500 twips.
 */
#include "ports/TextWidth.h"
#include "ports/PortSlot.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

namespace kestrune {

namespace {

class FontMetricsTextWidth final : public TextWidthPort {
public:
    double widthTwips(const QString& text, const QFont& font) const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
        return QFontMetricsF(font).horizontalAdvance(text) * 1440.0 / dpi;
    }
};

FontMetricsTextWidth gFontMetrics;
PortSlot<TextWidthPort> gSlot(gFontMetrics);

} // namespace

TextWidthPort& textWidth()
{
    return gSlot.get();
}

TextWidthPort* setTextWidthPort(TextWidthPort* port)
{
    return gSlot.install(port);
}

} // namespace kestrune
