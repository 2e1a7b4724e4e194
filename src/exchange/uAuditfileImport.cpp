/*
 * Turns an auditfile into proposed cost entries and then stores them. Controleer reads the file
 * through TAuditfileLezer and matches each booking's account, trimmed and case-folded, against the
 * cost categories' ledger accounts. It adds up a category's bookings per day of the tax year, and
 * then per pay period of the employer. Bookings it cannot place are gathered as omissions, each
 * with a reason. It also picks the employer and counts the entries an earlier import of the same
 * administration and fiscal year left. Werk relies on the proposal that Controleer fills in
 * FVoorstel: it deletes those earlier entries, inserts the new ones with an origin row each, and
 * returns AuditfileResultaat's summary.
 */
#include "exchange/uAuditfileImport.h"

#include "binding/OrvADOConnection.h"
#include "core/uBelastingjaar.h"
#include "core/uConst.h"
#include "core/uUtils.h"
#include "exchange/uQueltKoppeling.h"
#include "platform/Clock.h"
#include "platform/Progress.h"
#include "platform/SqliteEngine.h"
#include "platform/WaitCursor.h"
#include "support/GridText.h"

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <tuple>

ORV_METHOD_PREFIXES(TAuditfileImport)

namespace {
// The table of the program's own that remembers the origin of imported entries; an older database gets it
// at its first import. The delivered schema holds the same statement.
const QString kHerkomstTabel = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS AuditfileKosten (KostenId INTEGER PRIMARY KEY, WerkgeverId INTEGER NOT NULL, "
    "Administratie VARCHAR(35) COLLATE NOCASE NOT NULL, Boekjaar VARCHAR(9) COLLATE NOCASE NOT NULL, "
    "Bestand VARCHAR(255) COLLATE NOCASE, ImportDatum DATETIME)");
// Covers the three columns that kHerkomst filters on.
const QString kHerkomstIndex = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS ixAuditfileKostenAdministratie ON AuditfileKosten (WerkgeverId, Administratie, "
    "Boekjaar)");
// A shared FROM/WHERE fragment used by TelVervangen's count and by Werk's two deletes. Each user
// must bind :WerkgeverId, :Administratie and :Boekjaar. The last two columns are declared COLLATE
// NOCASE, so they compare without regard to case.
const QString kHerkomst = QStringLiteral(
    "FROM AuditfileKosten WHERE WerkgeverId = :WerkgeverId AND Administratie = :Administratie AND Boekjaar = "
    ":Boekjaar");

// Accounts compare trimmed and without regard to case.
QString Sleutel(const QString& rekening) { return rekening.trimmed().toCaseFolded(); }

// The cents become a double divided by 100 before formatting; zero gets its text directly.
QString Bedrag(qint64 centen) {
    if (centen == 0) return QStringLiteral("0,00");
    return GridDisplayText(double(centen) / 100.0, TFieldType::ftFloat, QStringLiteral("#,##0.00"));
}

// Any declaration period other than four weeks is handled as monthly.
int PeriodeSoort(int aangifteTijdvak) {
    return aangifteTijdvak == kAangifteTijdvakVierWeken ? kAangifteTijdvakVierWeken : kAangifteTijdvakMaand;
}

// One row of Kostencategorieen, with the cost type KostenTypeVan chose for it and that type's
// description.
struct TCategorie {
    qint64 Id = 0;
    QString Omschrijving;
    int KostenTypeId = 0;  // 0: the reimbursement type allows none
    QString KostenType;
};

// The cost type of a category: the only one its reimbursement type allows; of several type 1, else the
// lowest; 0 for none.
int KostenTypeVan(std::vector<int> toegestaan) {
    // A reimbursement type without a VergoedingKosten row arrives here as an empty vector.
    if (toegestaan.empty()) return 0;
    // For example {3, 1, 2} gives 1, and {4, 2} gives 2.
    if (std::find(toegestaan.begin(), toegestaan.end(), 1) != toegestaan.end()) return 1;
    return *std::min_element(toegestaan.begin(), toegestaan.end());
}

// Fills rekeningen from each category's trimmed, case-folded ledger account to indices into the
// returned vector. Several categories can share one account, and then that account maps to more
// than one index. Categories are ordered by Omschrijving, so their indices, and later the order of
// entries within a period, follow that order.
std::vector<TCategorie> LeesCategorieen(TOrvADOConnection& zemlo, QHash<QString, std::vector<int>>& rekeningen) {
    QHash<qint64, std::vector<int>> toegestaan;
    TSqliteStatement vk(zemlo.Handle(), QStringLiteral("SELECT VergoedingTypeId, KostenTypeId FROM VergoedingKosten"));
    while (vk.Step()) toegestaan[vk.ColumnValue(0).toLongLong()].push_back(int(vk.ColumnValue(1).toLongLong()));
    QHash<int, QString> typen;
    TSqliteStatement kt(zemlo.Handle(), QStringLiteral("SELECT KostenTypeId, Omschrijving FROM KostenTypen"));
    while (kt.Step()) typen.insert(int(kt.ColumnValue(0).toLongLong()), kt.ColumnValue(1).toString());
    std::vector<TCategorie> categorieen;
    TSqliteStatement kc(zemlo.Handle(),
                        QStringLiteral("SELECT KostencategorieId, Omschrijving, Grootboekrekening, "
                                       "VergoedingtypeId FROM Kostencategorieen ORDER BY Omschrijving"));
    while (kc.Step()) {
        const QString rekening = Sleutel(kc.ColumnValue(2).toString());
        // A category without a ledger account gets no index, so no booking can reach it.
        if (rekening.isEmpty()) continue;
        const int type = KostenTypeVan(toegestaan.value(kc.ColumnValue(3).toLongLong()));
        // The index is taken before push_back, so it equals the position the category is about to
        // get.
        rekeningen[rekening].push_back(int(categorieen.size()));
        categorieen.push_back({kc.ColumnValue(0).toLongLong(), kc.ColumnValue(1).toString(), type, typen.value(type)});
    }
    return categorieen;
}

// The bookings of one account as they are read: left out, or per day of the year for its category.
struct TRekeningTelling {
    QString Rekening;                        // as first written
    std::vector<int> Categorieen;            // the categories that carry it
    std::array<TAuditfileWeglating, 2> Weg;  // [0] for its account, [1] outside the year
};
}

