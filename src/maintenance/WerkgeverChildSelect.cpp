/*
 * Keeps one employer's key and return period kind for the embedded lists. Initialize binds the
 * list to the data module's query picked by the member pointer, then runs the base child
 * initialisation.
 */
#include "maintenance/WerkgeverChildSelect.h"

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "core/dBeheer.h"
#include "support/OrvErrors.h"

TWerkgeverChildSelect::TWerkgeverChildSelect(QWidget* owner, TOrvADOConnection* connection,
                                             TOrvQuery* TdmBeheer::*listQuery)
    : TBaseChildSelect(owner), FdmBeheer(new TdmBeheer(this, connection)), FListQuery(listQuery) {}

void TWerkgeverChildSelect::Initialize(qint64 iWerkgeverId, int iAangifteTijdvak) {
    WithPrefix(ClassName() + QStringLiteral(".Initialize: "), [&] {
        // A new period kind with the same employer key does not set the list up again.
        if (iWerkgeverId != FWerkgeverId) SetupOnNextRefresh();
        FWerkgeverId = iWerkgeverId;
        FAangifteTijdvak = iAangifteTijdvak;
        dsChildSelect->SetDataSet(FdmBeheer->*FListQuery);
        TBaseChild::Initialize();
    });
}
