#pragma once

#include <QFont>
#include <QString>

namespace kestrune {

// Measures how wide a text is drawn in a font, in twips (1440 per inch at the screen's
// logical DPI); tests replace it with fixed widths.
class TextWidthPort {
public:
    virtual ~TextWidthPort() = default;
    virtual double widthTwips(const QString& text, const QFont& font) const = 0;
};

// The port in use: QFontMetrics on the primary screen unless a test installed its own.
TextWidthPort& textWidth();
// Installs a port (nullptr restores the default); returns the previous one.
TextWidthPort* setTextWidthPort(TextWidthPort* port);

} // namespace kestrune