// Normalises the VAT number by upper-casing it and removing whitespace and dots. Its nine digits
// must then begin an employer's trimmed Loonheffingennummer. For example "nl 1234.56.789.b01"
// becomes "NL123456789B01", which matches an employer with "123456789L01". Only exactly one match
// yields an id; otherwise the result is -1 with a Dutch reason.
TWerkgeverVoorstel StelWerkgeverVoor(TOrvADOConnection& zemlo, const QString& fiscaalNummer) {
    QString nummer = fiscaalNummer.toUpper();
    nummer.remove(QRegularExpression(QStringLiteral("[\\s.]")));
    static const QRegularExpression vorm(QStringLiteral("^NL(\\d{9})B\\d{2}$"));
    const QRegularExpressionMatch match = vorm.match(nummer);
    if (!match.hasMatch())
        return {-1,
                fiscaalNummer.trimmed().isEmpty()
                    ? QStringLiteral("de auditfile bevat geen fiscaal nummer (taxRegIdent).")
                    : QStringLiteral("het fiscaal nummer \"%1\" van de auditfile heeft niet de vorm NL123456789B01.")
                          .arg(fiscaalNummer.trimmed())};
    TSqliteStatement select(zemlo.Handle(), QStringLiteral("SELECT WerkgeverId, Loonheffingennummer FROM Werkgevers"));
    std::vector<qint64> gevonden;
    while (select.Step())
        if (select.ColumnValue(1).toString().trimmed().startsWith(match.captured(1)))
            gevonden.push_back(select.ColumnValue(0).toLongLong());
    // A match is used only when it is the only one; several matches are reported instead.
    if (gevonden.size() == 1) return {gevonden.front(), QString()};
    if (gevonden.empty())
        return {
            -1,
            QStringLiteral("geen werkgever heeft een loonheffingennummer dat begint met %1.").arg(match.captured(1))};
    return {-1, QStringLiteral("%1 werkgevers hebben een loonheffingennummer dat begint met %2.")
                    .arg(gevonden.size())
                    .arg(match.captured(1))};
}

QString AantalKostenregels(qsizetype aantal) {
    return QString::number(aantal) + (aantal == 1 ? QStringLiteral(" kostenregel") : QStringLiteral(" kostenregels"));
}

// BuitenJaar leaves the switch and names the tax year, as does any value not handled above.
QString AuditfileRedenTekst(TAuditfileReden reden) {
    switch (reden) {
    case TAuditfileReden::GeenCategorie:
        return QStringLiteral("geen kostencategorie");
    case TAuditfileReden::MeerdereCategorieen:
        return QStringLiteral("meer dan één kostencategorie");
    case TAuditfileReden::GeenKostentype:
        return QStringLiteral("kostencategorie zonder toegestaan kostentype");
    case TAuditfileReden::BuitenJaar:
        break;
    }
    return QStringLiteral("buiten het jaar %1").arg(Belastingjaar::Jaar());
}

