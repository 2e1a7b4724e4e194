#pragma once
// The cost entries of one employer, embedded in the employer edit window: one amount column per cost type,
// and the import of an auditfile's costs.

#include "maintenance/WerkgeverChildSelect.h"

class TOrvADOConnection;

class TfrmChildSelKosten : public TWerkgeverChildSelect {
    Q_OBJECT
public:
    TfrmChildSelKosten(QWidget* owner, TOrvADOConnection* connection);

    void EnableDisable() override;

protected:
    void SetupGrid() override;
    void OpenMutatiescherm(TMode mode) override;

private:
    void btnAuditfileClick();

    TOrvButton* btnAuditfile;
};
