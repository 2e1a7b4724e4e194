/*
 * Carries last year's Zemlo data over into this year's database in three steps: concerns,
 * employers and cost categories. TZemloConversie holds both connections and three TStap objects.
 * Each step is a TUitwisseling: its check connects last year's database through
 * SetZemloOldConnection, which connects only once, and its work calls one Import method through a
 * member pointer while writing to this year's connection. Concerns are added by name when missing.
 * Employers and cost categories go through Overnemen, which inserts rows missing this year and
 * updates rows whose change time differs from their creation time. Each import returns a Dutch
 * message that counts what it added or changed.
 */
#include "exchange/uZemloImport.h"

#include "binding/OrvADOConnection.h"
#include "core/dMain.h"
#include "core/uBelastingjaar.h"
#include "core/uConst.h"
#include "core/uGlobals.h"
#include "core/uUtils.h"
#include "exchange/uQueltKoppeling.h"
#include "platform/AccessFile.h"
#include "platform/Clock.h"
#include "platform/ProgramDirectory.h"
#include "platform/SqliteEngine.h"
#include "support/OrvErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <functional>

namespace {
// The errors of the steps read as those of the window that runs them.
QString Prefix(const char* method) { return MethodPrefix("TfrmZemloImport", method); }

// Adds the platform separator unless the path is empty or already ends in "/" or the native
// separator, so "C:\Zemlo" becomes "C:\Zemlo\" on Windows; an empty path stays empty.
QString MetScheidingsteken(const QString& map) {
    if (map.isEmpty() || map.endsWith(u'/') || map.endsWith(QDir::separator())) return map;
    return map + QDir::separator();
}

// The tables and columns of last year's database that the three selects read.
const std::vector<TTabelEis>& OudeTabellen() {
    // SetZemloOldConnection checks these before any step reads, so a missing column is reported up
    // front rather than by a failing select.
    static const std::vector<TTabelEis> tabellen = {
        {QStringLiteral("Concerns"), {QStringLiteral("ConcernId"), QStringLiteral("Naam")}},
        {QStringLiteral("Werkgevers"),
         {QStringLiteral("Loonheffingennummer"), QStringLiteral("Naam"), QStringLiteral("ConcernId"),
          QStringLiteral("AangifteTijdvak"), QStringLiteral("AanmaakDatum"), QStringLiteral("WijzigDatum")}},
        {QStringLiteral("KostenCategorieen"),
         {QStringLiteral("KostengroepId"), QStringLiteral("Omschrijving"), QStringLiteral("VergoedingtypeID"),
          QStringLiteral("Grootboekrekening"), QStringLiteral("GrootboekOmschrijving"), QStringLiteral("Opmerkingen"),
          QStringLiteral("AanmaakDatum"), QStringLiteral("WijzigDatum")}},
    };
    return tabellen;
}

// Values of last year's rows as the imports use them: an empty id is 0, an empty text is empty.
qint64 Id(const QVariant& value) { return value.isNull() ? 0 : value.toLongLong(); }
// A NULL text becomes an empty QString, which binds as an empty text, not as NULL.
QString Tekst(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }
// A moment, NULL when empty (a null QDateTime would be bound as an empty text).
QVariant Moment(const QVariant& value) { return FromEngineValue(value, TFieldType::ftDateTime); }

// A row counts as changed by the user when its change time differs from its creation time. Equal stored
// values are the same moment without reading them as dates, which would cost most of a run.
bool Gewijzigd(const QVariant& aanmaak, const QVariant& wijzig) {
    // Exactly one side NULL counts as changed; both NULL counts as unchanged.
    if (aanmaak.isNull() || wijzig.isNull()) return aanmaak.isNull() != wijzig.isNull();
    if (aanmaak == wijzig) return false;
    // Only stored values that differ are read as dates, and the moments decide, so two spellings
    // of the same time count as unchanged.
    return Moment(aanmaak).toDateTime() != Moment(wijzig).toDateTime();
}

// The message of an import of new and changed rows: the line about new rows first; the two joined by a
// line feed and carriage return.
struct TTeksten {
    // Niets is used when there is nothing to report; NieuwMeer and GewijzigdMeer follow a number,
    // so each starts with a space.
    QString EenNieuw, NieuwMeer, EenGewijzigd, GewijzigdMeer, Niets;
};
// With nieuw 3 and gewijzigd 1 the result is "3 nieuwe werkgevers zijn geïmporteerd.", a line
// break, then "Eén werkgever is aangepast.".
QString Resultaat(const TTeksten& t, int nieuw, int gewijzigd) {
    QStringList regels;
    if (nieuw == 1) regels.append(t.EenNieuw);
    if (nieuw > 1) regels.append(QString::number(nieuw) + t.NieuwMeer);
    if (gewijzigd == 1) regels.append(t.EenGewijzigd);
    if (gewijzigd > 1) regels.append(QString::number(gewijzigd) + t.GewijzigdMeer);
    return regels.isEmpty() ? t.Niets : regels.join(QStringLiteral("\n\r"));
}

// One of last year's tables taken over by its key: a row missing this year is inserted, a row changed last
// year updates this year's row; nothing else is touched.
struct TOvername {
    QString Select;  // on last year's database
    QString Insert;  // and the update, on this year's
    QString Update;
    QString Tabel;  // this year's table and key column
    QString Sleutel;
    // These index the select's result columns, counted from 0.
    int SleutelIndex;  // the select's columns of the key, the creation and the change time
    int Aanmaak;
    int Wijzig;
    TTeksten Teksten;
};
// Binds a row of the select to the insert (nieuw) or the update.
using TBinder = std::function<void(TSqliteStatement& statement, const TSqliteStatement& rij, bool nieuw)>;

// Walks last year's rows one at a time. The insert and the update are prepared once before the
// loop and re-bound for each row; ExecutePrepared resets them so the next row can bind.
QString Overnemen(TOrvADOConnection& oud, TOrvADOConnection& doel, const TOvername& overname, const TBinder& bind) {
    TSqliteStatement select(oud.Handle(), overname.Select);
    TSqliteStatement insert(doel.Handle(), overname.Insert);
    TSqliteStatement update(doel.Handle(), overname.Update);
    int nieuw = 0, gewijzigd = 0;
    while (select.Step()) {
        // The test reads this year's database as written so far. A key repeated in last year's
        // rows is inserted once; each later copy updates that row only if it counts as changed.
        const bool bestaat = CheckValueExists(&doel, overname.Tabel, overname.Sleutel, QString(), -1, QString(),
                                              Tekst(select.ColumnValue(overname.SleutelIndex)));
        // An existing row that was never changed last year is skipped, so changes made this year
        // stay.
        if (bestaat && !Gewijzigd(select.ColumnValue(overname.Aanmaak), select.ColumnValue(overname.Wijzig))) continue;
        TSqliteStatement& statement = bestaat ? update : insert;
        bind(statement, select, !bestaat);
        ExecutePrepared(statement);
        ++(bestaat ? gewijzigd : nieuw);
    }
    return Resultaat(overname.Teksten, nieuw, gewijzigd);
}
}

