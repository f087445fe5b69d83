#include "ports/TextWidth.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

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
TextWidthPort* gPort = nullptr;

} // namespace

TextWidthPort& textWidth()
{
    return gPort ? *gPort : static_cast<TextWidthPort&>(gFontMetrics);
}

TextWidthPort* setTextWidthPort(TextWidthPort* port)
{
    TextWidthPort* previous = gPort;
    gPort = port;
    return previous;
}
