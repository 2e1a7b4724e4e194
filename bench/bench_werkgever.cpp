// The employer window on the 10,000-employer demo database, through the real main window: opening it on an
// employer with 13 wage sums and 1,000 cost entries and showing both tabs, and the main list rebuilt,
// sorted and positioned on that employer after it closes. Prints the median of several runs.

#include "BenchTimes.h"
#include "binding/OrvADOConnection.h"
#include "controls/OrvDBSortGrid.h"
#include "core/DemoData.h"
#include "core/dMain.h"
#include "dbcontrols/DbcompCombos.h"
#include "maintenance/fMutWerkgever.h"
#include "overview/fMain.h"
#include "platform/ProgramDirectory.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// A four-week employer with a wage sum in every period and 1,000 cost entries; returns its key.
qint64 BusyEmployer(TOrvADOConnection& c) {
    c.Execute(
        QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak, ConcernId) "
                       "VALUES ('123456782L01', 'Drukke Werkgever BV', 2, (SELECT MIN(ConcernId) FROM Concerns))"));
    const qint64 id = c.LastInsertId();
    c.Execute(QStringLiteral("BEGIN"));
    for (int p = 1; p <= 13; ++p)
        c.Execute(QStringLiteral(
                      "INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) VALUES (%1, %2, False, 40000)")
                      .arg(id)
                      .arg(p));
    for (int k = 0; k < 1000; ++k)
        c.Execute(QStringLiteral(
                      "INSERT INTO Kosten (WerkgeverId, KostenCategorieId, Periode, Proforma, Bedrag, KostenTypeId) "
                      "VALUES (%1, %2, %3, False, %4, %5)")
                      .arg(id)
                      .arg(1 + k % 27)
                      .arg(1 + k % 13)
                      .arg(10 + k % 90)
                      .arg(1 + k % 4));
    c.Execute(QStringLiteral("COMMIT"));
    return id;
}
}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseProgramComboboxLook();
    QTemporaryDir dir;
    SetProgramDirectory(dir.path());
    TDemoOptions options;
    options.Werkgevers = 10000;
    options.WerkgeversPerConcern = 10;
    CreateDemoDatabase(dir.filePath(QStringLiteral("Zemlo2024.mdb")), options);
    TfrmMain main;
    main.Initialize();
    main.show();
    QCoreApplication::processEvents();
    const qint64 id = BusyEmployer(*main.DataModule()->ADOConnectionZemlo);
    auto* list = main.findChild<TOrvDBSortGrid*>(QStringLiteral("dbgridWG"));

    std::vector<double> opening, rebuilding;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            TfrmMutWerkgever window(&main, main.DataModule()->ADOConnectionZemlo);
            window.Initialize(mdEdit, int(id));
            window.show();
            QCoreApplication::processEvents();  // the cost tab is shown and loaded
            window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
            QCoreApplication::processEvents();
            opening.push_back(Milliseconds(timer));
            window.reject();
        }
        // What the main window does once the window has closed.
        timer.restart();
        main.SetupWerkgeversGrid();
        list->FindKey(QStringLiteral("WerkgeverId"), id);
        list->ClearIncrementalSearch();
        main.EnableDisable();
        QCoreApplication::processEvents();
        rebuilding.push_back(Milliseconds(timer));
    }
    std::printf("employer window with 13 wage sums and 1,000 cost entries, both tabs shown: %.1f ms (budget 100)\n",
                Median(opening));
    std::printf("main list of 10,000 employers rebuilt, sorted and positioned: %.1f ms (budget 300)\n",
                Median(rebuilding));
    const bool within = Median(opening) <= 100 && Median(rebuilding) <= 300;
    std::printf("%s\n", within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}