QString VorigeEditie() { return ZemloNaam(Belastingjaar::Jaar() - 1); }

QString ZemloOudBestand(const QString& map) {
    return MetScheidingsteken(map) + VorigeEditie() + QStringLiteral(".mdb");
}

QString VoorgesteldeZemloMap() {
    // Looks one level above the program directory for a folder named after last year's edition.
    // Returns that folder in native form with a trailing separator only when last year's database
    // exists there; otherwise returns an empty text.
    const QString map = QDir::cleanPath(ProgramDirectory() + QStringLiteral("../") + VorigeEditie());
    return QFileInfo(ZemloOudBestand(map)).isFile() ? MetScheidingsteken(QDir::toNativeSeparators(map)) : QString();
}

QString ConversieVraag() {
    return QStringLiteral("De conversie wordt opgestart. De nieuwe en aangepaste gegevens worden vanuit ") +
           VorigeEditie() + QStringLiteral(" overgenomen.\n\r\n\rWilt u doorgaan?");
}

// FStappen lists concerns before employers. Employers look up their concern by name in this year's
// database, so a concern not yet taken over leaves the employer without one.
TZemloConversie::TZemloConversie(TdmMain& data, TOrvADOConnection& oud, const QString& map)
    : FData(data), FNieuw(*data.ADOConnectionZemlo), FOud(oud), FMap(map),
      FConcerns(*this, "ImportConcerns", QStringLiteral("Concerns overnemen"), &TZemloConversie::ImportConcerns),
      FWerkgevers(*this, "ImportWerkgevers", QStringLiteral("Werkgevers overnemen"),
                  &TZemloConversie::ImportWerkgevers),
      FKostencategorieen(*this, "ImportKostencategorieen", QStringLiteral("Kostencategorieën overnemen"),
                         &TZemloConversie::ImportKostencategorieen),
      FStappen{&FConcerns, &FWerkgevers, &FKostencategorieen} {}

