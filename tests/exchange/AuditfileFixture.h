/*
 * Builds auditfile text from nested pieces and writes it to disk. Regel makes one trLine,
 * Transactie wraps lines in a transaction, and Auditfile places transactions in the single journal
 * of a complete file, so callers write Auditfile(Transactie(date, Regel(...) + Regel(...))).
 * Schrijf writes the resulting bytes. Callers convert the QString to bytes themselves, which lets
 * a test choose UTF-8, Latin-1 or a leading byte-order mark.
 */
#pragma once
// Small auditfiles for the tests, written as a bookkeeping package writes them.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Namespace of version 3.2, the default of Auditfile; tests swap it for another URI to build a
// file of an unknown version.
inline const QString k32 = QStringLiteral("http://www.auditfiles.nl/XAF/3.2");
// Namespace of version 3.1, passed explicitly to check that the older version is read too.
inline const QString k31 = QStringLiteral("http://www.auditfiles.nl/XAF/3.1");

// A transaction line; an empty effDate is left out.
inline QString Regel(const QString& rekening, const QString& datum, const QString& bedrag, const QString& soort) {
    // Every line gets nr 1 and docRef F1. The amount and the debit/credit code are inserted
    // verbatim, so tests can pass malformed values such as "10,00" or "X". The multi-argument arg
    // fills all four placeholders in one pass, so a % inside an argument is not substituted again.
    return QStringLiteral("<trLine><nr>1</nr><accID>%1</accID><docRef>F1</docRef>%2<desc>Omschrijving</desc>"
                          "<amnt>%3</amnt><amntTp>%4</amntTp></trLine>")
        .arg(rekening, datum.isEmpty() ? QString() : QStringLiteral("<effDate>%1</effDate>").arg(datum), bedrag, soort);
}

inline QString Transactie(const QString& datum, const QString& regels) {
    return QStringLiteral("<transaction><nr>1</nr><desc>Boeking</desc><periodNumber>1</periodNumber><trDt>%1</trDt>%2"
                          "</transaction>")
        .arg(datum, regels);
}

// An auditfile of administration "ADM1" with the transactions; the namespace and the company's VAT number
// as given.
inline QString Auditfile(const QString& transacties, const QString& ns = k32, const QString& administratie = "ADM1",
                         const QString& fiscaal = "NL123456782B01") {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<auditfile xmlns=\"%1\">\n"
                          "<header><fiscalYear>2024</fiscalYear><startDate>2024-01-01</startDate>"
                          "<endDate>2024-12-31</endDate><curCode>EUR</curCode><dateCreated>2025-01-05</dateCreated>"
                          "<softwareDesc>Boekhoudpakket</softwareDesc></header>\n"
                          "<company><companyIdent>%2</companyIdent><companyName>Bakkerij Test BV</companyName>"
                          "<taxRegistrationCountry>NL</taxRegistrationCountry><taxRegIdent>%3</taxRegIdent>\n"
                          "<generalLedger><ledgerAccount><accID>1000</accID><accDesc>Kas</accDesc><accTp>B</accTp>"
                          "</ledgerAccount></generalLedger>\n"
                          "<transactions><linesCount>1</linesCount><totalDebit>0</totalDebit>"
                          "<totalCredit>0</totalCredit><journal><jrnID>M</jrnID><desc>Memoriaal</desc>\n%4\n"
                          "</journal></transactions></company>\n</auditfile>\n")
        .arg(ns, administratie, fiscaal, transacties);
}

// Opening WriteOnly truncates an existing file of the same name, so repeated calls with the
// default name overwrite one file. An open failure or a short write aborts the whole test binary.
// The returned full path is what the import reports back in its messages.
inline QString Schrijf(const QTemporaryDir& dir, const QByteArray& inhoud, const QString& naam = "audit.xaf") {
    const QString pad = dir.filePath(naam);
    QFile file(pad);
    if (!file.open(QIODevice::WriteOnly) || file.write(inhoud) != inhoud.size())
        qFatal("cannot write %s", qPrintable(pad));
    return pad;
}
