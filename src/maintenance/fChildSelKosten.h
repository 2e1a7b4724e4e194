#pragma once
// The cost entries of one employer, embedded in the employer edit window: one amount column per cost type.

#include "maintenance/WerkgeverChildSelect.h"

class TOrvADOConnection;

class TfrmChildSelKosten : public TWerkgeverChildSelect {
    Q_OBJECT
public:
    TfrmChildSelKosten(QWidget* owner, TOrvADOConnection* connection);

protected:
    void SetupGrid() override;
    void OpenMutatiescherm(TMode mode) override;
};