TZemloConversie::TStap::TStap(TZemloConversie& conversie, const char* naam, const QString& titel,
                              QString (TZemloConversie::*import)())
    : TUitwisseling(Prefix(naam), titel), FConversie(conversie), FImport(import) {}

// Every step makes this check; once one has connected, FVerbonden makes the others return at once.
std::optional<QString> TZemloConversie::TStap::Controleer() { return FConversie.SetZemloOldConnection(); }

TOrvADOConnection& TZemloConversie::TStap::Doel() { return FConversie.FNieuw; }

// Calls the bound import method on the owning conversion; no progress is reported.
QString TZemloConversie::TStap::Werk(TProgress&) { return (FConversie.*FImport)(); }

std::optional<QString> TZemloConversie::SetZemloOldConnection() {
    if (FVerbonden) return std::nullopt;
    return WithPrefix(Prefix("SetZemloOldConnection"), [&]() -> std::optional<QString> {
        const QString bestand = ZemloOudBestand(FMap);
        // A missing file is answered with a message asking for last year's program directory, and
        // nothing is opened.
        if (!QFileInfo(bestand).isFile())
            return QStringLiteral("U dient de programmadirectory voor ") + VorigeEditie() +
                   QStringLiteral(" aan te passen. De huidige directory is niet geldig.");
        const int vorigJaar = Belastingjaar::Jaar() - 1;
        const bool access = IsAccessFile(bestand);
        if (access)
            FOud.OpenAccessFile(bestand);
        else if (!FData.ConnectToZemloDatabase(FOud, QLatin1String(kScrambledPassword), bestand, vorigJaar))
            return QString();
        WithPrefix(QStringLiteral("De %1 database \"%2\" kan niet worden gebruikt: ").arg(VorigeEditie(), bestand),
                   [&] {
                       // A missing table or column throws with a lead that names last year's
                       // edition and the file.
                       EisTabellen(FOud, OudeTabellen());
                       // The program's own databases had their year checked when they were opened.
                       if (access) EisJaarVanDatabase(&FOud, bestand, vorigJaar);
                   });
        // Only an open connection marks the conversion as connected; otherwise a later step's
        // check tries again.
        FVerbonden = FOud.Connected();
        return FVerbonden ? std::nullopt : std::optional<QString>(QString());
    });
}

QString TZemloConversie::ImportConcerns() {
    // Only names are taken over; each new concern gets the current time as its creation and change
    // time.
    TSqliteStatement select(FOud.Handle(), QStringLiteral(" SELECT Naam    FROM Concerns "));
    TSqliteStatement insert(FNieuw.Handle(),
                            QStringLiteral(" INSERT INTO Concerns ( Naam, AanmaakDatum, WijzigDatum )  "
                                           "VALUES (:Naam, :AanmaakDatum, :WijzigDatum) "));
    int aantal = 0;
    while (select.Step()) {
        const QString naam = Tekst(select.ColumnValue(0));
        // Tested against the database as it is now, so a name twice last year comes in once.
        if (CheckValueExists(&FNieuw, QStringLiteral("concerns"), QStringLiteral("naam"), QString(), -1, QString(),
                             naam))
            continue;
        // One value is used for both times, so a later run's Gewijzigd sees the row as unchanged.
        const QDateTime now = Clock::Now();
        // A name longer than its column throws and ends this import.
        insert.Bind(QStringLiteral("Naam"), PastInKolom(FNieuw, QStringLiteral("concerns"), QStringLiteral("naam"),
                                                        naam, QStringLiteral("Concern")));
        insert.Bind(QStringLiteral("AanmaakDatum"), now);
        insert.Bind(QStringLiteral("WijzigDatum"), now);
        ExecutePrepared(insert);
        ++aantal;
    }
    if (aantal == 0) return QStringLiteral("Geen nieuwe concerns beschikbaar.");
    if (aantal == 1) return QStringLiteral("Eén nieuw concern is geïmporteerd.");
    return QString::number(aantal) + QStringLiteral(" nieuwe concerns zijn geïmporteerd.");
}

