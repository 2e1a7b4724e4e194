/*
 * Creates each test database in the object's own temporary directory, either as a delivered or a
 * payroll database, or as a delivered one of another tax year. The year constructor sets that
 * year, creates the file, and has a scope guard put the current year back even if creation throws.
 * Open shares the file with other connections.
 */
#include "testlib/TestDatabase.h"

#include "binding/OrvADOConnection.h"
#include "core/DeliveredDatabase.h"
#include "core/uBelastingjaar.h"

#include <QScopeGuard>

TTestDatabase::TTestDatabase(const QString& fileName, bool payroll) : FFileName(fileName) {
    if (payroll)
        CreateQueltDatabase(Path());
    else
        CreateDeliveredDatabase(Path());
}

TTestDatabase::TTestDatabase(const QString& fileName, int jaar) : FFileName(fileName) {
    const int huidig = Belastingjaar::Jaar();
    Belastingjaar::Stel(jaar);
    auto terug = qScopeGuard([&] { Belastingjaar::Stel(huidig); });
    CreateDeliveredDatabase(Path());
}

void TTestDatabase::Open(TOrvADOConnection& connection) const {
    connection.Open(Path(), QString(), QStringLiteral("Share Deny None"));
}

void Exec(TOrvADOConnection& connection, const QString& sql) { connection.Execute(sql); }
