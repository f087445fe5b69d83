#include "support/TsqlCheck.h"

#include <QProcess>

namespace kestrune {

namespace {

// Hands each character of `sql` to `visit` with whether it is a `?` marker: one outside
// quoted literals ('…', "…") and bracketed identifiers ([…]). A doubled quote inside a
// literal closes it and opens it again, so the literal goes on.
template <class Visit>
void visitMarkers(const QString& sql, Visit&& visit)
{
    QChar quote;
    for (const QChar c : sql) {
        bool marker = false;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            quote = QChar(u']');
        } else {
            marker = c == u'?';
        }
        visit(c, marker);
    }
}

} // namespace

QString withNamedParameters(const QString& sql)
{
    QString out;
    int n = 0;
    visitMarkers(sql, [&](QChar c, bool marker) {
        if (marker)
            out += QStringLiteral("@p%1").arg(++n);
        else
            out += c;
    });
    return out;
}

int countParameterMarkers(const QString& sql)
{
    int count = 0;
    visitMarkers(sql, [&](QChar, bool marker) { count += marker ? 1 : 0; });
    return count;
}

QString tsqlParseError(const QString& sql)
{
    QProcess node;
    node.setProgram(QStringLiteral("node"));
    node.setArguments({QStringLiteral(KESTRUNE_SOURCE_DIR "/tests/tsql/check.js")});
    node.start();
    if (!node.waitForStarted(30000))
        return QStringLiteral("node did not start");
    node.write(withNamedParameters(sql).toUtf8());
    node.closeWriteChannel();
    if (!node.waitForFinished(60000))
        return QStringLiteral("node did not finish");
    if (node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0)
        return QString::fromUtf8(node.readAllStandardError() + node.readAllStandardOutput()).trimmed();
    return {};
}

} // namespace kestrune