// Builds the summary in this order: the header line, the count with its total, one line per cost
// entry, the omissions and the remark.
QString AuditfileResultaat(const TAuditfileVoorstel& v) {
    QStringList regels;
    regels << QStringLiteral("Auditfile \"%1\": administratie \"%2\" (%3), boekjaar %4; werkgever %5 (%6).")
                  .arg(QFileInfo(v.Bestand).fileName(), v.Kop.Administratie, v.Kop.Bedrijfsnaam, v.Kop.Boekjaar,
                       v.WerkgeverNaam, v.Loonheffingennummer);
    qint64 totaal = 0;
    for (const TAuditfileKostenregel& r : v.Regels) totaal += r.Centen;
    QString kosten =
        QStringLiteral("%1, totaal %2").arg(AantalKostenregels(qsizetype(v.Regels.size())), Bedrag(totaal));
    // Vervangen was counted by TelVervangen before Werk deleted those rows.
    if (v.Vervangen > 0)
        kosten += QStringLiteral("; %1 van een eerdere import van deze administratie vervangen")
                      .arg(AantalKostenregels(v.Vervangen));
    regels << kosten + u'.';
    for (const TAuditfileKostenregel& r : v.Regels)
        regels << QStringLiteral("  %1 | %2 | %3 | %4")
                      .arg(PeriodeTekst(v.AangifteTijdvak, r.Periode), r.Categorie, r.KostenType, Bedrag(r.Centen));
    if (!v.Weggelaten.empty()) regels << QStringLiteral("Weggelaten boekingen:");
    for (const TAuditfileWeglating& w : v.Weggelaten) {
        const QString omschrijving = w.Omschrijving.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(w.Omschrijving);
        regels << QStringLiteral("  rekening %1%2: %3, %4 %5, %6")
                      .arg(w.Rekening, omschrijving, AuditfileRedenTekst(w.Reden))
                      .arg(w.Aantal)
                      .arg(w.Aantal == 1 ? QStringLiteral("boeking") : QStringLiteral("boekingen"), Bedrag(w.Centen));
    }
    if (!v.Opmerking.isEmpty()) regels << v.Opmerking;
    return regels.join(u'\n');
}

// A werkgeverId of -1 lets LeesWerkgever derive the employer from the auditfile's VAT number.
TAuditfileImport::TAuditfileImport(TOrvADOConnection& zemlo, QString bestand, qint64 werkgeverId)
    : TUitwisseling(QStringLiteral("TAuditfileImport.Werk: "), QStringLiteral("Auditfile importeren")), FZemlo(zemlo),
      FGekozen(werkgeverId) {
    FVoorstel.Bestand = std::move(bestand);
}

