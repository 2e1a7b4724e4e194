#pragma once
// The list of all cost categories ("Beheer kostencategorieën"), ordered by number, with the category edit
// window behind its buttons.

#include "forms/fBaseSelect.h"

class TdmBeheer;
class TOrvADOConnection;

class TfrmSelKostencategorieen : public TBaseSelect {
    Q_OBJECT
public:
    TfrmSelKostencategorieen(QWidget* owner, TOrvADOConnection* connection);

    void SetupSelectGrid() override;
    void OpenMutatiescherm(TMode AMode) override;

private:
    TdmBeheer* FdmBeheer;
};
