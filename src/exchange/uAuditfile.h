#pragma once
// Reading an XML Auditfile Financieel (versions 3.1 and 3.2, told apart by namespace) as a stream with
// libxml2's SAX push parser: the header and company data, the ledger accounts' descriptions and every
// transaction line with its account, date and signed amount. The document is never held; a transaction's
// lines are kept until its end, as its date may follow them. Unknown and missing optional elements are passed
// over.

#include "support/OrvErrors.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>

class TProgress;

// A file that cannot be read as an auditfile; the message is Dutch and names the file.
class EAuditfileOnleesbaar : public EOrvError {
    using EOrvError::EOrvError;
};

struct TAuditfileKop {
    QString Versie;         // "3.1" or "3.2"
    QString Boekjaar;       // fiscalYear
    QString Administratie;  // companyIdent (may be empty)
    QString Bedrijfsnaam;   // companyName
    QString FiscaalNummer;  // taxRegIdent
    QString Software;       // softwareDesc
};

// One transaction line: debit positive, credit negative, in cents as booked.
struct TAuditfileBoeking {
    const QString& Rekening;  // accID as written
    QDate Datum;              // effDate, else the transaction's trDt
    qint64 Centen;
};

class TAuditfileLezer {
public:
    explicit TAuditfileLezer(QString bestand);

    // Reads the whole file and hands every transaction line to boeking. Raises EAuditfileOnleesbaar for a
    // file that cannot be read (missing, not XML, truncated, no auditfile, an amount or date that is no
    // amount or date); progress follows the bytes read.
    void Lees(const std::function<void(const TAuditfileBoeking&)>& boeking, TProgress& progress);

    const TAuditfileKop& Kop() const { return FKop; }
    // accDesc by accID as written, of the general ledger.
    const QHash<QString, QString>& Rekeningen() const { return FRekeningen; }

private:
    QString FBestand;
    TAuditfileKop FKop;
    QHash<QString, QString> FRekeningen;
};

// "12.50" as 1250; a third decimal rounds half away from zero. False for anything but an optionally signed
// decimal number with a point.
bool AuditfileCenten(QStringView tekst, qint64& centen);