// Returns a message when the file cannot be used, or nullopt once FVoorstel holds the entries, the
// omissions and the replacement count.
std::optional<QString> TAuditfileImport::Controleer() {
    return WithPrefix(Prefix("Controleer"), [&]() -> std::optional<QString> {
        const TWaitCursor wait;
        QHash<QString, std::vector<int>> categorieRekeningen;
        const std::vector<TCategorie> categorieen = LeesCategorieen(FZemlo, categorieRekeningen);
        // Per category the cents and bookings of each day of the year (index 0 unused).
        std::vector<std::array<qint64, 367>> dagCenten(categorieen.size());
        // Each array has 367 slots so that dayOfYear 1 to 366, a leap year included, can index it
        // directly.
        std::vector<std::array<int, 367>> dagAantal(categorieen.size());
        for (auto& d : dagCenten) d.fill(0);
        for (auto& d : dagAantal) d.fill(0);
        QHash<QString, int> perRekening;  // by accID as written, into tellingen
        std::vector<TRekeningTelling> tellingen;
        TAuditfileLezer lezer(FVoorstel.Bestand);
        try {
            TProgress progress(QStringLiteral("Auditfile lezen"));
            lezer.Lees(
                [&](const TAuditfileBoeking& b) {
                    // perRekening is keyed on the account as written, so each distinct spelling
                    // gets its own count. Its categories are still looked up through Sleutel.
                    auto gevonden = perRekening.constFind(b.Rekening);
                    if (gevonden == perRekening.constEnd()) {
                        // b.Rekening refers to the reader's shared text, so it is copied here into
                        // the key and the trimmed name.
                        TRekeningTelling t{b.Rekening.trimmed(), categorieRekeningen.value(Sleutel(b.Rekening)), {}};
                        gevonden = perRekening.insert(b.Rekening, int(tellingen.size()));
                        tellingen.push_back(std::move(t));
                    }
                    TRekeningTelling& t = tellingen[size_t(*gevonden)];
                    // A booking counts only when its account belongs to exactly one category, and
                    // that category has an allowed cost type.
                    const bool eenCategorie =
                        t.Categorieen.size() == 1 && categorieen[size_t(t.Categorieen.front())].KostenTypeId != 0;
                    const bool inJaar = b.Datum.year() == Belastingjaar::Jaar();
                    if (eenCategorie && inJaar) {
                        const size_t c = size_t(t.Categorieen.front());
                        dagCenten[c][size_t(b.Datum.dayOfYear())] += b.Centen;
                        ++dagAantal[c][size_t(b.Datum.dayOfYear())];
                        return;
                    }
                    // Weg[0] receives every booking whose account lacks exactly one usable
                    // category, whatever its date. Weg[1] receives a usable account's bookings
                    // dated outside the tax year.
                    TAuditfileWeglating& weg = t.Weg[eenCategorie ? 1 : 0];
                    ++weg.Aantal;
                    weg.Centen += b.Centen;
                },
                progress);
        } catch (const EAuditfileOnleesbaar& e) {
            // An unreadable file ends the check here, before Kop or the employer is set.
            return e.Message();
        }
        FVoorstel.Kop = lezer.Kop();
        // An auditfile without companyIdent or fiscalYear is one administration of its own: the empty text.
        for (QString* sleutel : {&FVoorstel.Kop.Administratie, &FVoorstel.Kop.Boekjaar})
            if (sleutel->isNull()) *sleutel = QStringLiteral("");
        // LeesWerkgever sets AangifteTijdvak, which the period table below needs.
        if (const std::optional<QString> waarom = LeesWerkgever()) return waarom;

        // The period of every day of the year from the period dates; a day after the last period's end
        // belongs to the last period.
        const int soort = PeriodeSoort(FVoorstel.AangifteTijdvak);
        const QDate nieuwjaar(Belastingjaar::Jaar(), 1, 1);
        std::array<int, 367> periodeVanDag;
        periodeVanDag.fill(1);
        // Each period overwrites the days from its begin to the end of the year. A day therefore
        // ends up with the last period that began on or before it, and days before the first begin
        // keep 1. If period 2 begins on day 32, days 32 to 365 get 2, until period 3 overwrites
        // its own tail.
        for (int p = 1; p <= AantalPerioden(soort); ++p) {
            // The first period may begin in the December before: from New Year's Day then.
            const QDate begin = HerleidDagInTijdvak(soort, p, false, StartWeek1VanHetJaar());
            const int eerste = begin < nieuwjaar ? 1 : begin.dayOfYear();
            for (int dag = eerste; dag <= nieuwjaar.daysInYear(); ++dag) periodeVanDag[size_t(dag)] = p;
        }
        for (size_t c = 0; c < categorieen.size(); ++c) {
            // QMap keeps the periods of one category in ascending order.
            QMap<int, TAuditfileKostenregel> perPeriode;
            for (int dag = 1; dag <= nieuwjaar.daysInYear(); ++dag) {
                if (dagAantal[c][size_t(dag)] == 0) continue;
                TAuditfileKostenregel& r = perPeriode[periodeVanDag[size_t(dag)]];
                r.Aantal += dagAantal[c][size_t(dag)];
                r.Centen += dagCenten[c][size_t(dag)];
            }
            const TCategorie& cat = categorieen[c];
            for (auto r = perPeriode.begin(); r != perPeriode.end(); ++r)
                FVoorstel.Regels.push_back(
                    {r.key(), cat.Id, cat.Omschrijving, cat.KostenTypeId, cat.KostenType, r->Aantal, r->Centen});
        }
        // The stable sort groups the entries by period and keeps the categories' Omschrijving
        // order within each period.
        std::stable_sort(FVoorstel.Regels.begin(), FVoorstel.Regels.end(),
                         [](const auto& a, const auto& b) { return a.Periode < b.Periode; });
        // An entry the amount field cannot show could neither be read back nor corrected by the clerk.
        for (const TAuditfileKostenregel& r : FVoorstel.Regels)
            if (!PastInNumeriekeEdit(double(r.Centen) / 100.0))
                return QStringLiteral("Het bestand \"%1\" kan niet worden geïmporteerd: de kosten van \"%2\" in %3 "
                                      "komen op %4, meer dan een bedrag kan zijn.")
                    .arg(FVoorstel.Bestand, r.Categorie, PeriodeTekst(FVoorstel.AangifteTijdvak, r.Periode),
                         Bedrag(r.Centen));

        // An account's Weg[0] reason depends on its category count: none, several, or exactly one
        // without a cost type. When it has exactly one usable category, Weg[0] stays empty and is
        // skipped.
        for (TRekeningTelling& t : tellingen) {
            QStringList namen;
            for (const int c : t.Categorieen) namen << categorieen[size_t(c)].Omschrijving;
            const TAuditfileReden reden = t.Categorieen.empty()      ? TAuditfileReden::GeenCategorie
                                          : t.Categorieen.size() > 1 ? TAuditfileReden::MeerdereCategorieen
                                                                     : TAuditfileReden::GeenKostentype;
            // With several categories the description lists their names. Otherwise it is the
            // general ledger's accDesc for the trimmed account, matched with case.
            const QString beschrijving =
                t.Categorieen.size() > 1 ? namen.join(QStringLiteral(", ")) : lezer.Rekeningen().value(t.Rekening);
            t.Weg[0].Reden = reden;
            t.Weg[1].Reden = TAuditfileReden::BuitenJaar;
            for (TAuditfileWeglating& w : t.Weg) {
                if (w.Aantal == 0) continue;
                w.Rekening = t.Rekening;
                // An out-of-year omission names its single category instead of the account's
                // description.
                w.Omschrijving = w.Reden == TAuditfileReden::BuitenJaar ? namen.value(0) : beschrijving;
                FVoorstel.Weggelaten.push_back(w);
            }
        }
        // Omissions are listed by the enum order of their reasons, and by account within one
        // reason.
        std::sort(FVoorstel.Weggelaten.begin(), FVoorstel.Weggelaten.end(), [](const auto& a, const auto& b) {
            return std::tie(a.Reden, a.Rekening) < std::tie(b.Reden, b.Rekening);
        });
        // Needs WerkgeverId and Kop, both set above.
        TelVervangen();
        return std::nullopt;
    });
}

