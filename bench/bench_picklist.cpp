// The cost entry window with 1,000 cost categories: opening it (with its copy of the categories) and a typed
// word that several categories hold, from the search to the pick window on screen. Prints the median.

#include "BenchTimes.h"
#include "binding/OrvADOConnection.h"
#include "controls/OrvComp.h"
#include "core/DemoData.h"
#include "core/dMain.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompPickList.h"
#include "dbcontrols/fPickList.h"
#include "maintenance/fMutKosten.h"
#include "overview/fMain.h"
#include "platform/ProgramDirectory.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

// Times the cost entry window on a demo database that holds 1,000 cost categories. Each run
// measures two things: opening the window in insert mode, and the time from the typed word to the
// pick window on screen. A zero-interval timer runs inside the event loop the search enters. When
// the active modal widget is a pick window, it records the elapsed time and rejects it. If no pick
// window appears, the run records -1, which fails the budget check.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseProgramComboboxLook();
    QTemporaryDir dir;
    SetProgramDirectory(dir.path());
    CreateDemoDatabase(dir.filePath(QStringLiteral("Zemlo2024.mdb")), {});
    TfrmMain main;
    main.Initialize();
    TOrvADOConnection& c = *main.DataModule()->ADOConnectionZemlo;
    // 1,000 categories in all; every hundredth holds the word "bedrijfsfiets".
    c.Execute(QStringLiteral("BEGIN"));
    // This inserts the 973 categories from 28 to 1000. The ten numbers divisible by 100 get the
    // word; k = 100, for example, gets group 1 + 100 % 5 = 1 and type 1 + 100 % 4 = 1.
    for (int k = 28; k <= 1000; ++k)
        c.Execute(QStringLiteral("INSERT INTO Kostencategorieen (KostengroepId, Omschrijving, VergoedingtypeId) "
                                 "VALUES (%1, '%2 categorie %3', %4)")
                      .arg(1 + k % 5)
                      .arg(k % 100 == 0 ? QStringLiteral("Bedrijfsfiets") : QStringLiteral("Overige"))
                      .arg(k)
                      .arg(1 + k % 4));
    c.Execute(QStringLiteral("COMMIT"));

    std::vector<double> opening, searching;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        TfrmMutKosten window(&main, main.DataModule()->ADOConnectionZemlo);
        window.Initialize(mdInsert, -1, 1, 1);
        window.show();
        QCoreApplication::processEvents();
        opening.push_back(Milliseconds(timer));

        auto* pick = window.findChild<TOrvDBPickList*>(QStringLiteral("plKostenCategorie"));
        pick->Edit()->setText(QStringLiteral("bedrijfsfiets"));
        double shown = -1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* list = qobject_cast<TfrmPickList*>(QApplication::activeModalWidget())) {
                shown = Milliseconds(timer);
                list->reject();
            }
        });
        poll.start(0);
        timer.restart();
        // The poll's result is read only after this call returns, which happens once the poll has
        // rejected the pick window.
        pick->SeekKeyboardInput();
        searching.push_back(shown);
    }
    std::printf("cost entry window with 1,000 categories opened: %.1f ms (budget 50)\n", Median(opening));
    std::printf("typed word to the filtered pick window on screen: %.1f ms (budget 50)\n", Median(searching));
    // A median of -1 means no pick window appeared, which counts as over budget.
    const bool within = Median(opening) <= 50 && Median(searching) >= 0 && Median(searching) <= 50;
    std::printf("%s\n", within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}
