/*
 * Generates fictitious demo data from a QRandomGenerator seeded with the options' seed, so equal
 * seeds give equal draws of names, numbers, periods and amounts. FillDemoDatabase writes concerns,
 * employers, wage sums and costs into an open delivered database through reusable prepared
 * inserts, all in one transaction. CreateDemoQueltDatabase reads the program's employers back,
 * keeps a share of them, adds unknown ones and writes a payroll database of employer versions and
 * bookings. Both file creators remove their file again if filling throws.
 */
#include "core/DemoData.h"

#include "binding/OrvADOConnection.h"
#include "core/DeliveredDatabase.h"
#include "core/uBelastingjaar.h"
#include "platform/Clock.h"
#include "platform/SqliteEngine.h"
#include "support/OrvErrors.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {
const char* const kTrades[] = {"Bakkerij",     "Transportbedrijf", "Installatiebedrijf", "Hoveniersbedrijf",
                               "Adviesbureau", "Schildersbedrijf", "Autobedrijf",        "Drukkerij",
                               "Zorggroep",    "Bouwbedrijf",      "Kapsalon",           "Accountantskantoor"};
const char* const kFamilies[] = {"De Vries", "Jansen",         "Bakker",   "Visser",   "Smit",
                                 "Meijer",   "De Boer",        "Mulder",   "De Groot", "Bos",
                                 "Vos",      "Peters",         "Hendriks", "Van Dijk", "Dekker",
                                 "Brouwer",  "Van der Linden", "Kok",      "Jacobs",   "Van Leeuwen"};
// The empty entry leaves some names without a legal form.
const char* const kForms[] = {" B.V.", " V.O.F.", "", " & Zn."};
const char* const kConcernWords[] = {"Holding", "Groep", "Beheer", "Combinatie"};

// The array size N is taken from the array type, so bounded(N) yields an index from 0 to N-1 for
// any of the word lists.
template <size_t N> QString Pick(QRandomGenerator& random, const char* const (&words)[N]) {
    return QString::fromUtf8(words[random.bounded(int(N))]);
}

// Nine digits that pass the eleven test, then "L01".
QString WageTaxNumber(QRandomGenerator& random) {
    // Redraws until a check digit exists: digit nine is the weighted sum of the first eight
    // (weights 9 down to 2) modulo 11, so a remainder of 10 has no single digit. Example:
    // 1,0,0,0,0,0,0,0 gives sum 9, check digit 9, "100000009L01".
    for (;;) {
        int digits[9];
        // The first digit is 1 to 9, so the number never starts with zero.
        digits[0] = 1 + random.bounded(9);
        for (int i = 1; i < 8; ++i) digits[i] = random.bounded(10);
        int sum = 0;
        for (int i = 0; i < 8; ++i) sum += (9 - i) * digits[i];
        if (sum % 11 == 10) continue;
        digits[8] = sum % 11;
        QString number;
        for (int d : digits) number += QChar(u'0' + d);
        return number + QStringLiteral("L01");
    }
}

// A wage sum of one period: 2,000 to 60,000 in whole cents.
double PeriodWageSum(QRandomGenerator& random, double size) {
    // Scales size by a factor from 0.9 up to 1.1 and rounds to cents through an integer. Example:
    // size 10000 and factor 1.05 give 1050000 cents, 10500.00.
    return qRound64(size * (0.9 + random.bounded(0.2)) * 100) / 100.0;
}

// A prepared INSERT that is reused for every row: each call chain binds every named parameter
// again, and Run steps once and then resets the statement for the next row.
class TInsert {
public:
    TInsert(TOrvADOConnection& connection, const QString& sql) : FStatement(connection.Handle(), sql) {}
    // Returns itself so bindings can be chained before Run.
    TInsert& operator()(const QString& name, const QVariant& value) {
        FStatement.Bind(name, value);
        return *this;
    }
    void Run() {
        FStatement.Step();
        FStatement.Reset();
    }

private:
    TSqliteStatement FStatement;
};
}

