#pragma once
// The imports from the payroll database: the employers it knows and the program does not, and the wage
// sums booked in column 14 per employer and period. Each is a payroll run: it changes the program's
// database in one transaction and gives back its result; its caller asks and reports.

#include "exchange/uQueltKoppeling.h"

#include <QDate>

class TdmMain;
class TOrvADOConnection;

// Copies the payroll employers (their current version) whose wage tax number the program does not hold
// into Werkgevers. Never changes or removes an existing employer; a text longer than its column ends the run.
class TWerkgeversImport : public TQueltUitwisseling {
public:
    explicit TWerkgeversImport(TdmMain& data);

private:
    QString Werk(TProgress& progress) override;
};

// Brings the definitive wage sums of every employer known to both programs up to date for every period of
// the year; provisional wage sums are never touched, and a period without bookings keeps its wage sums. A
// booking that is no amount, or a wage sum the numeric edit cannot show, ends the run with nothing changed.
class TLoonsommenImport : public TQueltUitwisseling {
public:
    explicit TLoonsommenImport(TdmMain& data);

private:
    QString Werk(TProgress& progress) override;
};

// Whether any payroll employer row has this return period kind.
bool BestaanWerkgeversMetAangifteTijvak(TOrvADOConnection* connection, int aangifteTijdvak);

// The days whose bookings count for a period of the kind, both inclusive: the period of the year, where the
// last period of the year runs on to 31 January of the next year for the bookings made in January.
struct TImportTijdvak {
    QDate Begin;
    QDate Eind;
};
TImportTijdvak ImportTijdvak(int aangifteTijdvak, int periode);
