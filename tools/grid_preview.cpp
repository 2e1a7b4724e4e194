// Shows the employer overview of a database file in the list control, as the main window lists it.
// Usage: grid_preview DATABASE [--screenshot FILE]

#include "controls/OrvDBSortGrid.h"
#include "core/dMain.h"
#include "core/uBelastingjaar.h"
#include "core/uFilter.h"
#include "overview/fMain.h"
#include "support/OrvErrors.h"

#include <QtWidgets/QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    Belastingjaar::Stel(ZEMLO_JAAR);  // the edition's, as the build gives it to the program
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString screenshot;
    // The option is taken, together with its value, only when a value follows; a trailing
    // --screenshot stays in args and makes the count fail below.
    if (const int at = int(args.indexOf(QStringLiteral("--screenshot"))); at >= 0 && at + 1 < args.size()) {
        screenshot = args[at + 1];
        args.remove(at, 2);
    }
    // Exit code 2 for wrong usage, 1 for a database error or an unwritable screenshot, 0 after a
    // saved screenshot.
    if (args.size() != 1) {
        std::fprintf(stderr, "Gebruik: grid_preview DATABASE [--screenshot BESTAND]\n");
        return 2;
    }
    try {
        UseProgramGridColors();
        TdmMain data;
        ConnectDatabase(*data.ADOConnectionZemlo, args.first(), QString(), QStringLiteral("Share Deny None"));
        // An empty filter lists every employer.
        data.OpenWerkgevers(TFilter());
        TDataSource source(nullptr, data.qryWerkgevers);

        TOrvDBSortGrid grid;
        grid.setObjectName(QStringLiteral("grdWerkgevers"));
        grid.setWindowTitle(PavendaNaam(Belastingjaar::Jaar()) + QStringLiteral(" - werkgevers"));
        QFont arial(QStringLiteral("Arial"), 10);
        grid.Grid()->setFont(arial);
        grid.SetDefaultRowHeight(21);
        grid.SetDataSource(&source);
        AddWerkgeverColumns(grid);
        grid.FetchAllRows();
        grid.Sort(QStringLiteral("Naam"), sdAscending);
        grid.SetCursorHome();
        // Wide enough for all columns plus a 40 pixel margin, 520 pixels high.
        grid.resize(grid.Columns().TotalColumnWidth() + 40, 520);
        grid.show();
        grid.SetFocus();
        if (screenshot.isEmpty()) return app.exec();
        // One pass of the event loop so the shown grid is laid out and painted before it is
        // grabbed.
        app.processEvents();
        if (!grid.grab().save(screenshot)) {
            std::fprintf(stderr, "Kan %s niet schrijven\n", qPrintable(screenshot));
            return 1;
        }
        return 0;
    } catch (const EOrvError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
}
