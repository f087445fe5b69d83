// The leading number of a cell text. Properties: the number is taken from the text with
// its blanks left out, from the start; it is a sign, digits and at most one point with at
// least one digit (or nothing); it is as long as such a number can be; its value is the
// C library's reading of it.
#include "FuzzInput.h"

#include "reports/common/LeadingNumber.h"

#include <cmath>

using namespace kestrune;
using kestrune::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = kestrune::fuzz::Text(data, size);
    const QString number = LeadingNumberText(text);

    QString unblanked;
    for (QChar c : text)
        if (!c.isSpace())
            unblanked.append(c);
    Check(unblanked.startsWith(number), "the number starts the text without its blanks", text, number);

    bool point = false, digit = false;
    for (qsizetype k = 0; k < number.size(); ++k) {
        const QChar c = number[k];
        if (c == u'+' || c == u'-') {
            Check(k == 0, "a sign only comes first", text, number);
        } else if (c == u'.') {
            Check(!point, "at most one point", text, number);
            point = true;
        } else {
            Check(c >= u'0' && c <= u'9', "only signs, points and digits", text, number);
            digit = true;
        }
    }
    Check(number.isEmpty() || digit, "a number holds a digit", text, number);

    if (!number.isEmpty() && number.size() < unblanked.size()) {
        // The next character could not have extended the number.
        const QChar next = unblanked[number.size()];
        Check(!(next >= u'0' && next <= u'9') && !(next == u'.' && !point), "the number is as long as it can be", text,
              number);
    }
    if (number.isEmpty()) {
        // Nothing taken: the text without blanks does not start with [sign][point]digit.
        qsizetype k = 0;
        if (k < unblanked.size() && (unblanked[k] == u'+' || unblanked[k] == u'-'))
            ++k;
        if (k < unblanked.size() && unblanked[k] == u'.')
            ++k;
        Check(!(k < unblanked.size() && unblanked[k] >= u'0' && unblanked[k] <= u'9'), "a number at the start is taken",
              text);
    }

    const double value = LeadingNumberValue(text);
    const double reference = number.isEmpty() ? 0.0 : std::strtod(number.toLatin1().constData(), nullptr);
    const bool same = value == reference || (std::fabs(value) < 1e-300 && std::fabs(reference) < 1e-300);
    Check(same, "the value is the number's value", text, QString::number(value, 'g', 17),
          QString::number(reference, 'g', 17));
    return 0;
}
