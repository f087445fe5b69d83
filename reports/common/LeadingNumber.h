#pragma once

#include <QString>
#include <QStringView>

namespace kestrune {

// The number a typed text starts with, as plain decimal text: blanks anywhere are ignored,
// then an optional sign, digits and at most one decimal point are taken up to the first
// other character. " 2abc" gives "2", "-1.5%" gives "-1.5", " 3 0" gives "30"; a text that
// does not start with a number gives "".
QString LeadingNumberText(QStringView text);

// The value of LeadingNumberText as a double; 0 when the text does not start with a number.
double LeadingNumberValue(QStringView text);

} // namespace kestrune