// Uses the employer chosen in the constructor, or otherwise the one the VAT number points to. It
// then reads the name, number and declaration period the summary and the periods need.
std::optional<QString> TAuditfileImport::LeesWerkgever() {
    qint64 id = FGekozen;
    if (id == -1) {
        const TWerkgeverVoorstel voorstel = StelWerkgeverVoor(FZemlo, FVoorstel.Kop.FiscaalNummer);
        if (voorstel.WerkgeverId == -1)
            return QStringLiteral("De werkgever kan niet worden bepaald: ") + voorstel.Waarom;
        id = voorstel.WerkgeverId;
    }
    TSqliteStatement select(FZemlo.Handle(), QStringLiteral("SELECT Naam, Loonheffingennummer, AangifteTijdvak FROM "
                                                            "Werkgevers WHERE WerkgeverId = :WerkgeverId"));
    select.Bind(QStringLiteral("WerkgeverId"), id);
    if (!select.Step())
        return QStringLiteral("De werkgever kan niet worden bepaald: de gekozen werkgever bestaat niet.");
    FVoorstel.WerkgeverId = id;
    FVoorstel.WerkgeverNaam = select.ColumnValue(0).toString();
    FVoorstel.Loonheffingennummer = select.ColumnValue(1).toString();
    FVoorstel.AangifteTijdvak = int(select.ColumnValue(2).toLongLong());
    // A chosen employer whose number the auditfile's VAT number does not begin is worth a second look.
    const TWerkgeverVoorstel voorstel = StelWerkgeverVoor(FZemlo, FVoorstel.Kop.FiscaalNummer);
    // Remarks only on an explicitly chosen employer when the VAT number points uniquely to a
    // different one.
    if (FGekozen != -1 && voorstel.WerkgeverId != -1 && voorstel.WerkgeverId != id)
        FVoorstel.Opmerking = QStringLiteral("Let op: het fiscaal nummer %1 van de auditfile hoort bij een andere "
                                             "werkgever.")
                                  .arg(FVoorstel.Kop.FiscaalNummer);
    return std::nullopt;
}

