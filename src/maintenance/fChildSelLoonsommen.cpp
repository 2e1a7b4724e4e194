/*
 * The wage sum list of one employer opens qrySelLoonsommen for the employer and period kind. It
 * adds its three columns at the first setup and opens TfrmMutLoonsom on the current row's
 * LoonsomId.
 */
#include "maintenance/fChildSelLoonsommen.h"

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvDBSortGrid.h"
#include "core/dBeheer.h"
#include "maintenance/fMutLoonsom.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

TfrmChildSelLoonsommen::TfrmChildSelLoonsommen(QWidget* owner, TOrvADOConnection* connection)
    : TWerkgeverChildSelect(owner, connection, &TdmBeheer::qrySelLoonsommen) {
    setObjectName(QStringLiteral("frmChildSelLoonsommen"));
    SetHelpContext(19);
}

void TfrmChildSelLoonsommen::SetupGrid() {
    WithPrefix(ClassName() + QStringLiteral(".SetupGrid: "), [&] {
        const TWaitCursor wait;
        dsChildSelect->SetDataSet(FdmBeheer->qrySelLoonsommen);
        FdmBeheer->OpenLoonsommen(FWerkgeverId, FAangifteTijdvak);
        // Columns are added at the first setup only; a later setup only reopens the query and
        // reloads the rows.
        if (dbgridChildSelect->Columns().Count() == 0) {
            dbgridChildSelect->Columns().Add(QStringLiteral("Periode"), QStringLiteral("PeriodeStr"), 550);
            dbgridChildSelect->Columns().Add(QStringLiteral("Proforma"), QStringLiteral("Proforma"), 100);
            dbgridChildSelect->Columns().Add(QStringLiteral("Bedrag"), QStringLiteral("Bedrag"), 100,
                                             QStringLiteral("#,##0.00"));
        }
        dbgridChildSelect->FetchAllRows();
        dbgridChildSelect->SetCursorHome();
    });
}

void TfrmChildSelLoonsommen::OpenMutatiescherm(TMode mode) {
    // The lambda takes mode by reference. This holds only because OpenEditWindow calls it while
    // this call is still running.
    OpenEditWindow(mode, QStringLiteral("LoonsomId"), QStringLiteral("Fout bij openen het Loonsom-mutatiescherm"),
                   [&](qint64 key) {
                       auto window = std::make_unique<TfrmMutLoonsom>(this, FdmBeheer->Connection());
                       window->Initialize(mode, key, FWerkgeverId, FAangifteTijdvak);
                       return std::unique_ptr<TBaseOnderhoud>(std::move(window));
                   });
}
