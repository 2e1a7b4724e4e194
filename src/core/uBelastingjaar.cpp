/*
 * Keeps the yearly rules of the served tax years in one table and the working year in one
 * file-scope value, and reads a database's recorded year from its dbparams table. RegelsVan maps a
 * year to its table row by its offset from the first year. Stel and BelastingjaarUit check years
 * through the same range test as RegelsVan, and all three reject an unserved year through one
 * shared message. JaarVanDatabase and EisJaarVanDatabase share VastgelegdJaar and JaarUit, so an
 * unrecorded year reads as 2024 in both. The name builders turn a year into edition file names and
 * captions.
 */
#include "core/uBelastingjaar.h"

#include "binding/OrvADOConnection.h"
#include "core/uConst.h"
#include "core/uUtils.h"
#include "platform/SqliteEngine.h"
#include "support/OrvErrors.h"

#include <array>

namespace {
// Sources: the Wet op de loonbelasting 1964, art. 31a, in the wording of each year (2023: 3.00 % after the
// Belastingplan 2023 raise; 2024: 1.92 %; 2025 and 2026: 2.00 %; 2027: 2.16 %, Belastingplan 2027); the rate
// above the border and the 80 % levy are unchanged in these years.
constexpr std::array<TJaarRegels, 5> kRegels = {{
    {2023, 400000, 0.0300, 0.0118, 0.80},
    {2024, 400000, 0.0192, 0.0118, 0.80},
    {2025, 400000, 0.0200, 0.0118, 0.80},
    {2026, 400000, 0.0200, 0.0118, 0.80},
    {2027, 400000, 0.0216, 0.0118, 0.80},
}};
// Only the two ends are checked; RegelsVan indexes by year minus the first year, so the rows must
// stay consecutive and in year order.
static_assert(kRegels.front().Jaar == kEersteBelastingjaar && kRegels.back().Jaar == kLaatsteBelastingjaar);

// Starts at 2024, so Jaar reads 2024 until Stel runs; Stel stores only a year that passes
// RegelsVan, and on a throw the value stays as it was.
int huidigJaar = kJaarZonderVastlegging;

[[noreturn]] void Onbekend(const QString& jaar) {
    throw EOrvError(QStringLiteral("Het belastingjaar %1 wordt niet ondersteund; kies een jaar van %2 tot en met %3.")
                        .arg(jaar)
                        .arg(kEersteBelastingjaar)
                        .arg(kLaatsteBelastingjaar));
}
}

bool IsBekendBelastingjaar(int jaar) { return jaar >= kEersteBelastingjaar && jaar <= kLaatsteBelastingjaar; }

const TJaarRegels& RegelsVan(int jaar) {
    if (!IsBekendBelastingjaar(jaar)) Onbekend(QString::number(jaar));
    // 2026 gives index 2026 − 2023 = 3, the fourth row.
    return kRegels[std::size_t(jaar - kEersteBelastingjaar)];
}

int BelastingjaarUit(const QString& tekst) {
    bool ok = false;
    // Surrounding blanks are dropped, so " 2026 " gives 2026; "2026a" fails toInt, and the message
    // quotes the text as it was given.
    const int jaar = tekst.trimmed().toInt(&ok);
    if (!ok || !IsBekendBelastingjaar(jaar)) Onbekend(QStringLiteral("\"%1\"").arg(tekst));
    return jaar;
}

int Belastingjaar::Jaar() { return huidigJaar; }

void Belastingjaar::Stel(int jaar) { huidigJaar = RegelsVan(jaar).Jaar; }

namespace {
// The recorded year's text; empty when the database records none.
QString VastgelegdJaar(TOrvADOConnection* connection) {
    TSqliteStatement tabel(
        connection->Handle(),
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'dbparams'"));
    // A file without a dbparams table reads as recording no year, and its key is never queried.
    if (!tabel.Step() || tabel.ColumnValue(0).toInt() == 0) return QString();
    return GetDBParamValue(connection, QLatin1String(kParamBelastingjaar)).trimmed();
}

// The year of the recorded text (empty: none recorded).
int JaarUit(const QString& vastgelegd, const QString& bestand) {
    if (vastgelegd.isEmpty()) return kJaarZonderVastlegging;
    bool ok = false;
    const int jaar = vastgelegd.toInt(&ok);
    if (!ok || !IsBekendBelastingjaar(jaar))
        throw EOrvError(
            QStringLiteral("De database \"%1\" is van een belastingjaar dat dit programma niet kent (\"%2\").")
                .arg(bestand, vastgelegd));
    return jaar;
}
}

int JaarVanDatabase(TOrvADOConnection* connection, const QString& bestand) {
    return JaarUit(VastgelegdJaar(connection), bestand);
}

void EisJaarVanDatabase(TOrvADOConnection* connection, const QString& bestand, int jaar) {
    const QString vastgelegd = VastgelegdJaar(connection);
    // An unrecorded database also passes for 2023; for 2024 it passes below, because JaarUit reads
    // an empty text as 2024.
    if (vastgelegd.isEmpty() && jaar == kJaarZonderVastlegging - 1) return;
    const int jaarVanDatabase = JaarUit(vastgelegd, bestand);
    // A recorded but unserved year has already thrown from JaarUit with its own message before
    // this comparison.
    if (jaarVanDatabase == jaar) return;
    throw EOrvError(
        QStringLiteral("De database \"%1\" is van het belastingjaar %2; hier kan alleen een database van %3 "
                       "worden gebruikt. Er is niets gewijzigd.")
            .arg(bestand)
            .arg(jaarVanDatabase)
            .arg(jaar));
}

QString ZemloNaam(int jaar) { return QStringLiteral("Zemlo") + QString::number(jaar); }

QString QueltNaam() { return QStringLiteral("Quelt") + QString::number(Belastingjaar::Jaar()); }

QString QueltProgrammaNaam(int jaar) { return QStringLiteral("Quelt%1.exe").arg(jaar); }

QString QueltDatabaseNaam(int jaar) { return QStringLiteral("QueltX%1.mdb").arg(jaar); }

QString PavendaNaam(int jaar) { return QStringLiteral("Pavenda ") + QString::number(jaar); }
