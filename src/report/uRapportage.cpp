/*
 * Turns the employers overview query into the report. It makes one row per employer outside a
 * concern, one row per concern, and, for each concern, advice on whether the concern arrangement
 * or separate returns give the lower final levy. TOverzichtLezer looks up the field indexes once
 * and reads each row into a TOverzichtRegel. BerekenRapportage groups these rows by concern, picks
 * the member whose row carries the concern totals, and builds the report rows with Regel.
 * MaakRapportage runs the query on its own and feeds it in. RegelKolommen and AdviesKolommen
 * define the columns that the CSV writers here and the PDF share.
 */
#include "report/uRapportage.h"

#include "binding/OrvQuery.h"
#include "core/dMain.h"
#include "core/uBelastingjaar.h"
#include "core/uConst.h"
#include "core/uFilter.h"
#include "platform/Progress.h"
#include "support/OrvErrors.h"

#include <QMap>
#include <QTextStream>

#include <cmath>

namespace {
// One row of the overview, read once by field name.
struct TOverzichtRegel {
    qint64 WerkgeverId = 0;
    // Null when the employer is in no concern.
    QVariant ConcernId;
    QString Loonheffingennummer;
    QString Naam;
    QString Concern;
    int Aangiftetijdvak = 0;
    double TotLoonsom = 0;
    double TotKosten = 0;
    double TotVrijeRuimte = 0;
    double TotRestVrijeRuimte = 0;
    double TotConcernLoonsom = 0;
    double TotConcernVrijeRuimte = 0;
    double TotConcernKosten = 0;
    double TotConcernRestVrijeRuimte = 0;
    double MaxConcernLoonsom = 0;
};

// The overview's amounts, by field name, and where a row keeps them.
const std::pair<const char*, double TOverzichtRegel::*> kBedragen[] = {
    {"TotLoonsom", &TOverzichtRegel::TotLoonsom},
    {"TotKosten", &TOverzichtRegel::TotKosten},
    {"TotVrijeRuimte", &TOverzichtRegel::TotVrijeRuimte},
    {"TotRestVrijeRuimte", &TOverzichtRegel::TotRestVrijeRuimte},
    {"TotConcernLoonsom", &TOverzichtRegel::TotConcernLoonsom},
    {"TotConcernVrijeRuimte", &TOverzichtRegel::TotConcernVrijeRuimte},
    {"TotConcernKosten", &TOverzichtRegel::TotConcernKosten},
    {"TotConcernRestVrijeRuimte", &TOverzichtRegel::TotConcernRestVrijeRuimte},
    {"MaxConcernLoonsom", &TOverzichtRegel::MaxConcernLoonsom}};

// Resolves each field's index by name once, in the constructor, so reading a row needs no name
// lookups. FData is a reference, so the dataset must outlive the reader.
class TOverzichtLezer {
public:
    explicit TOverzichtLezer(const TDataSet& overview)
        : FData(overview), FWerkgeverId(Veld("WerkgeverId")), FConcernId(Veld("ConcernId")),
          FLoonheffingennummer(Veld("Loonheffingennummer")), FNaam(Veld("Naam")),
          FAangiftetijdvak(Veld("Aangiftetijdvak")), FConcern(Veld("Concern")) {
        // Pairs each amount's field index with the member it goes to, so Regel fills all nine
        // amounts in one loop.
        for (const auto& [naam, bedrag] : kBedragen) FBedragen.append({Veld(naam), bedrag});
    }
    TOverzichtRegel Regel(int row) const {
        const auto value = [&](int field) { return FData.Value(row, field); };
        TOverzichtRegel r;
        r.WerkgeverId = value(FWerkgeverId).toLongLong();
        // A null concern id stays null, so BerekenRapportage can tell single employers from
        // concern members. Any other value is normalised to a qint64.
        r.ConcernId = value(FConcernId).isNull() ? QVariant() : QVariant(value(FConcernId).toLongLong());
        r.Loonheffingennummer = value(FLoonheffingennummer).toString();
        r.Naam = value(FNaam).toString();
        r.Aangiftetijdvak = value(FAangiftetijdvak).toInt();
        r.Concern = value(FConcern).toString();
        for (const auto& [field, bedrag] : FBedragen) r.*bedrag = value(field).toDouble();
        return r;
    }

private:
    int Veld(const char* naam) const { return FData.FieldIndexOrRaise(QLatin1String(naam)); }

