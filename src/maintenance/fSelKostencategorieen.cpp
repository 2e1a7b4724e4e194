/*
 * Shows the cost categories in the base selection window, with a larger body font and a white
 * toolbar. The constructor builds its own data module on the given connection and takes the filter
 * actions and buttons out of use. SetupSelectGrid binds the grid to the module's cost-category
 * query, opens it, adds the five columns once and sorts the rows on number. OpenMutatiescherm
 * hands the base class a factory that builds the category edit window on the same connection.
 */
#include "maintenance/fSelKostencategorieen.h"

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/dBeheer.h"
#include "maintenance/fMutKostencategorie.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

#include <QtGui/QAction>
#include <QtWidgets/QFrame>

ORV_METHOD_PREFIXES(TfrmSelKostencategorieen)

TfrmSelKostencategorieen::TfrmSelKostencategorieen(QWidget* owner, TOrvADOConnection* connection)
    : TBaseSelect(owner), FdmBeheer(new TdmBeheer(this, connection)) {
    setObjectName(QStringLiteral("frmSelKostencategorieen"));
    setWindowTitle(QStringLiteral("Beheer kostencategorieën"));
    SetHelpContext(8);
    // The minimum is the window's outer size; the frame takes about 16 x 38 of it.
    setMinimumSize(900 - 16, 644 - 38);
    resize(1146, 606);
    FGridCaption = QStringLiteral("Kostencategorieën");
    // Child widgets of the body panel inherit this 16-pixel font through Qt's font propagation
    // unless they set their own.
    QFont bodyFont = pnlBody->font();
    bodyFont.setPixelSize(16);
    pnlBody->setFont(bodyFont);
    // Without auto-fill the toolbar panel does not paint its palette's Window colour, so the white
    // set below would not show.
    pnlToolbar->setAutoFillBackground(true);
    QPalette white = pnlToolbar->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlToolbar->setPalette(white);
    // Both filter actions are hidden and disabled, so their shortcuts do nothing either, and the
    // buttons tied to them are hidden as well.
    for (QAction* filter : {acFilter, acFilterUit}) {
        filter->setVisible(false);
        filter->setEnabled(false);
    }
    btnFilter->hide();
    btnFilterUit->hide();
}

void TfrmSelKostencategorieen::SetupSelectGrid() {
    WithPrefix(Prefix("SetupSelectGrid"), [&] {
        const TWaitCursor wait;
        dsSelect->SetDataSet(FdmBeheer->qrySelKostencategorieen);
        FdmBeheer->OpenKostencategorieen();
        if (dbgridSelect->Columns().Count() == 0) {
            TOrvDBSortGridColumns& columns = dbgridSelect->Columns();
            // The arguments are caption, field and width. The five widths add up to 1109, which
            // fits within the 1146-wide window.
            columns.Add(QStringLiteral("Nr"), QStringLiteral("KostenCategorieId"), 50);
            columns.Add(QStringLiteral("Kostengroep"), QStringLiteral("Kostengroep"), 120);
            columns.Add(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 529);
            columns.Add(QStringLiteral("Vergoedingtype"), QStringLiteral("Vergoedingtype"), 290);
            columns.Add(QStringLiteral("Grootboekrekening"), QStringLiteral("Grootboekrekening"), 120);
        }
        dbgridSelect->FetchAllRows();
        // The query orders by group and description; the list shows the categories by number.
        dbgridSelect->Sort(QStringLiteral("KostenCategorieId"), sdAscending);
        dbgridSelect->SetCursorHome();
    });
}

void TfrmSelKostencategorieen::OpenMutatiescherm(TMode AMode) {
    // The base class gets the key field name and the error text, and calls the factory with the
    // mode and a key.
    ShowMutatiescherm(AMode, QStringLiteral("KostencategorieId"),
                      QStringLiteral("Fout bij openen het Kostencategorie-mutatiescherm"),
                      [this](TMode mode, qint64 key) {
                          auto window = std::make_unique<TfrmMutKostencategorie>(this, FdmBeheer->Connection());
                          window->Initialize(mode, key);
                          return window;
                      });
}
