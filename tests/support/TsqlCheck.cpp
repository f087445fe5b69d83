#include "support/TsqlCheck.h"

#include <QProcess>

namespace kestrune {

QString withNamedParameters(const QString& sql)
{
    QString out;
    int n = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            quote = QChar(u']');
        } else if (c == u'?') {
            out += QStringLiteral("@p%1").arg(++n);
            continue;
        }
        out += c;
    }
    return out;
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
