/*
 * Walks the text one key=value pair at a time: the key is the trimmed, upper-cased text before the
 * next '=', the value is either braced or runs to the next ';', and a later duplicate key replaces
 * the earlier one.
 */
#include "support/OdbcConnectionString.h"

namespace kestrune {

QMap<QString, QString> parseOdbcConnectionString(const QString& text)
{
    const QString bracedValueEnd = QStringLiteral("};");
    QMap<QString, QString> keys;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toUpper();
        i = eq + 1;
        QString value;
        if (i < text.size() && text[i] == u'{') {
            ++i;
            // The value ends at the first "};", or with a "}" that ends the text.
            qsizetype end = text.indexOf(bracedValueEnd, i);
            if (end < 0)
                end = text.endsWith(u'}') ? text.size() - 1 : text.size();
            value = text.mid(i, end - i);
            // Steps past the "};" pair; when the braced value ran to the end of the text, this
            // lands beyond the size and ends the loop.
            i = end + 2;
        } else {
            const qsizetype semi = text.indexOf(u';', i);
            value = text.mid(i, (semi < 0 ? text.size() : semi) - i);
            i = semi < 0 ? text.size() : semi + 1;
        }
        keys.insert(key, value);
    }
    return keys;
}

} // namespace kestrune
