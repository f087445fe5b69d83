#pragma once

#include "ports/TextWidth.h"

namespace kestrune {

// Every character is 100 twips wide, whatever the font; installed for its lifetime.
class FixedTextWidths final : public TextWidthPort {
public:
    FixedTextWidths() { mPrevious = setTextWidthPort(this); }
    ~FixedTextWidths() override { setTextWidthPort(mPrevious); }
    FixedTextWidths(const FixedTextWidths&) = delete;
    FixedTextWidths& operator=(const FixedTextWidths&) = delete;

    double widthTwips(const QString& text, const QFont&) const override { return 100.0 * text.size(); }

private:
    TextWidthPort* mPrevious = nullptr;
};

} // namespace kestrune