QString TZemloConversie::ImportWerkgevers() {
    // The import adds no concerns: a name is looked up once.
    QHash<QString, qint64> concernIds;
    // Caches each lookup, misses too: a name GetZemloConcernId answers with -1 is stored and bound
    // as NULL.
    const auto concernId = [&](const QVariant& naam) -> QVariant {
        if (naam.isNull()) return QVariant();
        auto found = concernIds.constFind(naam.toString());
        if (found == concernIds.constEnd())
            found = concernIds.insert(naam.toString(), GetZemloConcernId(&FNieuw, naam.toString()));
        return *found == -1 ? QVariant() : QVariant(*found);
    };
    // The key is at 0, the creation time at 4 and the change time at 5. The concern's name at 6 is
    // used instead of last year's ConcernId, since ids differ between the two databases.
    const TOvername werkgevers{
        QStringLiteral(" SELECT W.Loonheffingennummer, W.Naam, W.ConcernId, W.AangifteTijdvak, W.AanmaakDatum, "
                       "W.WijzigDatum,         C.Naam AS ConcernNaam    FROM Werkgevers W         LEFT OUTER JOIN "
                       "Concerns C         ON W.ConcernId = C.ConcernId "),
        QStringLiteral(" INSERT INTO Werkgevers ( Loonheffingennummer, Naam,     AangifteTijdvak, ConcernId, "
                       "AanmaakDatum, WijzigDatum )  VALUES (:LHNr, :Naam, :Tijdvak, :ConcernId, :AanmaakDatum, "
                       ":WijzigDatum) "),
        QStringLiteral(" UPDATE Werkgevers SET         ConcernId = :ConcernId,         WijzigDatum = :WijzigDatum   "
                       "WHERE Loonheffingennummer = :LHNr "),
        QStringLiteral("werkgevers"),
        QStringLiteral("loonheffingennummer"),
        0,
        4,
        5,
        {QStringLiteral("Eén nieuwe werkgever is geïmporteerd."),
         QStringLiteral(" nieuwe werkgevers zijn geïmporteerd."), QStringLiteral("Eén werkgever is aangepast."),
         QStringLiteral(" werkgevers zijn aangepast."), QStringLiteral("Werkgevers zijn niet gewijzigd.")}};
    // Of a changed employer only the concern and the change time come over; its name and kind stay.
    return Overnemen(
        FOud, FNieuw, werkgevers, [&](TSqliteStatement& statement, const TSqliteStatement& rij, bool nieuw) {
            const QString lhnr = Tekst(rij.ColumnValue(0));
            const QString wie = QStringLiteral("Werkgever ") + lhnr;
            // Only a new key's length is checked; an update binds the key only for its WHERE
            // clause.
            statement.Bind(QStringLiteral("LHNr"),
                           nieuw ? PastInKolom(FNieuw, werkgevers.Tabel, werkgevers.Sleutel, lhnr, wie) : lhnr);
            statement.Bind(QStringLiteral("ConcernId"), concernId(rij.ColumnValue(6)));
            // Last year's change time becomes this year's, so a row taken over keeps its moment of
            // change.
            statement.Bind(QStringLiteral("WijzigDatum"), Moment(rij.ColumnValue(5)));
            if (!nieuw) return;
            statement.Bind(QStringLiteral("Naam"), PastInKolom(FNieuw, werkgevers.Tabel, QStringLiteral("naam"),
                                                               Tekst(rij.ColumnValue(1)), wie));
            statement.Bind(QStringLiteral("Tijdvak"), Id(rij.ColumnValue(3)));
            // A new row's creation time is last year's change time, not its creation time. Both
            // times are then equal, so a later conversion sees the row as unchanged.
            statement.Bind(QStringLiteral("AanmaakDatum"), Moment(rij.ColumnValue(5)));
        });
}

