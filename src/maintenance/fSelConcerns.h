#pragma once
// The list of all concerns ("Beheer concerns"), sorted on name, with the concern edit window behind its
// buttons.

#include "forms/fBaseSelect.h"

class TdmBeheer;
class TOrvADOConnection;

class TfrmSelConcerns : public TBaseSelect {
    Q_OBJECT
public:
    TfrmSelConcerns(QWidget* owner, TOrvADOConnection* connection);

    void SetupSelectGrid() override;
    void OpenMutatiescherm(TMode AMode) override;

private:
    TdmBeheer* FdmBeheer;
};
