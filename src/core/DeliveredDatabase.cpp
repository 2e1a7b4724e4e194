/*
 * Builds new SQLite database files from schema scripts stored as Qt resources. Each creator runs
 * its work inside WithPrefix with its own name, and hands the finished script to
 * TSqliteDatabase::CreateFromScript.
 */
#include "core/DeliveredDatabase.h"

#include "core/uBelastingjaar.h"
#include "core/uConst.h"
#include "platform/SqliteEngine.h"
#include "support/OrvErrors.h"

#include <QFile>

namespace {
// Reads a whole resource as UTF-8 text; a resource that cannot be opened throws EOrvError naming
// it, so no database is made from an empty script.
QString Script(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) throw EOrvError(QStringLiteral("Schema script missing: ") + resource);
    return QString::fromUtf8(file.readAll());
}
}

void CreateDeliveredDatabase(const QString& path) {
    WithPrefix(QStringLiteral("CreateDeliveredDatabase: "), [&] {
        // The database knows the year it is made for, in the same step as its tables.
        const QString jaar = QStringLiteral("INSERT INTO dbparams (param_cd, param_value) VALUES ('%1', '%2');\n")
                                 .arg(QString::fromLatin1(kParamBelastingjaar).toLower())
                                 .arg(Belastingjaar::Jaar());
        // The year row is appended to the schema text, so it runs after the tables exist.
        TSqliteDatabase::CreateFromScript(path, Script(QStringLiteral(":/db/Zemlo2024.sql")) + jaar);
    });
}

void CreateQueltDatabase(const QString& path) {
    WithPrefix(QStringLiteral("CreateQueltDatabase: "),
               [&] { TSqliteDatabase::CreateFromScript(path, Script(QStringLiteral(":/db/QueltX2024.sql"))); });
}
