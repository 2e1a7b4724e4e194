#pragma once
// The tax years the program serves and their rules: the only place a year's figures live. The year the
// program works in comes from one seam, like the clock: the program sets its edition's year at start-up,
// zemlo-cli the year of the database it opens, a test whichever year it checks.

#include <QString>

class TOrvADOConnection;

inline constexpr int kEersteBelastingjaar = 2023;
inline constexpr int kLaatsteBelastingjaar = 2027;
// The year of a database that stores none: every database made before the editions knew their year.
inline constexpr int kJaarZonderVastlegging = 2024;

struct TJaarRegels {
    int Jaar;
    double Grens;              // the wage sum up to which the first rate applies
    double TariefTotGrens;     // free space as a share of the wage sum up to the border
    double TariefBovenGrens;   // and of the rest
    double EindheffingTarief;  // the levy on the excess over the free space
};

bool IsBekendBelastingjaar(int jaar);
// The rules of a year the program serves; raises EOrvError for any other year.
const TJaarRegels& RegelsVan(int jaar);
// The year written in text ("2026"); raises EOrvError naming the text when it is no year the program serves.
int BelastingjaarUit(const QString& tekst);

namespace Belastingjaar {
// The year the program works in; 2024 until one is set.
int Jaar();
// Sets it; raises EOrvError for a year the program does not serve.
void Stel(int jaar);
inline const TJaarRegels& Regels() { return RegelsVan(Jaar()); }
}

// The year of the database: its dbparams key Belastingjaar, or 2024 when it records none (no key, or no
// dbparams at all, as in last year's Access file). Raises EOrvError naming the file when the key holds no
// year the program serves.
int JaarVanDatabase(TOrvADOConnection* connection, const QString& bestand);
// Raises EOrvError naming the file and both years when the database is of another year than jaar. A database
// that records no year was made before databases recorded theirs: it is of 2024, or of the year before.
void EisJaarVanDatabase(TOrvADOConnection* connection, const QString& bestand, int jaar);

// The file names of an edition: "Zemlo2026" (program, and with ".mdb" its database, with ".CHM" its help
// file), the payroll program "Quelt2026.exe" and its database "QueltX2026.mdb".
QString ZemloNaam(int jaar);
// The payroll program of the year the program works in, as messages name it: "Quelt2026".
QString QueltNaam();
QString QueltProgrammaNaam(int jaar);
QString QueltDatabaseNaam(int jaar);
// The caption of an edition: "Pavenda 2026".
QString PavendaNaam(int jaar);