QString TZemloConversie::ImportKostencategorieen() {
    const TOvername categorieen{
        QStringLiteral(" SELECT KostengroepId, Omschrijving, VergoedingtypeID,     Grootboekrekening, "
                       "GrootboekOmschrijving, Opmerkingen, AanmaakDatum, WijzigDatum    FROM KostenCategorieen "),
        QStringLiteral(" INSERT INTO KostenCategorieen ( KostengroepId, Omschrijving, VergoedingtypeID,     "
                       "Grootboekrekening, GrootboekOmschrijving,Opmerkingen, AanmaakDatum, WijzigDatum )  VALUES ( "
                       ":KostengroepId, :Omschrijving, :VergoedingtypeID,     :Grootboekrekening, "
                       ":GrootboekOmschrijving, :Opmerkingen, :AanmaakDatum, :WijzigDatum) "),
        QStringLiteral(" UPDATE KostenCategorieen SET         KostengroepId           = :KostengroepId,         "
                       "VergoedingtypeID        = :VergoedingtypeID,         Grootboekrekening       = "
                       ":Grootboekrekening,         GrootboekOmschrijving   = :GrootboekOmschrijving,         "
                       "Opmerkingen             = :Opmerkingen,         WijzigDatum             = :WijzigDatum   "
                       "WHERE Omschrijving = :Omschrijving "),
        QStringLiteral("KostenCategorieen"),
        QStringLiteral("Omschrijving"),
        1,
        6,
        7,
        {QStringLiteral("Eén nieuwe kostencategorie is geïmporteerd."),
         QStringLiteral(" nieuwe kostencategorieën zijn geïmporteerd."),
         QStringLiteral("Eén kostencategorie is aangepast."), QStringLiteral(" kostencategorieën zijn aangepast."),
         QStringLiteral("Kostencategorieën zijn niet gewijzigd.")}};
    return Overnemen(
        FOud, FNieuw, categorieen, [&](TSqliteStatement& statement, const TSqliteStatement& rij, bool nieuw) {
            // Omschrijving is the key here, so an update finds the row by its description and
            // never changes it.
            const QString omschrijving = Tekst(rij.ColumnValue(1));
            const QString wie = QStringLiteral("Kostencategorie \"%1\"").arg(Ingekort(omschrijving));
            const auto tekst = [&](const char* kolom, int index) {
                return PastInKolom(FNieuw, categorieen.Tabel, QLatin1String(kolom), Tekst(rij.ColumnValue(index)), wie);
            };
            // The update rewrites every column except Omschrijving and AanmaakDatum, so this
            // year's edits to these columns are replaced by last year's values.
            statement.Bind(QStringLiteral("KostengroepId"), Id(rij.ColumnValue(0)));
            statement.Bind(QStringLiteral("Omschrijving"), nieuw ? tekst("Omschrijving", 1) : omschrijving);
            statement.Bind(QStringLiteral("VergoedingtypeID"), Id(rij.ColumnValue(2)));
            statement.Bind(QStringLiteral("Grootboekrekening"), tekst("Grootboekrekening", 3));
            statement.Bind(QStringLiteral("GrootboekOmschrijving"), tekst("GrootboekOmschrijving", 4));
            statement.Bind(QStringLiteral("Opmerkingen"), tekst("Opmerkingen", 5));
            statement.Bind(QStringLiteral("WijzigDatum"), Moment(rij.ColumnValue(7)));
            // As with employers, creation and change time both take last year's change time, so
            // the new row counts as unchanged later.
            if (nieuw) statement.Bind(QStringLiteral("AanmaakDatum"), Moment(rij.ColumnValue(7)));
        });
}
