/*
 * Builds a throwaway SQLite database in a temporary folder. The constructor opens a writable
 * connection under its own Qt connection name and runs the schema file through it. exec and insert
 * write through that connection, and connection() opens a separate reader once. The destructor
 * closes the global connection if openGlobal took it, then drops the reader, then the writer.
 */
#include "support/SqliteFixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <stdexcept>

namespace kestrune {

namespace {

// Gives each fixture its own Qt connection name, so fixtures alive together do not share one.
int gFixtureCounter = 0;

// Splits a script at semicolons outside single-quoted literals, dropping "--" lines outside
// literals and empty statements; "CREATE TABLE a(x);\n-- note\nINSERT INTO a VALUES('1;2');" gives
// two statements, the second keeping '1;2' whole.
QStringList splitStatements(const QString& script)
{
    QStringList statements;
    QString current;
    bool inQuote = false;
    const QStringList lines = script.split(u'\n');
    for (const QString& rawLine : lines) {
        QString line = rawLine;
        if (!inQuote && line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        for (QChar c : line) {
            if (c == u'\'')
                inQuote = !inQuote;
            if (c == u';' && !inQuote) {
                if (!current.trimmed().isEmpty())
                    statements << current;
                current.clear();
            } else {
                current += c;
            }
        }
        // Keeps the line break, so a literal or statement that spans lines keeps its layout.
        current += u'\n';
    }
    if (!current.trimmed().isEmpty())
        statements << current;
    return statements;
}

} // namespace

SqliteFixture::SqliteFixture()
{
    if (!mDir.isValid())
        throw std::runtime_error("no temporary folder");
    mPath = mDir.filePath(QStringLiteral("charging.sqlite"));
    mWriterName = QStringLiteral("fixture-writer-%1").arg(++gFixtureCounter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mWriterName);
    db.setDatabaseName(mPath);
    if (!db.open())
        throw std::runtime_error("cannot create fixture database");
    QFile schema(QStringLiteral(KESTRUNE_SCHEMA_FILE));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read schema.sql");
    exec(QString::fromUtf8(schema.readAll()));
}

SqliteFixture::~SqliteFixture()
{
    if (mOwnsGlobal)
        gConnection.close();
    mReader.reset();
    {
        // Scoped so this handle is released before removeDatabase, which Qt expects once no copy
        // of the connection is left.
        QSqlDatabase db = QSqlDatabase::database(mWriterName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(mWriterName);
}

void SqliteFixture::exec(const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::database(mWriterName, false);
    for (const QString& statement : splitStatements(sql)) {
        QSqlQuery query(db);
        // A failing statement records a test failure, and the statements after it still run.
        if (!query.exec(statement)) {
            ADD_FAILURE() << "fixture statement failed: " << statement.toStdString() << "\n"
                          << query.lastError().text().toStdString();
        }
    }
}

void SqliteFixture::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(mWriterName, false));
    if (!query.prepare(sql)) {
        ADD_FAILURE() << "fixture statement failed: " << sql.toStdString() << "\n" << query.lastError().text().toStdString();
        return;
    }
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        ADD_FAILURE() << "fixture statement failed: " << sql.toStdString() << "\n" << query.lastError().text().toStdString();
}

void SqliteFixture::insert(const QString& table, const QStringList& columns, const QVariantList& values)
{
    QStringList markers;
    // One ? marker per column; the values bind in order, so they must match the columns in count
    // and order.
    for (qsizetype i = 0; i < columns.size(); ++i)
        markers << QStringLiteral("?");
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), markers.join(u',')), values);
}

Connection& SqliteFixture::connection()
{
    if (!mReader) {
        mReader = std::make_unique<Connection>();
        if (const Status opened = mReader->openSqlite(mPath); !opened)
            ADD_FAILURE() << "cannot open fixture read-only: " << opened.error().description.toStdString();
    }
    return *mReader;
}

void SqliteFixture::openGlobal()
{
    if (const Status opened = gConnection.openSqlite(mPath); !opened)
        ADD_FAILURE() << "cannot open fixture as gConnection: " << opened.error().description.toStdString();
    // Set even when opening failed, so the destructor still closes gConnection.
    mOwnsGlobal = true;
}

} // namespace kestrune
