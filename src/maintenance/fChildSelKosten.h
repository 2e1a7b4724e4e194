#pragma once
// The cost entries of one employer, embedded in the employer edit window: one amount column per cost type,
// and the import of an auditfile's costs.

#include "maintenance/WerkgeverChildSelect.h"

class TfrmChildSelKosten : public TWerkgeverChildSelect {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmChildSelKosten(QWidget* owner = nullptr);

    void EnableDisable() override;

protected:
    void SetupGrid() override;
    void OpenMutatiescherm(TMode mode) override;

private:
    void btnAuditfileClick();

    TOrvButton* btnAuditfile;
};
