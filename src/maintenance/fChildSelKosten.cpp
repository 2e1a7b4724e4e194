/*
 * The cost list of one employer adds an Auditfile button under the list's own buttons. The button
 * follows the insert button's enabled state. After an import that stored rows, the list reloads
 * and the parent edit window is asked to refresh. The grid has one amount column per cost type,
 * and its edit window is TfrmMutKosten with the employer key and period kind.
 */
#include "maintenance/fChildSelKosten.h"

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/OrvMessages.h"
#include "core/dBeheer.h"
#include "maintenance/fAuditfileImport.h"
#include "maintenance/fMutKosten.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

#include <QtWidgets/QBoxLayout>

TfrmChildSelKosten::TfrmChildSelKosten(QWidget* owner, TOrvADOConnection* connection)
    : TWerkgeverChildSelect(owner, connection, &TdmBeheer::qrySelKosten) {
    setObjectName(QStringLiteral("frmChildSelKosten"));
    SetHelpContext(18);
    btnAuditfile = new TOrvButton(pnlButtons);
    btnAuditfile->setObjectName(QStringLiteral("btnAuditfile"));
    btnAuditfile->SetCaption(QStringLiteral("Auditfile..."));
    // Same size as the list's own buttons.
    btnAuditfile->setFixedSize(btnInsert->size());
    StyleAsPictureButton(btnAuditfile);
    // Below the three buttons of the list, above the stretch.
    qobject_cast<QBoxLayout*>(pnlButtons->layout())->insertWidget(3, btnAuditfile);
    ConnectGuarded(btnAuditfile, &QAbstractButton::clicked, this, [this] { btnAuditfileClick(); });
}

void TfrmChildSelKosten::EnableDisable() {
    TWerkgeverChildSelect::EnableDisable();
    // The base runs first because it sets btnInsert. Importing adds costs, so it follows the same
    // rule as adding.
    btnAuditfile->setEnabled(btnInsert->isEnabled());
}

void TfrmChildSelKosten::btnAuditfileClick() {
    GuardUiAction(QStringLiteral("Fout bij importeren van de auditfile"), [&] {
        // A new employer is stored first, as for a cost entry typed by hand.
        if (!btnAuditfile->isEnabled() || !ParentInsertAlsNodig()) return;
        // Nothing is reloaded when no file was chosen, the preview was not confirmed or the import
        // could not run.
        if (!ImporteerAuditfile(this, *FdmBeheer->Connection(), FWerkgeverId)) return;
        GegevensBijwerken();
        // RefreshZemloInfo is looked up by name at run time. If the parent has no such invokable
        // method, invokeMethod returns false and nothing more happens here.
        QMetaObject::invokeMethod(ParentOnderhoud("btnAuditfileClick"), "RefreshZemloInfo");
    });
}

void TfrmChildSelKosten::SetupGrid() {
    WithPrefix(ClassName() + QStringLiteral(".SetupGrid: "), [&] {
        const TWaitCursor wait;
        dsChildSelect->SetDataSet(FdmBeheer->qrySelKosten);
        FdmBeheer->OpenKosten(FWerkgeverId, FAangifteTijdvak);
        // Columns are added at the first setup only; later calls only reopen the query and reload
        // the rows.
        if (dbgridChildSelect->Columns().Count() == 0) {
            TOrvDBSortGridColumns& columns = dbgridChildSelect->Columns();
            const QString amount = QStringLiteral("#,##0.00");
            columns.Add(QStringLiteral("Periode"), QStringLiteral("PeriodeStr"), 80);
            columns.Add(QStringLiteral("Proforma"), QStringLiteral("Proforma"), 60);
            // KostenType1 to KostenType4 are the amounts per cost type; their captions are fixed
            // here.
            columns.Add(QStringLiteral("Eindheffingsloon"), QStringLiteral("KostenType1"), 110, amount);
            columns.Add(QStringLiteral("Nihilwaardering"), QStringLiteral("KostenType2"), 110, amount);
            columns.Add(QStringLiteral("Gericht vrijgesteld"), QStringLiteral("KostenType3"), 110, amount);
            columns.Add(QStringLiteral("Valt buiten Zemlo"), QStringLiteral("KostenType4"), 110, amount);
            columns.Add(QStringLiteral("Categorie"), QStringLiteral("Categorie"), 356);
        }
        dbgridChildSelect->FetchAllRows();
        dbgridChildSelect->SetCursorHome();
    });
}

void TfrmChildSelKosten::OpenMutatiescherm(TMode mode) {
    // The current row's KostenId is the key. The factory passes along the employer key and period
    // kind that were set by Initialize.
    OpenEditWindow(mode, QStringLiteral("KostenId"), QStringLiteral("Fout bij openen het Kosten-mutatiescherm"),
                   [&](qint64 key) {
                       auto window = std::make_unique<TfrmMutKosten>(this, FdmBeheer->Connection());
                       window->Initialize(mode, key, FWerkgeverId, FAangifteTijdvak);
                       return std::unique_ptr<TBaseOnderhoud>(std::move(window));
                   });
}