    const TDataSet& FData;
    const int FWerkgeverId;
    const int FConcernId;
    const int FLoonheffingennummer;
    const int FNaam;
    const int FAangiftetijdvak;
    const int FConcern;
    QList<std::pair<int, double TOverzichtRegel::*>> FBedragen;
};

// Returns the share of the free space used, as a percentage: 24000 of costs on 30000 of free space
// gives 80. Without positive free space there is no share, and the null value leaves the cell
// empty.
QVariant Benut(double vrijeRuimte, double kosten) {
    if (vrijeRuimte <= 0) return QVariant();
    return kosten / vrijeRuimte * 100.0;
}

// A row from the overview's figures: those of the employer, or the concern's joint ones.
TRapportRegel Regel(const TOverzichtRegel& bron, double loonsom, double vrijeRuimte, double kosten, double restant) {
    // The identity fields always come from bron. For a concern, bron is its carrier, so the
    // concern's row carries the carrier's id and name.
    TRapportRegel r;
    r.WerkgeverId = bron.WerkgeverId;
    r.ConcernId = bron.ConcernId;
    r.Loonheffingennummer = bron.Loonheffingennummer;
    r.Naam = bron.Naam;
    r.Concern = bron.Concern;
    r.Loonsom = loonsom;
    r.VrijeRuimte = vrijeRuimte;
    r.Kosten = kosten;
    r.Benut = Benut(vrijeRuimte, kosten);
    r.Restant = restant;
    r.Overschrijding = Overschrijding(vrijeRuimte, kosten);
    r.Eindheffing = Eindheffing(vrijeRuimte, kosten);
    // The return period is filled in only when a levy is due.
    if (r.Eindheffing > 0) r.Aangifte = AangifteTijdvak(bron.Aangiftetijdvak);
    return r;
}

// The member that carries the concern's remaining free space in the overview: the one whose wage sum is the
// concern's largest; of several, the first by key.
const TOverzichtRegel& Drager(const QList<TOverzichtRegel>& leden) {
    // In the first pass, among the members whose own wage sum equals the concern's largest, the
    // lowest WerkgeverId wins, whatever the list order. The comparison is exact, so both fields
    // must hold the same value as read.
    const TOverzichtRegel* drager = nullptr;
    for (const TOverzichtRegel& lid : leden)
        if (lid.TotLoonsom == lid.MaxConcernLoonsom && (!drager || lid.WerkgeverId < drager->WerkgeverId))
            drager = &lid;
    if (drager) return *drager;
    // Only when members' sums are all below zero while one has none; the largest sum then carries.
    drager = &leden.first();
    // leden is never empty here, because every group is created by appending a row. Strict > keeps
    // the earliest of equal sums in list order.
    for (const TOverzichtRegel& lid : leden)
        if (lid.TotLoonsom > drager->TotLoonsom) drager = &lid;
    return *drager;
}

}

// Costs of 1250.50 on 1000.00 of free space give 25050 cents, so 250.50. Costs at or below the
// free space give 0.
double Overschrijding(double vrijeRuimte, double kosten) {
    // In cents: costs equal to the free space do not exceed it by the free space's rounding error.
    const double centen = std::round((kosten - vrijeRuimte) * 100.0);
    return centen > 0 ? centen / 100.0 : 0.0;
}

double Eindheffing(double vrijeRuimte, double kosten) {
    // The excess is multiplied by the year's rate and rounded to cents. If the rate were 0.5, an
    // excess of 250.50 would give 125.25.
    return std::round(Overschrijding(vrijeRuimte, kosten) * Belastingjaar::Regels().EindheffingTarief * 100.0) / 100.0;
}

QString AangifteTijdvak(int aangiftetijdvak) {
    // Declared in the return over the second period of the next year.
    const QString volgendJaar = QString::number(Belastingjaar::Jaar() + 1);
    // Any period other than four weeks gets the February text.
    return aangiftetijdvak == kAangifteTijdvakVierWeken ? QStringLiteral("2e vier weken ") + volgendJaar
                                                        : QStringLiteral("februari ") + volgendJaar;
}

QString AdviesTekst(double verschil) {
    // Compared in whole cents, so 0.004 counts as no difference. A positive difference means the
    // concern levy exceeds the members' levies together, so separate returns are advised.
    const qint64 centen = std::llround(verschil * 100.0);
    if (centen > 0) return QStringLiteral("Apart aangeven voordeliger");
    if (centen < 0) return QStringLiteral("Concernregeling voordeliger");
    return QStringLiteral("Geen verschil");
}

