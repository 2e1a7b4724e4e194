// screenshot_windows: the main window on a program folder's database, the service information window and
// the employer filter, the payroll link window, the conversion window, the report window with its PDF's first
// page, the maintenance lists and their edit and add windows, and the employer window with its cost and wage sum
// tabs (also in delete mode), the wage sum and cost windows (a cost also in delete mode), the pick window and
// the preview of an auditfile import, saved as PNG files for review.
// The windows are the edition's the tool is built for (ZEMLO_JAAR), on PROGRAM_DIR's Zemlo<year>.mdb.
//   screenshot_windows PROGRAM_DIR OUTPUT_DIR   (run under Xvfb or with QT_QPA_PLATFORM=offscreen)

#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/dMain.h"
#include "core/uBelastingjaar.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompPickList.h"
#include "dbcontrols/fPickList.h"
#include "exchange/uAuditfileImport.h"
#include "exchangeui/fQueltKoppeling.h"
#include "exchangeui/fZemloImport.h"
#include "maintenance/fAuditfileImport.h"
#include "maintenance/fFilWerkgevers.h"
#include "maintenance/fMutConcern.h"
#include "maintenance/fMutKosten.h"
#include "maintenance/fMutKostencategorie.h"
#include "maintenance/fMutLoonsom.h"
#include "maintenance/fMutWerkgever.h"
#include "maintenance/fSelConcerns.h"
#include "maintenance/fSelKostencategorieen.h"
#include "overview/fAbout.h"
#include "overview/fMain.h"
#include "overview/fRapportage.h"
#include "platform/Clock.h"
#include "platform/ProgramDirectory.h"
#include "report/RapportPdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>

#include <cstdio>

namespace {
qint64 First(TfrmMain& main, const QString& sql) {
    TOrvQuery query(nullptr, main.DataModule()->ADOConnectionZemlo);
    query.SetSQL(sql);
    query.Open();
    return query.IsEmpty() ? -1 : query.FieldValue(0).toLongLong();
}

// The preview of an auditfile of a year's costs for the first employer, cancelled: cost accounts in several
// months, an account two categories share, a bank account and a booking of the year before.
template <class Save> bool SaveAuditfilePreview(TfrmMain& main, Save&& save) {
    const QTemporaryDir dir;
    const int jaar = Belastingjaar::Jaar();
    const QString bestand = dir.filePath(QStringLiteral("bakkerij-%1.xaf").arg(jaar));
    QString transacties;
    const auto boeking = [&](int boekjaar, const char* dag, const char* rekening, const char* bedrag,
                             const char* soort) {
        transacties += QStringLiteral("<transaction><nr>1</nr><periodNumber>1</periodNumber><trDt>%1-%2</trDt><trLine>"
                                      "<nr>1</nr><accID>%3</accID><docRef>F</docRef><effDate/><amnt>%4</amnt><amntTp>"
                                      "%5</amntTp></trLine></transaction>\n")
                           .arg(QString::number(boekjaar), QLatin1String(dag), QLatin1String(rekening),
                                QLatin1String(bedrag), QLatin1String(soort));
    };
    for (const char* dag : {"01-15", "02-15", "03-15"}) boeking(jaar, dag, "4960", "45.00", "D");
    boeking(jaar, "03-20", "4610", "1250.00", "D");
    boeking(jaar, "04-02", "4610", "150.00", "C");
    boeking(jaar, "06-28", "4420", "2380.50", "D");
    boeking(jaar, "12-13", "4425", "1875.00", "D");
    boeking(jaar, "05-10", "4310", "312.40", "D");
    boeking(jaar, "05-10", "1100", "312.40", "C");
    boeking(jaar - 1, "12-28", "4425", "95.00", "D");
    QFile file(bestand);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<auditfile xmlns=\"http://www.auditfiles.nl/"
                       "XAF/3.2\"><header><fiscalYear>%2</fiscalYear></header><company><companyIdent>BAK01"
                       "</companyIdent><companyName>Bakkerij De Korenschoof BV</companyName><taxRegIdent>"
                       "NL000000000B01</taxRegIdent><generalLedger><ledgerAccount><accID>1100</accID><accDesc>"
                       "Bank</accDesc></ledgerAccount></generalLedger><transactions><journal><jrnID>M</jrnID>\n%1"
                       "</journal></transactions></company></auditfile>\n")
            .arg(transacties, QString::number(jaar))
            .toUtf8());
    file.close();
    const qint64 werkgever = First(main, QStringLiteral("SELECT WerkgeverId FROM Werkgevers ORDER BY WerkgeverId"));
    TAuditfileImport run(*main.DataModule()->ADOConnectionZemlo, bestand, werkgever);
    bool saved = false;
    run.Uitvoeren([&] {
        TfrmAuditfileImport preview(&main);
        preview.Initialize(run.Voorstel());
        saved = save(preview, "auditfile-importeren.png");
        return false;
    });
    return saved;
}

