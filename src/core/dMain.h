#pragma once
// The main data module: the connections to the program's own database and to the payroll database, and
// the employer overview query with the free-space computation.

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "core/uBelastingjaar.h"

#include <QObject>

class TFilter;

// Opens the connection on the database file at location with the share mode text ("Share Exclusive",
// "Share Deny None"). On failure the connection is closed, its connection string made a dummy, and the
// error raised with "ConnectDatabase: " in front.
void ConnectDatabase(TOrvADOConnection& connection, const QString& location, const QString& password,
                     const QString& mode);

// The program's own database at its default location: the program directory's database of the year the program
// works in (Zemlo2026.mdb).
QString ZemloDatabasePath();

// The connection string that names no usable database.
inline constexpr const char* kNoImplicitConnection = "c:\\NO IMPLICIT ADOCONNECTIONS ALLOWED";

// Gives query the overview statement for a filter (ExclusiefProforma, ConcernId, WerkgeverId), its keys bound
// as parameters.
void SetWerkgeversSQL(TOrvQuery& query, const TFilter& filter);

class TdmMain : public QObject {
    Q_OBJECT
public:
    explicit TdmMain(QObject* owner = nullptr);
    // Closes the query and both connections; never compacts (that is Shutdown's).
    ~TdmMain() override;

    TOrvADOConnection* ADOConnectionZemlo;
    TOrvADOConnection* ADOConnectionQuelt;
    TOrvQuery* qryWerkgevers;

    // Opens the own database exclusively; an empty path means the program directory's database of the edition
    // (Zemlo2026.mdb). A file without the program's tables, or of another year than jaar, is refused unchanged.
    // Opening that file with ADOConnectionZemlo makes Shutdown compact it.
    bool ConnectToZemloDatabase(TOrvADOConnection& connection, const QString& scrambledPassword,
                                const QString& fullPath, int jaar = Belastingjaar::Jaar());
    // Opens the payroll database shared.
    bool ConnectToQueltDatabase(const QString& databaseFile);

    // Builds and opens the overview for the filter.
    void OpenWerkgevers(const TFilter& filter);

    // Ends all database work as the program ends: closes the query and both connections, then compacts the
    // own database when this module opened it. Returns the process exit code: 0, or 1 when the compaction
    // failed; the failure is reported (ShowUnhandledError), never thrown.
    int Shutdown();

private:
    void CloseAll();

    // The own database at its default location was opened: Shutdown compacts it.
    bool FOwnDatabaseOpened = false;
};
