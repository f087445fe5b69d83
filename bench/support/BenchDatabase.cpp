/*
 * Prepares the SQLite file a benchmark reads, in a fixed order: the file is generated when it is
 * missing or older than one of its sources, its statistics are gathered once with ANALYZE over a
 * short-lived connection of its own, and only then is the caller's Connection opened on it. Each
 * step says on stdout what it does and on stderr why it failed, and the first failure stops the
 * steps after it.
 */
#include "bench/support/BenchDatabase.h"
#include "bench/support/BenchArguments.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

namespace kestrune {

namespace {

// Gathers the statistics of the database once; true when they are there.
bool ensureStatistics(const QString& path)
{
    // The sqlite_stat1 table exists only once ANALYZE has run, so finding it in sqlite_master
    // skips the slow gathering on every later run.
    return OnSqliteFile(path, [](QSqlQuery& query) {
        if (query.exec(QStringLiteral("Select Count(*) From sqlite_master Where name='sqlite_stat1'")) && query.next()
            && query.value(0).toInt() > 0)
            return true;
        std::printf("gathering statistics ...\n");
        std::fflush(stdout);
        return query.exec(QStringLiteral("ANALYZE"));
    });
}

} // namespace

bool OnSqliteFile(const QString& path, const std::function<bool(QSqlQuery& query)>& work)
{
    const QString name = QStringLiteral("bench-sqlite-file");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            ok = work(query);
            query.finish();
            db.close();
        }
    }
    // Runs after the inner block has destroyed db and query, because Qt's removeDatabase expects
    // no handle on that connection to be left.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool WriteBenchDatabaseIfStale(const BenchDatabase& database)
{
    const QString& path = database.path;
    const QFileInfo file(path);
    bool stale = !file.exists();
    for (const QString& source : database.sources) {
        const QFileInfo from(source);
        // A source file that does not exist never counts as newer, and the loop does not stop at
        // the first newer one, so each newer source is printed.
        if (from.exists() && file.exists() && from.lastModified() > file.lastModified()) {
            std::printf("%s is newer than %s\n", qPrintable(source), qPrintable(path));
            stale = true;
        }
    }
    if (!stale)
        return true;
    std::printf("writing %s (%lld lines, %d charge items) ...\n", qPrintable(path),
                static_cast<long long>(database.options.lines), database.options.chargeItems);
    std::fflush(stdout);
    QString error;
    if (!GenerateDatabase(path, database.options, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    return true;
}

bool OpenBenchDatabase(Connection& connection, const BenchDatabase& database)
{
    const QString& path = database.path;
    if (!WriteBenchDatabaseIfStale(database))
        return false;
    if (database.statistics && !ensureStatistics(path)) {
        std::fprintf(stderr, "cannot gather the statistics of %s\n", qPrintable(path));
        return false;
    }
    if (const Status opened = connection.openSqlite(path); !opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(opened.error().description));
        return false;
    }
    return true;
}

QString BenchDatabasePath(int argc, char* argv[], const QString& fallback)
{
    const QStringList arguments = BenchArguments(argc, argv, "[database path]");
    // Only the first argument is used, and any further ones are ignored; with no argument the
    // fallback path is returned.
    return arguments.isEmpty() ? fallback : arguments.first();
}

} // namespace kestrune