TRapportage BerekenRapportage(const TDataSet& overview, bool exclusiefProforma) {
    TRapportage rapport;
    WithPrefix(QStringLiteral("BerekenRapportage: "), [&] {
        rapport.ExclusiefProforma = exclusiefProforma;
        const TOverzichtLezer lezer(overview);
        // QMap keeps its keys sorted, so report rows come out by employer id and the advice by
        // concern id.
        QMap<qint64, QList<TOverzichtRegel>> concerns;
        QMap<qint64, TRapportRegel> regels;
        for (int row = 0; row < overview.RecordCount(); ++row) {
            const TOverzichtRegel r = lezer.Regel(row);
            // An employer outside any concern gets its row straight from its own totals.
            if (r.ConcernId.isNull())
                regels.insert(r.WerkgeverId,
                              Regel(r, r.TotLoonsom, r.TotVrijeRuimte, r.TotKosten, r.TotRestVrijeRuimte));
            else
                concerns[r.ConcernId.toLongLong()].append(r);
        }
        for (auto c = concerns.cbegin(); c != concerns.cend(); ++c) {
            const TOverzichtRegel& drager = Drager(c.value());
            // The concern's row uses the carrier's concern-wide totals, not the carrier's own
            // figures.
            TRapportRegel regel = Regel(drager, drager.TotConcernLoonsom, drager.TotConcernVrijeRuimte,
                                        drager.TotConcernKosten, drager.TotConcernRestVrijeRuimte);
            TConcernAdvies advies;
            advies.ConcernId = c.key();
            advies.Concern = drager.Concern;
            advies.Werkgevers = int(c.value().size());
            advies.HeffingConcern = regel.Eindheffing;
            for (const TOverzichtRegel& lid : c.value())
                advies.HeffingApart += Eindheffing(lid.TotVrijeRuimte, lid.TotKosten);
            // A concern levy of 120.00 against 150.00 apart gives -30.00, which advises the
            // concern arrangement.
            advies.Verschil = advies.HeffingConcern - advies.HeffingApart;
            advies.Advies = AdviesTekst(advies.Verschil);
            rapport.Advies.append(advies);
            // The concern's row is keyed by the carrier's id. Members were never inserted on their
            // own, so no employer appears twice.
            regels.insert(regel.WerkgeverId, regel);
        }
        // values() returns the rows in ascending key order.
        rapport.Regels = regels.values();
    });
    return rapport;
}

TRapportage MaakRapportage(TOrvADOConnection& connection, bool exclusiefProforma) {
    TRapportage rapport;
    WithPrefix(QStringLiteral("MaakRapportage: "), [&] {
        TProgress progress(QStringLiteral("Rapportage maken"));
        progress.SetStep(QStringLiteral("Vrije ruimte berekenen"));
        TFilter filter;
        // Only the exclusion is set; otherwise the filter keeps its defaults.
        if (exclusiefProforma) filter.SetExclusiefProforma(true);
        // A query of its own, so the main window's overview query keeps its filter and rows.
        TOrvQuery overzicht(nullptr, &connection);
        SetWerkgeversSQL(overzicht, filter);
        overzicht.Open();
        progress.SetStep(QStringLiteral("Eindheffing berekenen"));
        // The query's rows are fully read into the report here, before the query goes out of
        // scope.
        rapport = BerekenRapportage(overzicht, exclusiefProforma);
    });
    return rapport;
}