void FillDemoDatabase(TOrvADOConnection& connection, const TDemoOptions& options) {
    WithPrefix(QStringLiteral("FillDemoDatabase: "), [&] {
        // Clock::Now is read once, so every inserted row gets the same creation and change time.
        QRandomGenerator random(options.Seed);
        const QDateTime now = Clock::Now();
        RunInTransaction(connection, [&] {
            TInsert concern(connection, QStringLiteral("INSERT INTO Concerns (Naam, AanmaakDatum, WijzigDatum) "
                                                       "VALUES (:Naam, :Nu, :Nu)"));
            TInsert employer(connection,
                             QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak, "
                                            "ConcernId, AanmaakDatum, WijzigDatum) VALUES (:LHNr, :Naam, "
                                            ":Tijdvak, :ConcernId, :Nu, :Nu)"));
            TInsert wageSum(connection,
                            QStringLiteral("INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag, "
                                           "AanmaakDatum, WijzigDatum) VALUES (:WerkgeverId, :Periode, :Proforma, "
                                           ":Bedrag, :Nu, :Nu)"));
            TInsert cost(connection,
                         QStringLiteral("INSERT INTO Kosten (WerkgeverId, KostenCategorieId, Periode, Proforma, "
                                        "Bedrag, KostenTypeId, AanmaakDatum, WijzigDatum) VALUES (:WerkgeverId, "
                                        ":CategorieId, :Periode, :Proforma, :Bedrag, :TypeId, :Nu, :Nu)"));
            // Category ids are drawn from 1 to the highest id. An empty table gives NULL, which
            // toInt turns into 0, and that is refused below.
            TSqliteStatement lastCategory(connection.Handle(),
                                          QStringLiteral("SELECT MAX(KostencategorieId) FROM Kostencategorieen"));
            lastCategory.Step();
            const int categories = lastCategory.ColumnValue(0).toInt();
            if (categories < 1) throw EOrvError(QStringLiteral("The database holds no cost categories"));
            // One set holds both concern and employer names, so no concern and employer share a
            // name either.
            QSet<QString> numbers, names;
            qint64 concernId = 0;
            int leftInConcern = 0;
            for (int e = 0; e < options.Werkgevers; ++e) {
                // Every few employers start a new concern; a third of the employers belong to none.
                QVariant employerConcern;
                // A new concern starts only when the previous one is full, and then with a
                // two-in-three chance. Its size is 1 to twice WerkgeversPerConcern; with 4 that is
                // 1 to 8 employers. When the draw fails, the employer gets a null QVariant, which
                // is stored as NULL.
                if (options.WerkgeversPerConcern > 0 && leftInConcern == 0 && random.bounded(3) != 0) {
                    QString name = Pick(random, kConcernWords) + u' ' + Pick(random, kFamilies);
                    // A repeated concern name gets the employer's 1-based index appended.
                    if (names.contains(name)) name += QStringLiteral(" %1").arg(e + 1);
                    names.insert(name);
                    concern(QStringLiteral("Naam"), name)(QStringLiteral("Nu"), now).Run();
                    concernId = connection.LastInsertId();
                    leftInConcern = 1 + random.bounded(options.WerkgeversPerConcern * 2);
                }
                if (leftInConcern > 0) {
                    employerConcern = concernId;
                    --leftInConcern;
                }
                QString number;
                do number = WageTaxNumber(random);
                while (numbers.contains(number));
                numbers.insert(number);
                QString name;
                int attempt = 0;
                // After three duplicate names the fourth and later attempts append the employer's
                // 1-based index.
                do
                    name = Pick(random, kTrades) + u' ' + Pick(random, kFamilies) + Pick(random, kForms) +
                           (++attempt > 3 ? QStringLiteral(" %1").arg(e + 1) : QString());
                while (names.contains(name));
                names.insert(name);
                // One employer in four gets kind 2, which has 13 periods below; the others get
                // kind 1 with 12.
                const int kind = random.bounded(4) == 0 ? 2 : 1;
                employer(QStringLiteral("LHNr"), number)(QStringLiteral("Naam"), name)(QStringLiteral("Tijdvak"), kind)(
                    QStringLiteral("ConcernId"), employerConcern)(QStringLiteral("Nu"), now)
                    .Run();
                const qint64 employerId = connection.LastInsertId();

                const int periods = kind == 2 ? 13 : 12;
                const double size = 2000 + random.bounded(58000.0);
                const bool dense = options.KostenPerWerkgever > 0;
                // The demo's last two periods have only a provisional wage sum; the one before has both.
                const int lastDefinitive = dense ? periods : periods - 2;
                for (int p = 1; p <= periods; ++p) {
                    // Each call draws its own amount, so the definitive and provisional sums of
                    // one period differ.
                    const auto add = [&](bool proforma) {
                        wageSum(QStringLiteral("WerkgeverId"), employerId)(QStringLiteral("Periode"),
                                                                           p)(QStringLiteral("Proforma"), proforma)(
                            QStringLiteral("Bedrag"), PeriodWageSum(random, size))(QStringLiteral("Nu"), now)
                            .Run();
                    };
                    if (p <= lastDefinitive) add(false);
                    if (dense || p >= lastDefinitive) add(true);
                }
                // Without a dense count each employer gets 5 to 15 cost entries.
                const int costs = dense ? options.KostenPerWerkgever : 5 + random.bounded(11);
                for (int c = 0; c < costs; ++c) {
                    // Type 1 is drawn directly in 6 of 10 cases, and otherwise types 1 to 4 are
                    // drawn evenly, so type 1 ends up at about 70 percent.
                    const int type = 1 + (random.bounded(10) < 6 ? 0 : random.bounded(4));
                    const int period = 1 + random.bounded(periods);
                    cost(QStringLiteral("WerkgeverId"), employerId)(QStringLiteral("CategorieId"),
                                                                    1 + random.bounded(categories))(
                        QStringLiteral("Periode"), period)(QStringLiteral("Proforma"), period > lastDefinitive)(
                        QStringLiteral("Bedrag"), qRound64(random.bounded(size * 0.02) * 100) /
                                                      100.0)(QStringLiteral("TypeId"), type)(QStringLiteral("Nu"), now)
                        .Run();
                }
            }
        });
    });
}

