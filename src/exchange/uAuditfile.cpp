#include "exchange/uAuditfile.h"

#include "platform/Progress.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <libxml/parser.h>
#include <memory>
#include <vector>

namespace {
constexpr char kNamespace31[] = "http://www.auditfiles.nl/XAF/3.1";
constexpr char kNamespace32[] = "http://www.auditfiles.nl/XAF/3.2";
// The parser is fed the file in blocks of this size, so memory stays the same however large the file is.
constexpr int kBlok = 256 * 1024;

// The value of a digit; an ASCII digit, nearly always, without Unicode's table.
int Cijfer(QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : c.digitValue(); }

// "yyyy-MM-dd", also with a time or zone after it; an invalid date when it is not.
QDate AlsDatum(QStringView tekst) {
    if (tekst.size() < 10 || tekst[4] != u'-' || tekst[7] != u'-') return {};
    const auto getal = [&](int van, int lengte) {
        int n = 0;
        for (int i = van; i < van + lengte; ++i) {
            if (!tekst[i].isDigit()) return -1;
            n = n * 10 + Cijfer(tekst[i]);
        }
        return n;
    };
    if (tekst.size() > 10 && tekst[10] != u'T' && tekst[10] != u'+' && tekst[10] != u'Z' && tekst[10] != u'-')
        return {};
    return QDate(getal(0, 4), getal(5, 2), getal(8, 2));
}

// The elements the import reads, by where they stand; every other element is passed over with all it holds.
enum class TElement : quint8 {
    Overig,
    Auditfile,
    Header,
    Company,
    GeneralLedger,
    LedgerAccount,
    Transactions,
    Journal,
    Transaction,
    TrLine,
    // From here on a value: its own text is read, its child elements are passed over.
    FiscalYear,
    SoftwareDesc,
    CompanyIdent,
    CompanyName,
    TaxRegIdent,
    LedgerAccID,
    AccDesc,
    TrDt,
    AccID,
    EffDate,
    Amnt,
    AmntTp,
};

bool IsWaarde(TElement e) { return e >= TElement::FiscalYear; }

// The elements read inside each element, by their names (namespace aside, as bookkeeping packages differ in
// it).
struct TKind {
    TElement Binnen;
    const char* Naam;
    TElement Kind;
};
constexpr TKind kKinderen[] = {
    {TElement::TrLine, "accID", TElement::AccID},
    {TElement::TrLine, "effDate", TElement::EffDate},
    {TElement::TrLine, "amnt", TElement::Amnt},
    {TElement::TrLine, "amntTp", TElement::AmntTp},
    {TElement::Transaction, "trLine", TElement::TrLine},
    {TElement::Transaction, "trDt", TElement::TrDt},
    {TElement::Journal, "transaction", TElement::Transaction},
    {TElement::Transactions, "journal", TElement::Journal},
    {TElement::LedgerAccount, "accID", TElement::LedgerAccID},
    {TElement::LedgerAccount, "accDesc", TElement::AccDesc},
    {TElement::GeneralLedger, "ledgerAccount", TElement::LedgerAccount},
    {TElement::Company, "companyIdent", TElement::CompanyIdent},
    {TElement::Company, "companyName", TElement::CompanyName},
    {TElement::Company, "taxRegIdent", TElement::TaxRegIdent},
    {TElement::Company, "generalLedger", TElement::GeneralLedger},
    {TElement::Company, "transactions", TElement::Transactions},
    {TElement::Header, "fiscalYear", TElement::FiscalYear},
    {TElement::Header, "softwareDesc", TElement::SoftwareDesc},
    {TElement::Auditfile, "header", TElement::Header},
    {TElement::Auditfile, "company", TElement::Company},
};

// One pass over the document with libxml2's push parser: its callbacks follow the elements on a stack and
// gather the values. An error cannot pass through the C parser, so a callback keeps it and the parser is fed
// no further.
class TParser {
public:
    TParser(const QString& bestand, QFile& file, TAuditfileKop& kop, QHash<QString, QString>& rekeningen,
            const std::function<void(const TAuditfileBoeking&)>& boeking, TProgress& progress)
        : FBestand(bestand), FFile(file), FKop(kop), FRekeningen(rekeningen), FBoeking(boeking), FProgress(progress) {}