const QList<TRijKolom<TRapportRegel>>& RegelKolommen() {
    using R = const TRapportRegel&;
    // Built once, on the first call, and shared; the order here is the column order. Benut is an
    // amount column, so the PDF prints the percentage with two decimals, and its null value passes
    // through unchanged and shows as empty.
    static const QList<TRijKolom<TRapportRegel>> kolommen = {
        {{QStringLiteral("WerkgeverId"), QString(), TKolomSoort::Geheel, 0, TKolomPlaats::AlleenCsv},
         [](R r) -> QVariant { return r.WerkgeverId; }},
        {{QStringLiteral("ConcernId"), QString(), TKolomSoort::Geheel, 0, TKolomPlaats::AlleenCsv},
         [](R r) { return r.ConcernId; }},
        {{QStringLiteral("Loonheffingennummer"), QStringLiteral("Loonheffingennummer"), TKolomSoort::Tekst, 120},
         [](R r) -> QVariant { return r.Loonheffingennummer; }},
        {{QStringLiteral("Naam"), QStringLiteral("Werkgever"), TKolomSoort::Tekst, 200},
         [](R r) -> QVariant { return r.Naam; }},
        {{QStringLiteral("Concern"), QStringLiteral("Concern"), TKolomSoort::Tekst, 150},
         [](R r) -> QVariant { return r.Concern; }},
        {{QStringLiteral("Loonsom"), QStringLiteral("Loonsom"), TKolomSoort::Bedrag, 105},
         [](R r) -> QVariant { return r.Loonsom; }},
        {{QStringLiteral("VrijeRuimte"), QStringLiteral("Vrije ruimte"), TKolomSoort::Bedrag, 95},
         [](R r) -> QVariant { return r.VrijeRuimte; }},
        {{QStringLiteral("Kosten"), QStringLiteral("Kosten"), TKolomSoort::Bedrag, 95},
         [](R r) -> QVariant { return r.Kosten; }},
        {{QStringLiteral("Benut"), QStringLiteral("Benut %"), TKolomSoort::Bedrag, 60}, [](R r) { return r.Benut; }},
        {{QStringLiteral("Restant"), QStringLiteral("Restant vrije ruimte"), TKolomSoort::Bedrag, 110},
         [](R r) -> QVariant { return r.Restant; }},
        {{QStringLiteral("Overschrijding"), QStringLiteral("Overschrijding"), TKolomSoort::Bedrag, 100},
         [](R r) -> QVariant { return r.Overschrijding; }},
        {{QStringLiteral("Eindheffing"), QStringLiteral("Eindheffing"), TKolomSoort::Bedrag, 95},
         [](R r) -> QVariant { return r.Eindheffing; }},
        {{QStringLiteral("Aangifte"), QStringLiteral("Aangifte"), TKolomSoort::Tekst, 120},
         [](R r) -> QVariant { return r.Aangifte; }}};
    return kolommen;
}

const QList<TRijKolom<TConcernAdvies>>& AdviesKolommen() {
    using A = const TConcernAdvies&;
    // Built once, on the first call, and shared. The concern name comes from the carrier's row,
    // and the three amounts from the matching TConcernAdvies fields.
    static const QList<TRijKolom<TConcernAdvies>> kolommen = {
        {{QStringLiteral("ConcernId"), QString(), TKolomSoort::Geheel, 0, TKolomPlaats::AlleenCsv},
         [](A a) -> QVariant { return a.ConcernId; }},
        {{QStringLiteral("Concern"), QStringLiteral("Concern"), TKolomSoort::Tekst, 260},
         [](A a) -> QVariant { return a.Concern; }},
        {{QStringLiteral("Werkgevers"), QStringLiteral("Werkgevers"), TKolomSoort::Geheel, 80, TKolomPlaats::NietInCsv},
         [](A a) -> QVariant { return a.Werkgevers; }},
        {{QStringLiteral("HeffingConcern"), QStringLiteral("Heffing als concern"), TKolomSoort::Bedrag, 140},
         [](A a) -> QVariant { return a.HeffingConcern; }},
        {{QStringLiteral("HeffingApart"), QStringLiteral("Heffing apart"), TKolomSoort::Bedrag, 140},
         [](A a) -> QVariant { return a.HeffingApart; }},
        {{QStringLiteral("Verschil"), QStringLiteral("Verschil"), TKolomSoort::Bedrag, 120},
         [](A a) -> QVariant { return a.Verschil; }},
        {{QStringLiteral("Advies"), QStringLiteral("Advies"), TKolomSoort::Tekst, 220, TKolomPlaats::NietInCsv},
         [](A a) -> QVariant { return a.Advies; }}};
    return kolommen;
}

void WriteRapportCsv(const TRapportage& rapport, QTextStream& out) {
    // The sheet uses the same columns as the PDF's first section.
    SchrijfCsv(TRapportBlad(RegelKolommen(), rapport.Regels), out);
}

void WriteAdviesCsv(const TRapportage& rapport, QTextStream& out) {
    // The sheet uses the same columns as the PDF's advice section.
    SchrijfCsv(TRapportBlad(AdviesKolommen(), rapport.Advies), out);
}
