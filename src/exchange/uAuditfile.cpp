#include "exchange/uAuditfile.h"

#include "platform/Progress.h"

#include <QFile>
#include <QXmlStreamReader>

#include <vector>

namespace {
const QString kNamespace31 = QStringLiteral("http://www.auditfiles.nl/XAF/3.1");
const QString kNamespace32 = QStringLiteral("http://www.auditfiles.nl/XAF/3.2");

// "yyyy-MM-dd", also with a time or zone after it; an invalid date when it is not.
QDate AlsDatum(QStringView tekst) {
    if (tekst.size() < 10 || tekst[4] != u'-' || tekst[7] != u'-') return {};
    const auto getal = [&](int van, int lengte) {
        int n = 0;
        for (int i = van; i < van + lengte; ++i) {
            if (!tekst[i].isDigit()) return -1;
            n = n * 10 + tekst[i].digitValue();
        }
        return n;
    };
    if (tekst.size() > 10 && tekst[10] != u'T' && tekst[10] != u'+' && tekst[10] != u'Z' && tekst[10] != u'-')
        return {};
    return QDate(getal(0, 4), getal(5, 2), getal(8, 2));
}

// One pass over the document, element by element; each level reads the children it knows and skips the rest.
class TParser {
public:
    TParser(const QString& bestand, QFile& file, TAuditfileKop& kop, QHash<QString, QString>& rekeningen,
            const std::function<void(const TAuditfileBoeking&)>& boeking, TProgress& progress)
        : FBestand(bestand), FFile(file), FReader(&file), FKop(kop), FRekeningen(rekeningen), FBoeking(boeking),
          FProgress(progress) {}

