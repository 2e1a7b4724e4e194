/*
 * The concern edit window binds one name field to the Concerns output set and checks it twice. The
 * name must not be taken already, and a concern that an employer still points to is not deleted.
 * Initialize loads the record, or only the columns when adding. SetExtraFields stamps the creation
 * time on insert and the change time on every call.
 */
#include "maintenance/fMutConcern.h"

#include "binding/ADOOutSet.h"
#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "core/OrvMessages.h"
#include "core/dBeheer.h"
#include "core/uUtils.h"
#include "dbcontrols/DbcompEdits.h"
#include "dbcontrols/OrvDataGroup.h"
#include "platform/Clock.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

#include <QtWidgets/QVBoxLayout>

ORV_METHOD_PREFIXES(TfrmMutConcern)

TfrmMutConcern::TfrmMutConcern(QWidget* owner, TOrvADOConnection* connection)
    : TBaseOnderhoud(owner, connection), FdmBeheer(new TdmBeheer(this, connection)) {
    setObjectName(QStringLiteral("frmMutConcern"));
    SetHelpContext(7);
    resize(width(), 144);
    osOnderhoud->SetDataReference(QStringLiteral("Concerns"));
    auto* body = new QVBoxLayout(pnlBody);
    body->setAlignment(Qt::AlignTop);
    edNaam = new TOrvDBEdit(pnlBody);
    edNaam->setObjectName(QStringLiteral("edNaam"));
    edNaam->SetLabelCaption(QStringLiteral("Naam:"));
    edNaam->SetDataGroup(dgOnderhoud);
    edNaam->SetSQLInputField(QStringLiteral("Naam"));
    edNaam->SetSQLOutputSet(QStringLiteral("osOnderhoud"));
    edNaam->SetSQLOutputField(QStringLiteral("Naam"));
    body->addWidget(edNaam);
    // The field check runs on the name alone; the cross check below runs on the whole group.
    edNaam->OnValidate = [this](QObject*, bool& dataValid) { edNaamValidate(dataValid); };
    dgOnderhoud->OnCrossValidate = [this](QObject*, bool& dataValid) { dgOnderhoudCrossValidate(dataValid); };
}

void TfrmMutConcern::Initialize(TMode AMode, qint64 AId) {
    WithPrefix(ClassName() + QStringLiteral(".Initialize: "), [&] {
        StartInitialize(AMode, AId, QStringLiteral("ConcernId"), QStringLiteral("concern"));
        const TWaitCursor wait;
        // Adding reads no record; the query with key -1 gives the group its columns and no row.
        FdmBeheer->GetMutConcern(AMode == mdInsert ? -1 : AId);
        LoadRecord(FdmBeheer->qryMutConcern);
        EnableDisable();
    });
}

void TfrmMutConcern::SetExtraFields() {
    WithPrefix(Prefix("SetExtraFields"), [&] {
        const QDateTime nu = Clock::Now();
        // Both stamps come from the same moment, so a new row gets equal creation and change
        // times.
        if (FMode == mdInsert) osOnderhoud->FieldByName(QStringLiteral("AanmaakDatum")).SetAsDateTime(nu);
        osOnderhoud->FieldByName(QStringLiteral("WijzigDatum")).SetAsDateTime(nu);
    });
}

void TfrmMutConcern::edNaamValidate(bool& dataValid) {
    WithPrefix(Prefix("edNaamValidate"), [&] {
        // Asks CheckValueExists about the typed name in concerns.naam, giving the own key and key
        // column with it. When the name exists, the warning shows, focus goes back to the field
        // and the form is invalid.
        if (!CheckValueExists(FdmBeheer->Connection(), QStringLiteral("concerns"), QStringLiteral("naam"), QString(),
                              FKeyWaarde, QStringLiteral("concernid"), edNaam->AsText()))
            return;
        ShowWarning(QStringLiteral("De door u gekozen naam bestaat reeds."));
        edNaam->SetFocus();
        dataValid = false;
    });
}

void TfrmMutConcern::dgOnderhoudCrossValidate(bool& dataValid) {
    WithPrefix(Prefix("dgOnderhoudCrossValidate"), [&] {
        // Only in delete mode: when an employer row has this concern's key as concernid, the
        // delete is refused.
        if (FMode != mdDelete || !CheckValueExists(FdmBeheer->Connection(), QStringLiteral("werkgevers"),
                                                   QStringLiteral("concernid"), QString(), -1, QString(), FKeyWaarde))
            return;
        ShowWarning(QStringLiteral("Dit concern is al in gebruik."));
        dataValid = false;
    });
}