namespace {
struct TDemoWerkgever {
    QString Nummer;
    QString Naam;
    int Tijdvak;
};

// Reads the employers in WerkgeverId order, so the random draws below meet them in the same order
// on every run.
std::vector<TDemoWerkgever> ZemloWerkgevers(TOrvADOConnection& zemlo) {
    TSqliteStatement select(zemlo.Handle(), QStringLiteral("SELECT Loonheffingennummer, Naam, AangifteTijdvak FROM "
                                                           "Werkgevers ORDER BY WerkgeverId"));
    std::vector<TDemoWerkgever> werkgevers;
    while (select.Step())
        werkgevers.push_back(
            {select.ColumnValue(0).toString(), select.ColumnValue(1).toString(), select.ColumnValue(2).toInt()});
    return werkgevers;
}
}

void CreateDemoQueltDatabase(const QString& path, TOrvADOConnection& zemlo, const TDemoQueltOptions& options) {
    WithPrefix(QStringLiteral("CreateDemoQueltDatabase: "), [&] {
        QRandomGenerator random(options.Seed);
        std::vector<TDemoWerkgever> werkgevers;
        QSet<QString> numbers;
        for (const TDemoWerkgever& w : ZemloWerkgevers(zemlo)) {
            // Every program number is recorded before the skip, so the unknown employers drawn
            // later never reuse a known number.
            numbers.insert(w.Nummer);
            // bounded(1.0) lies in [0, 1), so Bekend 0.75 keeps about three in four employers, and
            // 0 keeps none.
            if (random.bounded(1.0) >= options.Bekend) continue;
            TDemoWerkgever known = w;
            // The payroll's kind decides the import; now and then it is not the one the program holds.
            if (random.bounded(8) == 0) known.Tijdvak = known.Tijdvak == 2 ? 1 : 2;
            if (random.bounded(6) == 0) known.Naam += QStringLiteral(" (Quelt)");
            werkgevers.push_back(known);
        }
        for (int e = 0; e < options.Onbekend; ++e) {
            QString number;
            do number = WageTaxNumber(random);
            while (numbers.contains(number));
            numbers.insert(number);
            werkgevers.push_back({number,
                                  Pick(random, kTrades) + u' ' + Pick(random, kFamilies) + Pick(random, kForms) +
                                      QStringLiteral(" %1").arg(e + 1),
                                  random.bounded(4) == 0 ? 2 : 1});
        }

        // The file is made before the guard exists, so a failure here leaves the guard with
        // nothing to remove.
        CreateQueltDatabase(path);
        TOrvADOConnection quelt;
        // Closes the connection and then deletes the file unless it is dismissed after the
        // transaction finishes, so an exception from Open or from the transaction leaves no file
        // at path.
        auto unfinished = qScopeGuard([&] {
            quelt.Close();
            TSqliteDatabase::Remove(path);
        });
        quelt.Open(path, QString(), QStringLiteral("Share Exclusive"));
        RunInTransaction(quelt, [&] {
            TInsert version(quelt, QStringLiteral("INSERT INTO Werkgever (Werkgeversnummer, Ingangsdatum, "
                                                  "Loonbelastingnummer, Naam, Bericht_TijdvakSoort) VALUES (:Nr, "
                                                  ":Ingang, :LHNr, :Naam, :Tijdvak)"));
            TInsert booking(quelt, QStringLiteral("INSERT INTO BoekingsKolommen (Werkgeversnummer, Kolomboeking, "
                                                  "KolomBedrag, Boekingsdatum) VALUES (:Nr, :Kolom, :Bedrag, :Datum)"));
            const int jaar = Belastingjaar::Jaar();
            const QDate eersteDag(jaar - 1, 12, 1);
            // Counts the days from 1 December of the year before through 31 January of the year
            // after, inclusive. For 2024 that is 427 plus 1, so 428, and addDays(bounded(428))
            // reaches exactly 31 January 2025.
            const int dagen = int(eersteDag.daysTo(QDate(jaar + 1, 1, 31))) + 1;
            // About half the bookings are wage bookings, spread over up to 13 periods. The default
            // of 150 gives 75 / 13 = 5 in integer division, and the minimum of 1 keeps the
            // division below off zero.
            const int loonBoekingenPerPeriode = std::max(1, options.BoekingenPerWerkgever / 2 / 13);
            static const int kAndereKolommen[] = {1, 3, 6, 15, 16, 20};
            for (size_t i = 0; i < werkgevers.size(); ++i) {
                const TDemoWerkgever& w = werkgevers[i];
                // Payroll employer numbers are sequential from 1001 in list order.
                const qint64 nummer = 1001 + qint64(i);
                // The current version starts in the year or earlier; older ones a year or two before it, under an
                // earlier name and sometimes the other kind.
                QDate ingang = random.bounded(3) == 0 ? QDate(jaar, 1 + random.bounded(6), 1) : QDate(jaar - 1, 1, 1);
                QDate tot;  // the start of the next newer version
                const int versies = 1 + random.bounded(3);
                for (int v = 0; v < versies; ++v) {
                    const bool huidig = v == 0;
                    // Older versions carry "(tot YEAR)" with the start year of the next newer
                    // version, and one in three of them has the other kind, since 3 - Tijdvak
                    // swaps 1 and 2. tot is still unset for the current version, but its name does
                    // not use it.
                    version(QStringLiteral("Nr"), nummer)(QStringLiteral("Ingang"), ingang)(QStringLiteral("LHNr"),
                                                                                            w.Nummer)(
                        QStringLiteral("Naam"), huidig ? w.Naam : w.Naam + QStringLiteral(" (tot %1)").arg(tot.year()))(
                        QStringLiteral("Tijdvak"), huidig || random.bounded(3) != 0 ? w.Tijdvak : 3 - w.Tijdvak)
                        .Run();
                    tot = ingang;
                    // Each older version starts one or two years before the previous one. Example:
                    // 2023-01-01 followed by 2022-01-01 or 2021-01-01, named "... (tot 2023)".
                    ingang = ingang.addYears(-1 - random.bounded(2));
                }
                const double loon = 2000 + random.bounded(58000.0);
                for (int b = 0; b < options.BoekingenPerWerkgever; ++b) {
                    const bool loonKolom = random.bounded(2) == 0;
                    // A wage booking in column 14 is the employer's wage divided by the bookings
                    // per period, times 0.5 to 1.5. Any other column gets up to a tenth of the
                    // wage. Both are rounded to cents.
                    const double bedrag = loonKolom ? loon / loonBoekingenPerPeriode * (0.5 + random.bounded(1.0))
                                                    : random.bounded(loon * 0.1);
                    booking(QStringLiteral("Nr"), nummer)(QStringLiteral("Kolom"),
                                                          loonKolom ? 14 : kAndereKolommen[random.bounded(6)])(
                        QStringLiteral("Bedrag"), qRound64(bedrag * 100) / 100.0)(
                        QStringLiteral("Datum"), eersteDag.addDays(random.bounded(dagen)))
                        .Run();
                }
            }
        });
        unfinished.dismiss();
    });
}

// A database that could not be filled (a full disk) is no demo: it goes again, so nothing half made stays
// under the name.
void CreateDemoDatabase(const QString& path, const TDemoOptions& options) {
    CreateDeliveredDatabase(path);
    TOrvADOConnection connection;
    // The guard stays active through Open and the fill, so an exception from either closes the
    // connection and then removes the file.
    auto unfinished = qScopeGuard([&] {
        connection.Close();
        TSqliteDatabase::Remove(path);
    });
    connection.Open(path, QString(), QStringLiteral("Share Exclusive"));
    FillDemoDatabase(connection, options);
    unfinished.dismiss();
}