    void Lees() {
        if (FReader.readNextStartElement()) {
            const QStringView ns = FReader.namespaceUri();
            if (FReader.name() != u"auditfile" || (ns != kNamespace31 && ns != kNamespace32))
                Onleesbaar(QStringLiteral("is geen XML Auditfile Financieel versie 3.1 of 3.2"));
            FKop.Versie = ns == kNamespace31 ? QStringLiteral("3.1") : QStringLiteral("3.2");
            Auditfile();
        }
        if (FReader.hasError()) {
            if (FReader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                Onleesbaar(QStringLiteral("is geen geldig XML-bestand (regel %1, kolom %2)")
                               .arg(FReader.lineNumber())
                               .arg(FReader.columnNumber()));
            if (FFile.size() == 0) Onleesbaar(QStringLiteral("is leeg"));
            Onleesbaar(QStringLiteral("is onvolledig: het houdt op in regel %1").arg(FReader.lineNumber()));
        }
        if (FKop.Versie.isEmpty()) Onleesbaar(QStringLiteral("is geen XML Auditfile Financieel versie 3.1 of 3.2"));
    }

private:
    struct TRegel {
        QString Rekening;
        QDate Datum;  // invalid: the transaction's
        qint64 Centen;
        qint64 Regelnummer;
    };

    [[noreturn]] void Onleesbaar(const QString& wat) const {
        throw EAuditfileOnleesbaar(QStringLiteral("Het bestand \"%1\" %2.").arg(FBestand, wat));
    }

    QString Tekst() { return Waarde().toString(); }

    void Auditfile() {
        while (FReader.readNextStartElement()) {
            if (FReader.name() == u"header")
                Header();
            else if (FReader.name() == u"company")
                Company();
            else
                FReader.skipCurrentElement();
        }
    }

    void Header() {
        while (FReader.readNextStartElement()) {
            if (FReader.name() == u"fiscalYear")
                FKop.Boekjaar = Tekst();
            else if (FReader.name() == u"softwareDesc")
                FKop.Software = Tekst();
            else
                FReader.skipCurrentElement();
        }
    }

    void Company() {
        while (FReader.readNextStartElement()) {
            const QStringView naam = FReader.name();
            if (naam == u"companyIdent")
                FKop.Administratie = Tekst();
            else if (naam == u"companyName")
                FKop.Bedrijfsnaam = Tekst();
            else if (naam == u"taxRegIdent")
                FKop.FiscaalNummer = Tekst();
            else if (naam == u"generalLedger")
                Niveau(u"ledgerAccount", [this] { LedgerAccount(); });
            else if (naam == u"transactions")
                Niveau(u"journal", [this] { Niveau(u"transaction", [this] { Transaction(); }); });
            else
                FReader.skipCurrentElement();
        }
    }

    // The children named kind of the current element, each read by lees; the others skipped.
    template <class Lees> void Niveau(QStringView kind, Lees&& lees) {
        while (FReader.readNextStartElement()) {
            if (FReader.name() == kind)
                lees();
            else
                FReader.skipCurrentElement();
        }
    }

    void LedgerAccount() {
        QString id, omschrijving;
        while (FReader.readNextStartElement()) {
            if (FReader.name() == u"accID")
                id = Tekst();
            else if (FReader.name() == u"accDesc")
                omschrijving = Tekst();
            else
                FReader.skipCurrentElement();
        }
        if (!id.isEmpty()) FRekeningen.insert(id, omschrijving);
    }

    // The transaction's lines are kept until its end, as its date may follow them.
    void Transaction() {
        QDate datum;
        FRegels.clear();
        while (FReader.readNextStartElement()) {
            if (FReader.name() == u"trDt")
                datum = Datum();
            else if (FReader.name() == u"trLine")
                TrLine();
            else
                FReader.skipCurrentElement();
        }
        if (FReader.hasError()) return;
        for (const TRegel& regel : FRegels) {
            const QDate dag = regel.Datum.isValid() ? regel.Datum : datum;
            if (!dag.isValid())
                Onleesbaar(QStringLiteral("kan niet worden gelezen: de boeking in regel %1 heeft geen datum")
                               .arg(regel.Regelnummer));
            FBoeking({regel.Rekening, dag, regel.Centen});
        }
        FProgress.Advance(int(FFile.pos() / 1024));
    }

    void TrLine() {
        TRegel regel{{}, {}, 0, FReader.lineNumber()};
        QChar soort;
        while (FReader.readNextStartElement()) {
            const QStringView naam = FReader.name();
            if (naam == u"accID") {
                // Most lines repeat an account: the text is shared, not copied again.
                const QStringView id = Waarde();
                if (id != FVorigeRekening) FVorigeRekening = id.toString();
                regel.Rekening = FVorigeRekening;
            } else if (naam == u"effDate") {
                regel.Datum = Datum();
            } else if (naam == u"amnt") {
                const QStringView bedrag = Waarde();
                if (!bedrag.isEmpty() && !AuditfileCenten(bedrag, regel.Centen)) Fout(QStringLiteral("bedrag"), bedrag);
            } else if (naam == u"amntTp") {
                const QStringView tp = Waarde();
                soort = tp.size() == 1 ? tp[0].toUpper() : QChar();
            } else {
                FReader.skipCurrentElement();
            }
        }
        if (soort == u'C')
            regel.Centen = -regel.Centen;
        else if (soort != u'D' && !FReader.hasError())
            Onleesbaar(QStringLiteral("kan niet worden gelezen: de boeking in regel %1 is niet als debet (D) of "
                                      "credit (C) aangeduid")
                           .arg(regel.Regelnummer));
        FRegels.push_back(std::move(regel));
    }

    // The trimmed text of the current element, valid until the next one is read; child elements are skipped.
    QStringView Waarde() {
        FTekst.resize(0);
        while (!FReader.atEnd()) {
            const QXmlStreamReader::TokenType token = FReader.readNext();
            if (token == QXmlStreamReader::Characters)
                FTekst.append(FReader.text());
            else if (token == QXmlStreamReader::StartElement)
                FReader.skipCurrentElement();
            else if (token == QXmlStreamReader::EndElement)
                break;
        }
        return QStringView(FTekst).trimmed();
    }

    // A date element; invalid when empty.
    QDate Datum() {
        const QStringView tekst = Waarde();
        const QDate datum = AlsDatum(tekst);
        if (!tekst.isEmpty() && !datum.isValid()) Fout(QStringLiteral("datum"), tekst);
        return datum;
    }

    [[noreturn]] void Fout(const QString& wat, QStringView waarde) const {
        Onleesbaar(QStringLiteral("kan niet worden gelezen: in regel %1 staat \"%2\" als %3")
                       .arg(FReader.lineNumber())
                       .arg(waarde, wat));
    }

    const QString& FBestand;
    QFile& FFile;
    QXmlStreamReader FReader;
    TAuditfileKop& FKop;
    QHash<QString, QString>& FRekeningen;
    const std::function<void(const TAuditfileBoeking&)>& FBoeking;
    TProgress& FProgress;
    std::vector<TRegel> FRegels;  // of the current transaction
    QString FTekst;               // the text of the current element, its storage reused
    QString FVorigeRekening;
};
}

bool AuditfileCenten(QStringView tekst, qint64& centen) {
    const bool negatief = tekst.startsWith(u'-');
    if (negatief || tekst.startsWith(u'+')) tekst = tekst.mid(1);
    const qsizetype punt = tekst.indexOf(u'.');
    const QStringView heel = punt < 0 ? tekst : tekst.left(punt);
    const QStringView fractie = punt < 0 ? QStringView() : tekst.mid(punt + 1);
    if ((heel.isEmpty() && fractie.isEmpty()) || heel.size() > 15) return false;
    qint64 waarde = 0;
    for (const QChar c : heel) {
        if (!c.isDigit()) return false;
        waarde = waarde * 10 + c.digitValue();
    }
    int decimalen[3] = {0, 0, 0};
    for (qsizetype i = 0; i < fractie.size(); ++i) {
        if (!fractie[i].isDigit()) return false;
        if (i < 3) decimalen[i] = fractie[i].digitValue();
    }
    waarde = waarde * 100 + decimalen[0] * 10 + decimalen[1] + (decimalen[2] >= 5 ? 1 : 0);
    centen = negatief ? -waarde : waarde;
    return true;
}

TAuditfileLezer::TAuditfileLezer(QString bestand) : FBestand(std::move(bestand)) {}

void TAuditfileLezer::Lees(const std::function<void(const TAuditfileBoeking&)>& boeking, TProgress& progress) {
    QFile file(FBestand);
    if (!file.open(QIODevice::ReadOnly))
        throw EAuditfileOnleesbaar(QStringLiteral("Het bestand \"%1\" kan niet worden geopend.").arg(FBestand));
    progress.SetTotal(int(file.size() / 1024));
    TParser(FBestand, file, FKop, FRekeningen, boeking, progress).Lees();
}
