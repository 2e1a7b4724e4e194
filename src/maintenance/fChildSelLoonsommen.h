#pragma once
// The wage sums of one employer, embedded in the employer edit window.

#include "maintenance/WerkgeverChildSelect.h"

class TOrvADOConnection;

class TfrmChildSelLoonsommen : public TWerkgeverChildSelect {
    Q_OBJECT
public:
    TfrmChildSelLoonsommen(QWidget* owner, TOrvADOConnection* connection);

protected:
    void SetupGrid() override;
    void OpenMutatiescherm(TMode mode) override;
};