// The employer window on the demo employer in a concern with the most kinds of costs, both tabs; one of its
// wage sums and cost entries (of a type its category allows); the pick window on a word that several categories hold.
template <class Save> bool SaveEmployerWindows(TfrmMain& main, Save&& save) {
    const qint64 employer = First(
        main,
        QStringLiteral(
            "SELECT W.WerkgeverId FROM Werkgevers W, Kosten K WHERE K.WerkgeverId = W.WerkgeverId AND W.ConcernId IS NOT NULL "
            "GROUP BY W.WerkgeverId ORDER BY COUNT(DISTINCT K.KostenTypeId) DESC, W.WerkgeverId"));
    TfrmMutWerkgever window(&main, main.DataModule()->ADOConnectionZemlo);
    window.Initialize(mdEdit, int(employer));
    if (!save(window, "werkgever-kosten.png")) return false;
    window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    if (!save(window, "werkgever-loonsommen.png")) return false;
    TfrmMutWerkgever removal(&main, main.DataModule()->ADOConnectionZemlo);
    removal.Initialize(mdDelete, int(employer));
    if (!save(removal, "werkgever-verwijderen.png")) return false;
    removal.hide();
    TfrmMutWerkgever newEmployer(&main, main.DataModule()->ADOConnectionZemlo);
    newEmployer.Initialize(mdInsert, -1);
    if (!save(newEmployer, "werkgever-toevoegen.png")) return false;
    newEmployer.hide();
    const int tijdvak =
        int(First(main, QStringLiteral("SELECT AangifteTijdvak FROM Werkgevers WHERE WerkgeverId = %1").arg(employer)));
    TfrmMutLoonsom wageSum(&window, main.DataModule()->ADOConnectionZemlo);
    wageSum.Initialize(
        mdEdit,
        int(First(main, QStringLiteral("SELECT MIN(LoonsomId) FROM Loonsommen WHERE WerkgeverId = %1").arg(employer))),
        employer, tijdvak);
    if (!save(wageSum, "loonsom-wijzigen.png")) return false;
    wageSum.hide();
    TfrmMutLoonsom newWageSum(&window, main.DataModule()->ADOConnectionZemlo);
    newWageSum.Initialize(mdInsert, -1, employer, tijdvak);
    if (!save(newWageSum, "loonsom-toevoegen.png")) return false;
    newWageSum.hide();
    const int costId = int(First(
        main,
        QStringLiteral("SELECT MIN(KostenId) FROM Kosten WHERE KostenTypeId = 1 AND WerkgeverId = %1").arg(employer)));
    TfrmMutKosten cost(&window, main.DataModule()->ADOConnectionZemlo);
    cost.Initialize(mdEdit, costId, employer, tijdvak);
    if (!save(cost, "kosten-wijzigen.png")) return false;
    cost.hide();
    // Delete mode shows the record read-only: the drop-downs' texts in the disabled colour.
    TfrmMutKosten costRemoval(&window, main.DataModule()->ADOConnectionZemlo);
    costRemoval.Initialize(mdDelete, costId, employer, tijdvak);
    if (!save(costRemoval, "kosten-verwijderen.png")) return false;
    costRemoval.hide();
    TfrmMutKosten newCost(&window, main.DataModule()->ADOConnectionZemlo);
    newCost.Initialize(mdInsert, -1, employer, tijdvak);
    if (!save(newCost, "kosten-toevoegen.png")) return false;
    auto* pick = newCost.findChild<TOrvDBPickList*>(QStringLiteral("plKostenCategorie"));
    pick->Edit()->setText(QStringLiteral("werkplek"));
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* list = qobject_cast<TfrmPickList*>(QApplication::activeModalWidget())) {
            poll.stop();
            saved = save(*list, "picklist-werkplek.png");
            list->reject();
        }
    });
    poll.start(50);
    pick->SeekKeyboardInput();
    return saved;
}
}  // namespace