    void Lees() {
        xmlInitParser();
        // No entity is substituted and nothing is fetched from the network: an auditfile is untrusted input.
        xmlSAXHandler sax;
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &TParser::BijBegin;
        sax.endElementNs = &TParser::BijEinde;
        sax.characters = &TParser::BijTekens;
        sax.cdataBlock = &TParser::BijTekens;
        sax.serror = &TParser::BijFout;
        std::vector<char> blok(kBlok);
        // The first bytes tell the parser the encoding.
        FGelezen = std::max<qint64>(FFile.read(blok.data(), 4), 0);
        const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(
            xmlCreatePushParserCtxt(&sax, this, blok.data(), int(FGelezen), nullptr), &VrijParser);
        if (!ctxt) throw std::bad_alloc();
        FCtxt = ctxt.get();
        xmlCtxtUseOptions(FCtxt, XML_PARSE_NONET);
        for (size_t i = 0; i < std::size(kKinderen); ++i)
            FNamen[i] = xmlDictLookup(FCtxt->dict, reinterpret_cast<const xmlChar*>(kKinderen[i].Naam), -1);
        for (qint64 n; !FFout && (n = FFile.read(blok.data(), kBlok)) > 0;) {
            FGelezen += n;
            xmlParseChunk(FCtxt, blok.data(), int(n), 0);
        }
        FAanHetEinde = true;
        if (!FFout) xmlParseChunk(FCtxt, nullptr, 0, 1);
        if (FFout) std::rethrow_exception(FFout);
    }

private:
    struct TRegel {
        QString Rekening;
        QDate Datum;  // invalid: the transaction's
        qint64 Centen;
        qint64 Regelnummer;
    };

    // A document type's entities are kept in a document of the parser's own, which it leaves to its user.
    static void VrijParser(xmlParserCtxtPtr ctxt) {
        if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
        xmlFreeParserCtxt(ctxt);
    }

    static TParser& Van(void* parser) { return *static_cast<TParser*>(parser); }

    // Runs a callback's work; its error is kept, and nothing more is read once there is one.
    template <class Werk> void Bewaakt(Werk&& werk) {
        if (FFout) return;
        try {
            werk();
        } catch (...) {
            FFout = std::current_exception();
        }
    }

    static void BijBegin(void* parser, const xmlChar* naam, const xmlChar*, const xmlChar* ns, int, const xmlChar**,
                         int, int, const xmlChar**) {
        TParser& p = Van(parser);
        p.Bewaakt([&] { p.Begin(naam, reinterpret_cast<const char*>(ns)); });
    }

    static void BijEinde(void* parser, const xmlChar*, const xmlChar*, const xmlChar*) {
        TParser& p = Van(parser);
        p.Bewaakt([&] { p.Einde(); });
    }

    static void BijTekens(void* parser, const xmlChar* tekens, int lengte) {
        TParser& p = Van(parser);
        if (p.FFout || p.FPad.empty() || !IsWaarde(p.FPad.back())) return;
        const QByteArrayView bytes(reinterpret_cast<const char*>(tekens), lengte);
        // Nearly always ASCII, which is appended without a conversion of its own.
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
            p.FTekst.append(QLatin1String(bytes.data(), bytes.size()));
        else
            p.FTekst.append(QString::fromUtf8(bytes));
    }

    // A document that stops before its end is told apart from one that is no XML by where the parser
    // stopped: only the last call, which tells it there is no more, finds an end that is missing.
    static void BijFout(void* parser, xmlErrorPtr fout) {
        TParser& p = Van(parser);
        if (fout->level < XML_ERR_ERROR) return;
        p.Bewaakt([&] {
            if (!p.FAanHetEinde)
                p.Onleesbaar(
                    QStringLiteral("is geen geldig XML-bestand (regel %1, kolom %2)").arg(fout->line).arg(fout->int2));
            if (p.FFile.size() == 0) p.Onleesbaar(QStringLiteral("is leeg"));
            p.Onleesbaar(QStringLiteral("is onvolledig: het houdt op in regel %1").arg(fout->line));
        });
    }

    [[noreturn]] void Onleesbaar(const QString& wat) const {
        throw EAuditfileOnleesbaar(QStringLiteral("Het bestand \"%1\" %2.").arg(FBestand, wat));
    }

    qint64 Regelnummer() const { return xmlSAX2GetLineNumber(FCtxt); }

    // The element named naam inside binnen. The parser keeps every name once in its dictionary, so a name is
    // known by its address.
    TElement Kind(TElement binnen, const xmlChar* naam) const {
        if (binnen == TElement::Overig || IsWaarde(binnen)) return TElement::Overig;
        for (size_t i = 0; i < std::size(kKinderen); ++i)
            if (kKinderen[i].Binnen == binnen && FNamen[i] == naam) return kKinderen[i].Kind;
        return TElement::Overig;
    }

    void Begin(const xmlChar* naam, const char* ns) {
        if (FPad.empty()) {
            if (std::strcmp(reinterpret_cast<const char*>(naam), "auditfile") != 0 || !ns ||
                (std::strcmp(ns, kNamespace31) != 0 && std::strcmp(ns, kNamespace32) != 0))
                Onleesbaar(QStringLiteral("is geen XML Auditfile Financieel versie 3.1 of 3.2"));
            FKop.Versie = std::strcmp(ns, kNamespace31) == 0 ? QStringLiteral("3.1") : QStringLiteral("3.2");
            FPad.push_back(TElement::Auditfile);
            return;
        }
        const TElement element = Kind(FPad.back(), naam);
        FPad.push_back(element);
        if (IsWaarde(element)) {
            FTekst.resize(0);
        } else if (element == TElement::Transaction) {
            FDatum = QDate();
            FRegels.clear();
        } else if (element == TElement::TrLine) {
            FRegel = TRegel{{}, {}, 0, Regelnummer()};
            FSoort = QChar();
        } else if (element == TElement::LedgerAccount) {
            FId.clear();
            FOmschrijving.clear();
        }
    }

