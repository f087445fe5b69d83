/*
 * Takes the leading number of typed text in one scan. The value function relies on the text
 * function giving "" for anything without a digit.
 */
#include "reports/common/LeadingNumber.h"

namespace kestrune {

QString LeadingNumberText(QStringView text)
{
    QString number;
    bool seenSign = false;
    bool seenPoint = false;
    bool seenDigit = false;
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        // A sign counts only before any digit or point, so "1-2" stops at the minus and gives "1",
        // and "-." gives "" for lack of a digit.
        if ((c == u'+' || c == u'-') && !seenSign && !seenPoint && !seenDigit) {
            seenSign = true;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= u'0' && c <= u'9') {
            seenDigit = true;
        } else {
            break;
        }
        number.append(c);
    }
    return seenDigit ? number : QString();
}

double LeadingNumberValue(QStringView text)
{
    const QString number = LeadingNumberText(text);
    return number.isEmpty() ? 0.0 : number.toDouble();
}

} // namespace kestrune
