// The auditfile import on a large auditfile: 300,000 transaction lines (about 69 MB) of a year's bookings on
// cost, bank and other accounts, read (with libxml2's SAX push parser), previewed and stored, against
// libxml2's streaming reader (xmllint --stream --noout) on the same file.
// Budget: the import within 1.8 s of processor time (its wall time on an idle machine; these machines are
// shared, so the wall time is compared only with xmllint's, measured in the same run) and within three times
// xmllint's wall time. The result is checked: the entries and their total.

#include "BenchTimes.h"
#include "binding/OrvADOConnection.h"
#include "core/DeliveredDatabase.h"
#include "core/dMain.h"
#include "exchange/uAuditfileImport.h"
#include "platform/SqliteEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr int kRuns = 3;
constexpr int kTransacties = 150000;  // two lines each
constexpr double kBudgetMs = 1800;
constexpr double kBudgetRatio = 3.0;
// Cost accounts of the delivered categories that one category carries; the rest of the lines go to
// accounts without a category.
const char* const kRekeningen[] = {"4425", "4950", "4610", "4990", "8000", "1100", "4310"};

// Writes the auditfile; returns the cents booked on the single-category cost accounts.
qint64 SchrijfAuditfile(const QString& pad) {
    QFile file(pad);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(pad));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<auditfile xmlns=\"http://www.auditfiles.nl/XAF/3.2\">\n"
               "<header><fiscalYear>2024</fiscalYear><startDate>2024-01-01</startDate><endDate>2024-12-31</endDate>"
               "<curCode>EUR</curCode><dateCreated>2025-01-10</dateCreated><softwareDesc>Bench</softwareDesc>"
               "</header>\n<company><companyIdent>BENCH</companyIdent><companyName>Bench BV</companyName>"
               "<taxRegistrationCountry>NL</taxRegistrationCountry><taxRegIdent>NL123456782B01</taxRegIdent>\n"
               "<transactions><linesCount>300000</linesCount><totalDebit>0</totalDebit><totalCredit>0</totalCredit>\n"
               "<journal><jrnID>I</jrnID><desc>Inkoop</desc><jrnTp>P</jrnTp>\n");
    qint64 kosten = 0;
    QByteArray blok;
    for (int t = 0; t < kTransacties; ++t) {
        const QDate dag = QDate(2024, 1, 1).addDays(t % 366);
        const char* rekening = kRekeningen[t % 7];
        const qint64 centen = 1000 + (t * 37) % 90000;
        if (t % 7 < 4) kosten += centen;
        const QByteArray datum = dag.toString(Qt::ISODate).toLatin1();
        const QByteArray bedrag =
            QByteArray::number(centen / 100) + '.' + QByteArray::number(centen % 100 + 100).mid(1);
        const QByteArray nr = QByteArray::number(t + 1);
        const auto regel = [&](const char* acc, const char* tp) {
            blok += "<trLine><nr>" + nr + "</nr><accID>" + acc + "</accID><docRef>INK-2024-" + nr +
                    "</docRef><effDate>" + datum + "</effDate><desc>Factuur</desc><amnt>" + bedrag + "</amnt><amntTp>" +
                    tp + "</amntTp></trLine>\n";
        };
        blok += "<transaction><nr>" + nr + "</nr><periodNumber>" + QByteArray::number(dag.month()) +
                "</periodNumber><trDt>" + datum + "</trDt><sourceID>BENCH</sourceID>\n";
        regel(rekening, "D");
        regel("1600", "C");
        blok += "</transaction>\n";
        if (blok.size() > (1 << 20)) {
            file.write(blok);
            blok.clear();
        }
    }
    blok += "</journal></transactions></company>\n</auditfile>\n";
    file.write(blok);
    return kosten;
}
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString auditfile = dir.filePath(QStringLiteral("groot.xaf"));
    const qint64 kosten = SchrijfAuditfile(auditfile);
    const QString leeg = dir.filePath(QStringLiteral("leeg.mdb"));
    const QString werk = dir.filePath(QStringLiteral("Zemlo2024.mdb"));
    CreateDeliveredDatabase(leeg);
    {
        TOrvADOConnection c;
        ConnectDatabase(c, leeg, QString(), QStringLiteral("Share Exclusive"));
        c.Execute(QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak) VALUES "
                                 "('123456782L01', 'Bench', 1)"));
    }

    bool correct = true;
    std::vector<double> cpu;
    const double importMs = MedianMs(kRuns, [&] {
        QFile::remove(werk);
        QFile::copy(leeg, werk);
        TdmMain data;
        ConnectDatabase(*data.ADOConnectionZemlo, werk, QString(), QStringLiteral("Share Exclusive"));
        TAuditfileImport run(*data.ADOConnectionZemlo, auditfile, -1);
        const std::clock_t begin = std::clock();
        const TUitwisselingResultaat r = run.Uitvoeren();
        cpu.push_back(double(std::clock() - begin) * 1000.0 / CLOCKS_PER_SEC);
        TSqliteStatement s(data.ADOConnectionZemlo->Handle(),
                           QStringLiteral("SELECT COUNT(*), SUM(Bedrag) FROM Kosten"));
        s.Step();
        correct = correct && r.Status == TUitwisselingStatus::Uitgevoerd && s.ColumnValue(0).toLongLong() == 4 * 12 &&
                  qRound64(s.ColumnValue(1).toDouble() * 100) == kosten;
    });
    const double xmllintMs = MedianMs(kRuns, [&] {
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--stream"), QStringLiteral("--noout"), auditfile});
        if (!xmllint.waitForFinished(-1) || xmllint.exitCode() != 0)
            qFatal("xmllint failed on %s", qPrintable(auditfile));
    });
    const double ratio = importMs / xmllintMs;
    const double importCpuMs = Median(cpu);
    const bool inBudget = importCpuMs <= kBudgetMs && ratio <= kBudgetRatio;
    std::printf("auditfile of %.1f MB, 300,000 lines: import %.1f ms (processor %.1f ms, budget %.0f ms), xmllint "
                "--stream %.1f ms, ratio %.2f (budget %.1f) %s%s\n",
                QFile(auditfile).size() / 1e6, importMs, importCpuMs, kBudgetMs, xmllintMs, ratio, kBudgetRatio,
                inBudget ? "within budget" : "OVER BUDGET", correct ? "" : ", WRONG RESULT");
    return inBudget && correct ? 0 : 1;
}
