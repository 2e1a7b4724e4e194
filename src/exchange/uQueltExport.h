#pragma once
// The export of the costs that count to the payroll database: Werkkosten emptied and refilled with one row
// per employer and period, a concern's costs under its member with the largest wage sum, whose
// AfwijkendeLoonsomVoorZemlo receives the concern's wage sum.

#include "exchange/uQueltKoppeling.h"

class TdmMain;

// A payroll run that changes only the payroll database, in one transaction. Its result names the employers
// and concerns whose costs could not go (no payroll employer, no wage sum).
class TKostenExport : public TQueltUitwisseling {
public:
    explicit TKostenExport(TdmMain& data);

private:
    QString Werk(TProgress& progress) override;
};
