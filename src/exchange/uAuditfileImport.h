#pragma once
// Cost entries from a client's XML Auditfile Financieel. The bookings on the ledger account of a cost
// category become one definitive cost entry per category and period of the employer; an earlier auditfile
// of the same administration (companyIdent and fiscalYear) for the employer is replaced, entries typed by
// hand are never touched. Which entries came from which administration is kept in AuditfileKosten.

#include "exchange/uAuditfile.h"
#include "exchange/uUitwisseling.h"

#include <QString>

#include <optional>
#include <vector>

class TOrvADOConnection;

// Why bookings were left out.
enum class TAuditfileReden {
    GeenCategorie,        // no cost category carries the account
    MeerdereCategorieen,  // two or more categories carry it
    GeenKostentype,       // the category's reimbursement type allows no cost type
    BuitenJaar,           // dated outside the tax year
};

// The bookings left out for one reason on one account.
struct TAuditfileWeglating {
    TAuditfileReden Reden;
    QString Rekening;      // accID as written
    QString Omschrijving;  // the account's description; for a shared account the categories that carry it
    int Aantal = 0;
    qint64 Centen = 0;
};

// One cost entry to store.
struct TAuditfileKostenregel {
    int Periode = 0;
    qint64 KostencategorieId = 0;
    QString Categorie;
    int KostenTypeId = 0;
    QString KostenType;
    int Aantal = 0;  // the bookings it sums
    qint64 Centen = 0;
};

// What the import will do: the file's administration, the employer, the entries and what is left out.
struct TAuditfileVoorstel {
    QString Bestand;
    TAuditfileKop Kop;
    qint64 WerkgeverId = -1;
    QString WerkgeverNaam;
    QString Loonheffingennummer;
    int AangifteTijdvak = 1;
    std::vector<TAuditfileKostenregel> Regels;    // by period, then category
    std::vector<TAuditfileWeglating> Weggelaten;  // by reason, then account
    int Vervangen = 0;                            // entries of an earlier import that are replaced
    QString Opmerking;                            // a warning for the user, empty when none
};

// The employer whose wage tax number begins with the 9 digits of the VAT number ("NL" 9 digits "B" 2
// digits; blanks and points ignored) when exactly one does; else why not, in the user's words.
struct TWerkgeverVoorstel {
    qint64 WerkgeverId = -1;
    QString Waarom;
};
TWerkgeverVoorstel StelWerkgeverVoor(TOrvADOConnection& zemlo, const QString& fiscaalNummer);

// Why bookings were left out, in the user's words: "geen kostencategorie", ...
QString AuditfileRedenTekst(TAuditfileReden reden);

// "1 kostenregel", "2 kostenregels".
QString AantalKostenregels(qsizetype aantal);

// The preview and, after the result of the run, the result as text (the entries and what is left out).
QString AuditfileResultaat(const TAuditfileVoorstel& voorstel);

// The import as an exchange run. Its check reads the file and makes the preview: a file that cannot be
// read, or an employer that cannot be determined, stops the run there with the reason.
class TAuditfileImport : public TUitwisseling {
public:
    // werkgeverId: the employer chosen by the user, -1 to take the one the auditfile's VAT number proposes.
    TAuditfileImport(TOrvADOConnection& zemlo, QString bestand, qint64 werkgeverId);

    // Known once the check is done, so from the confirmation on.
    const TAuditfileVoorstel& Voorstel() const { return FVoorstel; }

private:
    std::optional<QString> Controleer() override;
    TOrvADOConnection& Doel() override { return FZemlo; }
    QString Werk(TProgress& progress) override;

    std::optional<QString> LeesWerkgever();
    void TelVervangen();

    TOrvADOConnection& FZemlo;
    qint64 FGekozen;
    TAuditfileVoorstel FVoorstel;
};