    void Einde() {
        const TElement element = FPad.back();
        FPad.pop_back();
        switch (element) {
        case TElement::FiscalYear:
            FKop.Boekjaar = Tekst();
            break;
        case TElement::SoftwareDesc:
            FKop.Software = Tekst();
            break;
        case TElement::CompanyIdent:
            FKop.Administratie = Tekst();
            break;
        case TElement::CompanyName:
            FKop.Bedrijfsnaam = Tekst();
            break;
        case TElement::TaxRegIdent:
            FKop.FiscaalNummer = Tekst();
            break;
        case TElement::LedgerAccID:
            FId = Tekst();
            break;
        case TElement::AccDesc:
            FOmschrijving = Tekst();
            break;
        case TElement::LedgerAccount:
            if (!FId.isEmpty()) FRekeningen.insert(FId, FOmschrijving);
            break;
        case TElement::TrDt:
            FDatum = Datum();
            break;
        case TElement::EffDate:
            FRegel.Datum = Datum();
            break;
        case TElement::AccID: {
            // Most lines repeat an account: the text is shared, not copied again.
            const QStringView id = Waarde();
            if (id != FVorigeRekening) FVorigeRekening = id.toString();
            FRegel.Rekening = FVorigeRekening;
            break;
        }
        case TElement::Amnt: {
            const QStringView bedrag = Waarde();
            if (!bedrag.isEmpty() && !AuditfileCenten(bedrag, FRegel.Centen)) Fout(QStringLiteral("bedrag"), bedrag);
            break;
        }
        case TElement::AmntTp: {
            const QStringView tp = Waarde();
            FSoort = tp.size() == 1 ? tp[0].toUpper() : QChar();
            break;
        }
        case TElement::TrLine:
            TrLine();
            break;
        case TElement::Transaction:
            Transaction();
            break;
        default:
            break;
        }
    }

    void TrLine() {
        if (FSoort == u'C')
            FRegel.Centen = -FRegel.Centen;
        else if (FSoort != u'D')
            Onleesbaar(QStringLiteral("kan niet worden gelezen: de boeking in regel %1 is niet als debet (D) of "
                                      "credit (C) aangeduid")
                           .arg(FRegel.Regelnummer));
        FRegels.push_back(std::move(FRegel));
    }

    // The transaction's lines are kept until its end, as its date may follow them.
    void Transaction() {
        for (const TRegel& regel : FRegels) {
            const QDate dag = regel.Datum.isValid() ? regel.Datum : FDatum;
            if (!dag.isValid())
                Onleesbaar(QStringLiteral("kan niet worden gelezen: de boeking in regel %1 heeft geen datum")
                               .arg(regel.Regelnummer));
            FBoeking({regel.Rekening, dag, regel.Centen});
        }
        FProgress.Advance(int(FGelezen / 1024));
    }

    // The trimmed text of the value just ended, valid until the next value begins.
    QStringView Waarde() const { return QStringView(FTekst).trimmed(); }
    QString Tekst() const { return Waarde().toString(); }

    // A date element; invalid when empty.
    QDate Datum() {
        const QStringView tekst = Waarde();
        const QDate datum = AlsDatum(tekst);
        if (!tekst.isEmpty() && !datum.isValid()) Fout(QStringLiteral("datum"), tekst);
        return datum;
    }

    [[noreturn]] void Fout(const QString& wat, QStringView waarde) const {
        Onleesbaar(QStringLiteral("kan niet worden gelezen: in regel %1 staat \"%2\" als %3")
                       .arg(Regelnummer())
                       .arg(waarde, wat));
    }

    const QString& FBestand;
    QFile& FFile;
    TAuditfileKop& FKop;
    QHash<QString, QString>& FRekeningen;
    const std::function<void(const TAuditfileBoeking&)>& FBoeking;
    TProgress& FProgress;
    xmlParserCtxtPtr FCtxt = nullptr;
    std::array<const xmlChar*, std::size(kKinderen)> FNamen{};  // kKinderen's names in the parser's dictionary
    qint64 FGelezen = 0;                                        // bytes given to the parser
    bool FAanHetEinde = false;                                  // the whole file is given
    std::exception_ptr FFout;                                   // the first error, which ends the reading
    std::vector<TElement> FPad;                                 // the open elements, the document's own first
    QString FTekst;                                             // the text of the current value, its storage reused
    QString FId, FOmschrijving;                                 // of the current ledger account
    QDate FDatum;                                               // of the current transaction
    std::vector<TRegel> FRegels;                                // of the current transaction
    TRegel FRegel{{}, {}, 0, 0};                                // the current transaction line
    QChar FSoort;                                               // its amntTp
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
        waarde = waarde * 10 + Cijfer(c);
    }
    int decimalen[3] = {0, 0, 0};
    for (qsizetype i = 0; i < fractie.size(); ++i) {
        if (!fractie[i].isDigit()) return false;
        if (i < 3) decimalen[i] = Cijfer(fractie[i]);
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