// A database without AuditfileKosten has no earlier import, so Vervangen keeps its initial value.
void TAuditfileImport::TelVervangen() {
    TSqliteStatement tabel(FZemlo.Handle(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                                           "AND name = 'AuditfileKosten' COLLATE NOCASE"));
    if (!tabel.Step() || tabel.ColumnValue(0).toLongLong() == 0) return;
    TSqliteStatement select(FZemlo.Handle(), QStringLiteral("SELECT COUNT(*) FROM Kosten WHERE KostenId IN (SELECT "
                                                            "KostenId ") +
                                                 kHerkomst + u')');
    select.Bind(QStringLiteral("WerkgeverId"), FVoorstel.WerkgeverId);
    select.Bind(QStringLiteral("Administratie"), FVoorstel.Kop.Administratie);
    select.Bind(QStringLiteral("Boekjaar"), FVoorstel.Kop.Boekjaar);
    if (select.Step()) FVoorstel.Vervangen = int(select.ColumnValue(0).toLongLong());
}

QString TAuditfileImport::Werk(TProgress& progress) {
    // Creates the origin table and index when an older database lacks them, before any statement
    // uses them.
    FZemlo.Execute(kHerkomstTabel);
    FZemlo.Execute(kHerkomstIndex);
    const auto bind = [&](TSqliteStatement& s) {
        s.Bind(QStringLiteral("WerkgeverId"), FVoorstel.WerkgeverId);
        s.Bind(QStringLiteral("Administratie"), FVoorstel.Kop.Administratie);
        s.Bind(QStringLiteral("Boekjaar"), FVoorstel.Kop.Boekjaar);
    };
    // The Kosten rows must be deleted first, because they are found through their origin rows,
    // which are deleted next.
    TSqliteStatement oudeKosten(
        FZemlo.Handle(), QStringLiteral("DELETE FROM Kosten WHERE KostenId IN (SELECT KostenId ") + kHerkomst + u')');
    bind(oudeKosten);
    ExecutePrepared(oudeKosten);
    TSqliteStatement oudeHerkomst(FZemlo.Handle(), QStringLiteral("DELETE ") + kHerkomst);
    bind(oudeHerkomst);
    ExecutePrepared(oudeHerkomst);

    const QDateTime nu = Clock::Now();
    TSqliteStatement kosten(FZemlo.Handle(),
                            QStringLiteral("INSERT INTO Kosten (WerkgeverId, KostenCategorieId, Periode, Proforma, "
                                           "Bedrag, KostenTypeId, AanmaakDatum, WijzigDatum) VALUES (:WerkgeverId, "
                                           ":KostenCatId, :Periode, False, :Bedrag, :KostenTypeId, :Nu, :Nu)"));
    TSqliteStatement herkomst(FZemlo.Handle(),
                              QStringLiteral("INSERT INTO AuditfileKosten (KostenId, WerkgeverId, Administratie, "
                                             "Boekjaar, Bestand, ImportDatum) VALUES (:KostenId, :WerkgeverId, "
                                             ":Administratie, :Boekjaar, :Bestand, :Nu)"));
    kosten.Bind(QStringLiteral("WerkgeverId"), FVoorstel.WerkgeverId);
    // Every row of this import shares one timestamp for creation, change and import.
    kosten.Bind(QStringLiteral("Nu"), nu);
    bind(herkomst);
    herkomst.Bind(QStringLiteral("Bestand"), QFileInfo(FVoorstel.Bestand).fileName());
    herkomst.Bind(QStringLiteral("Nu"), nu);
    progress.SetStep(QStringLiteral("Kosten opslaan"));
    progress.SetTotal(int(FVoorstel.Regels.size()));
    int gedaan = 0;
    for (const TAuditfileKostenregel& r : FVoorstel.Regels) {
        kosten.Bind(QStringLiteral("KostenCatId"), r.KostencategorieId);
        kosten.Bind(QStringLiteral("Periode"), r.Periode);
        kosten.Bind(QStringLiteral("Bedrag"), double(r.Centen) / 100.0);
        kosten.Bind(QStringLiteral("KostenTypeId"), r.KostenTypeId);
        ExecutePrepared(kosten);
        // Read directly after the Kosten insert and before the origin insert, so it holds the new
        // cost entry's id.
        herkomst.Bind(QStringLiteral("KostenId"), FZemlo.LastInsertId());
        ExecutePrepared(herkomst);
        // Progress counts stored entries, against the total set from Regels.
        progress.Advance(++gedaan);
    }
    return AuditfileResultaat(FVoorstel);
}