int main(int argc, char* argv[]) {
    Belastingjaar::Stel(ZEMLO_JAAR);  // the edition's captions and database, as the build gives them to the program
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot_windows PROGRAM_DIR OUTPUT_DIR\n");
        return 2;
    }
    QApplication::setFont(QFont(QStringLiteral("Arial"), 10));
    UseProgramGridColors();
    UseProgramComboboxLook();
    SetProgramDirectory(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    const QDir output(QString::fromLocal8Bit(argv[2]));
    const auto save = [&](QWidget& window, const char* name) {
        window.show();
        QApplication::processEvents();
        if (!window.grab().save(output.filePath(QLatin1String(name)))) {
            std::fprintf(stderr, "screenshot_windows: cannot write %s\n", name);
            return false;
        }
        return true;
    };
    TfrmMain main;
    main.Initialize();
    if (main.Closed()) return 1;
    if (!save(main, "main-window.png")) return 1;
    TfrmAbout about(&main);
    about.Initialize(main.DataModule()->ADOConnectionZemlo);
    if (!save(about, "service-informatie.png")) return 1;
    about.hide();
    TfrmQueltKoppeling koppeling(&main);
    koppeling.SetADOConnection(main.DataModule()->ADOConnectionZemlo);
    koppeling.Initialize();
    if (!save(koppeling, "quelt-koppeling.png")) return 1;
    koppeling.hide();
    TfrmZemloImport conversie(&main);
    conversie.SetDataModule(main.DataModule());
    conversie.Initialize();
    if (!save(conversie, "conversie.png")) return 1;
    conversie.hide();
    TfrmFilWerkgevers filter(&main, &main.FFilter, main.DataModule()->ADOConnectionZemlo);
    filter.Initialize();
    if (!save(filter, "werkgever-selectiefilter.png")) return 1;
    filter.hide();

    // The report window and the first page of its PDF (pdftoppm).
    TfrmRapportage rapportage(&main);
    rapportage.Initialize(main.DataModule()->ADOConnectionZemlo, false);
    if (!save(rapportage, "rapportage.png")) return 1;
    rapportage.hide();
    const QTemporaryDir pdfDir;
    const QString pdf = pdfDir.filePath(QStringLiteral("rapportage.pdf"));
    WriteRapportPdf(MaakRapportage(*main.DataModule()->ADOConnectionZemlo, false), pdf, Clock::Now().date());
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                           QStringLiteral("-singlefile"), pdf, output.filePath(QStringLiteral("rapportage-pdf"))}) !=
        0) {
        std::fprintf(stderr, "screenshot_windows: pdftoppm failed\n");
        return 1;
    }

    // The lists on the demo's rows and the edit windows on their first record.
    TfrmSelConcerns concerns(&main, main.DataModule()->ADOConnectionZemlo);
    concerns.Initialize();
    if (!save(concerns, "concerns.png")) return 1;
    TfrmMutConcern concern(&concerns, main.DataModule()->ADOConnectionZemlo);
    concern.Initialize(mdEdit, 1);
    if (!save(concern, "concern-wijzigen.png")) return 1;
    concern.hide();
    TfrmMutConcern newConcern(&concerns, main.DataModule()->ADOConnectionZemlo);
    newConcern.Initialize(mdInsert, -1);
    if (!save(newConcern, "concern-toevoegen.png")) return 1;
    newConcern.hide();
    concerns.hide();
    TfrmSelKostencategorieen categories(&main, main.DataModule()->ADOConnectionZemlo);
    categories.Initialize();
    if (!save(categories, "kostencategorieen.png")) return 1;
    TfrmMutKostencategorie category(&categories, main.DataModule()->ADOConnectionZemlo);
    category.Initialize(mdEdit, 1);
    if (!save(category, "kostencategorie-wijzigen.png")) return 1;
    category.hide();
    TfrmMutKostencategorie newCategory(&categories, main.DataModule()->ADOConnectionZemlo);
    newCategory.Initialize(mdInsert, -1);
    if (!save(newCategory, "kostencategorie-toevoegen.png")) return 1;
    newCategory.hide();
    categories.hide();
    if (!SaveAuditfilePreview(main, save)) return 1;
    return SaveEmployerWindows(main, save) ? 0 : 1;
}
