#pragma once
// The preview of an auditfile import: the administration and employer, the cost entries it will store
// (period, category, cost type, amount) and the bookings it leaves out with their counts and sums. Ok
// stores, Annuleren stores nothing. Reached from the employer window's costs and from the main window.

#include "forms/fBaseOkCancel.h"

class QLabel;
class TDataSource;
class TOrvADOConnection;
class TOrvClientDataSet;
class TOrvDBSortGrid;
struct TAuditfileVoorstel;

class TfrmAuditfileImport : public TBaseOkCancel {
    Q_OBJECT
public:
    explicit TfrmAuditfileImport(QWidget* owner = nullptr);
    ~TfrmAuditfileImport() override;

    void Initialize(const TAuditfileVoorstel& voorstel);

private:
    void VulKosten(const TAuditfileVoorstel& voorstel);
    void VulWeggelaten(const TAuditfileVoorstel& voorstel);

    QLabel* lblAuditfile;
    QLabel* lblWerkgever;
    QLabel* lblOpmerking;
    QLabel* lblKosten;
    TOrvDBSortGrid* dbgridKosten;
    QLabel* lblWeggelaten;
    TOrvDBSortGrid* dbgridWeggelaten;
    TOrvClientDataSet* cdsKosten;
    TOrvClientDataSet* cdsWeggelaten;
    TDataSource* dsKosten;
    TDataSource* dsWeggelaten;
};

// The import as the user starts it for an employer: the file dialog, the preview, on Ok the store, then its
// result or why it could not run. True when it stored, so the caller reloads what shows the costs.
bool ImporteerAuditfile(QWidget* owner, TOrvADOConnection& zemlo, qint64 werkgeverId);
